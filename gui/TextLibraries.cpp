#include "TextLibraries.h"

#include <dlfcn.h>

namespace VSTGUI {

void keepTextLibrariesLoaded()
{
    static const bool pinned = [] {
        // Already loaded with the module: this only adds a reference that
        // is never dropped, so unloading the module leaves them in place.
        const char* libraries[] = {"libpangocairo-1.0.so.0", "libpangoft2-1.0.so.0", "libpango-1.0.so.0",
                                   "libgobject-2.0.so.0",    "libharfbuzz.so.0",     "libfontconfig.so.1"};
        for (const char* name : libraries) {
            dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return true;
    }();
    (void)pinned;
}

// At load, too: the libraries set up their type tables as they are loaded,
// and a module unloaded before drawing any text would take that memory with
// it.
namespace {
const bool pinnedAtLoad = (keepTextLibrariesLoaded(), true);
} // namespace

} // namespace VSTGUI
