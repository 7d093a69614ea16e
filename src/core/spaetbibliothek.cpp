/*
 * Opens a library at the first request for one of its functions and resolves the function by name,
 * under one mutex for all threads. The handles are never closed, because the wrappers keep the
 * addresses for the rest of the run.
 */
#include "core/spaetbibliothek.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

void* spaete_funktion(const char* bibliothek, const char* funktion)
{
    static std::mutex sperre;
    static std::map<std::string, void*> geoeffnet;
    const std::lock_guard<std::mutex> halten(sperre);
    // A new name gets a null entry; a failed open leaves it null, so a later call tries again.
    void*& griff = geoeffnet[bibliothek];
    if (!griff) {
        // local: its symbols stay out of the program's own lookup
        griff = dlopen(bibliothek, RTLD_NOW | RTLD_LOCAL);
        if (!griff) {
            const char* grund = dlerror();
            throw TBibliotheksfehler(std::string("Die Bibliothek ") + bibliothek
                                     + " kann nicht geladen werden / The library cannot be loaded: "
                                     + (grund ? grund : "?"));
        }
    }
    dlerror();
    void* adresse = dlsym(griff, funktion);
    if (!adresse)
        throw TBibliotheksfehler(std::string(bibliothek) + ": " + funktion + " fehlt / is missing");
    return adresse;
}
