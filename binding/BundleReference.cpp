/*
 * Counts retains per opaque handle in a function-local map and finds the folder of the bundle the
 * module was loaded from. modulePath asks the dynamic loader for the file holding its own code and
 * strips three path parts from it.
 */
#include "BundleReference.h"

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <string>

namespace BundleReference {

namespace {

std::map<Handle, int>& counts()
{
    static std::map<Handle, int> table;
    return table;
}

} // namespace

void retain(Handle bundle)
{
    if (bundle) {
        ++counts()[bundle];
    }
}

void release(Handle bundle)
{
    auto it = counts().find(bundle);
    // An unknown handle is ignored; at zero the entry is erased, so retainCount then reports 0.
    if (it != counts().end() && --it->second <= 0) {
        counts().erase(it);
    }
}

int retainCount(Handle bundle)
{
    auto it = counts().find(bundle);
    return it == counts().end() ? 0 : it->second;
}

void modulePath(char* out, std::size_t size)
{
    if (!out || size == 0) {
        return;
    }
    out[0] = '\0';
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&modulePath), &info) || !info.dli_fname) {
        return;
    }
    // <bundle>/Contents/<architecture>/<name>.so
    std::string path = info.dli_fname;
    for (int level = 0; level < 3; ++level) {
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) {
            return;
        }
        // Example: /x/A.vst3/Contents/arch/m.so loses m.so, arch and Contents in turn, leaving
        // /x/A.vst3.
        path.resize(slash);
    }
    if (path.size() < 5 || path.compare(path.size() - 5, 5, ".vst3") != 0) {
        return;
    }
    std::strncpy(out, path.c_str(), size - 1);
    out[size - 1] = '\0';
}

} // namespace BundleReference
