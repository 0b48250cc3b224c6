/*
 * Finds the resource folder from the path of the shared object that holds this code, trying bundle
 * layouts in turn, and joins relative file names onto it.
 */
#include "ModuleResources.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace VSTGUI {

namespace {

std::string parentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool isDirectory(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string moduleFile()
{
    Dl_info info{};
    // Asking for the address of a function defined here finds the module that contains it, not the
    // host executable.
    if (!dladdr(reinterpret_cast<void*>(&moduleResourceDirectory), &info) || !info.dli_fname) {
        return {};
    }
    char resolved[PATH_MAX];
    // Symbolic links are resolved so the bundle is found where it really lives; if that fails, the
    // unresolved path is kept.
    return realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string(info.dli_fname);
}

} // namespace

std::string moduleResourceDirectory()
{
    const std::string module = moduleFile();
    if (module.empty()) {
        // A relative folder, used when the module cannot be found.
        return "Resources";
    }
    // …/Name.lv2/Name_ui.so: an LV2 bundle is one folder.
    const std::string folder = parentOf(module);
    if (folder.size() > 4 && folder.compare(folder.size() - 4, 4, ".lv2") == 0) {
        return folder + "/Resources";
    }
    // …/Name.vst3/Contents/x86_64-linux/Name.so
    const std::string inBundle = parentOf(folder) + "/Resources";
    std::string name = module.substr(module.find_last_of('/') + 1);
    // The name stops at the first dot: "Synth.so" gives "Synth".
    name = name.substr(0, name.find('.'));
    std::vector<std::string> candidates{inBundle, parentOf(folder) + "/vst3/" + name +
                                                      ".vst3/Contents/Resources"};
    if (const char* home = std::getenv("HOME")) {
        candidates.push_back(std::string(home) + "/.vst3/" + name + ".vst3/Contents/Resources");
    }
    for (const std::string& candidate : candidates) {
        if (isDirectory(candidate)) {
            return candidate;
        }
    }
    // When no candidate exists, the in-bundle path is returned anyway.
    return inBundle;
}

std::string resourcePath(const std::string& fileName)
{
    if (!fileName.empty() && fileName[0] == '/') {
        return fileName;
    }
    return moduleResourceDirectory() + "/" + fileName;
}

} // namespace VSTGUI
