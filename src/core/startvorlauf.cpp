#include "core/startvorlauf.h"

#include <dlfcn.h>

TStartvorlauf::TStartvorlauf()
{
    // fontconfig comes with the toolkit's GUI library; it is looked up rather
    // than linked, so a toolkit built without it simply skips the head start.
    // Its initialisation is thread-safe: should the toolkit get there first,
    // one of the two configurations is dropped.
    using TFcInit = int (*)();
    const auto fc_init = reinterpret_cast<TFcInit>(dlsym(RTLD_DEFAULT, "FcInit"));
    m_faden = std::thread([fc_init] {
        if (fc_init)
            fc_init();
#ifdef CUEBRIX_SQLITE_TREIBER
        // The toolkit opens the same file for the first connection and then
        // finds it loaded. Kept open for the program's life, as the toolkit
        // keeps its plugins; where the file is not, nothing is gained or lost.
        dlopen(CUEBRIX_SQLITE_TREIBER, RTLD_NOW | RTLD_LOCAL);
#endif
    });
}

TStartvorlauf::~TStartvorlauf()
{
    abwarten();
}

void TStartvorlauf::abwarten()
{
    if (m_faden.joinable())
        m_faden.join();
}
