// LadspaLibrary: dlopen and the descriptor search.
#include "LadspaLibrary.h"

#include <dlfcn.h>

#include <cstring>

LadspaLibrary::LadspaLibrary(const char* path, const char* label)
{
    // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than during
    // timing. RTLD_LOCAL keeps each library's symbols apart.
    handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loadError = dlerror();
        return;
    }
    auto entry = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(handle, "ladspa_descriptor"));
    // Descriptors are numbered from 0 until the function returns null. Without the entry symbol
    // the loop never runs and the label error is set.
    for (unsigned long i = 0; entry; ++i) {
        const LADSPA_Descriptor* candidate = entry(i);
        if (!candidate) {
            break;
        }
        if (std::strcmp(candidate->Label, label) == 0) {
            descriptor = candidate;
            return;
        }
    }
    loadError = std::string("no plug-in labelled ") + label;
}

LadspaLibrary::~LadspaLibrary()
{
    if (handle) {
        // Closing invalidates descriptor, which points into the library's memory.
        dlclose(handle);
    }
}
