#include "core/schriftenvorlauf.h"

#include <dlfcn.h>

TSchriftenvorlauf::TSchriftenvorlauf()
{
    // fontconfig comes with the toolkit's GUI library; it is looked up rather
    // than linked, so a toolkit built without it simply skips the head start.
    // Its initialisation is thread-safe: should the toolkit get there first,
    // one of the two configurations is dropped.
    using TFcInit = int (*)();
    if (auto fc_init = reinterpret_cast<TFcInit>(dlsym(RTLD_DEFAULT, "FcInit")))
        m_faden = std::thread([fc_init] { fc_init(); });
}

TSchriftenvorlauf::~TSchriftenvorlauf()
{
    abwarten();
}

void TSchriftenvorlauf::abwarten()
{
    if (m_faden.joinable())
        m_faden.join();
}
