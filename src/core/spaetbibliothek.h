#pragma once
// Libraries that only a few windows need (the archive, the spreadsheet
// export, the photo capture) are loaded at their first use rather than at
// every start. The program defines the few functions it calls of such a
// library itself (CUEBRIX_SPAET, with the library's own header in view, so
// the compiler checks each signature); each hands the call on to the library,
// which is opened by its file name the first time.
#include <stdexcept>
#include <utility>

class TBibliotheksfehler : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The function of that name in the library of that file name, the library
// opened on first use. Throws TBibliotheksfehler when either is missing.
void* spaete_funktion(const char* bibliothek, const char* funktion);

// Runs work that calls such a library and gives what the work gives; a
// library or function that cannot be loaded gives ersatz(reason) instead, so
// the caller reports it as it reports its other failures. Every entry point of
// a window's action into such a library goes through here: an exception must
// not reach the event loop or end a thread.
template <class TArbeit, class TErsatz>
auto mit_spaeter_bibliothek(TArbeit&& arbeit, TErsatz&& ersatz) -> decltype(arbeit())
{
    try {
        return std::forward<TArbeit>(arbeit)();
    } catch (const TBibliotheksfehler& f) {
        return std::forward<TErsatz>(ersatz)(f.what());
    }
}

#define CUEBRIX_SPAET(bibliothek, rueckgabe, name, parameter, argumente)                         \
    extern "C" rueckgabe name parameter                                                           \
    {                                                                                             \
        using TZeiger = rueckgabe(*) parameter;                                                   \
        static const auto echt = reinterpret_cast<TZeiger>(spaete_funktion(bibliothek, #name));  \
        return echt argumente;                                                                    \
    }
