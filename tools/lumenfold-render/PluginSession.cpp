#include "PluginSession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "AudioFile.h"
#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

bool isFolder(const std::string& path)
{
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// <bundle>/Contents/x86_64-linux/<name>.so
std::string moduleInBundle(std::string bundle)
{
    while (bundle.size() > 1 && bundle.back() == '/') {
        bundle.pop_back();
    }
    const std::size_t slash = bundle.find_last_of('/');
    std::string name = bundle.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0) {
        name.resize(name.size() - 5);
    }
    return bundle + "/Contents/x86_64-linux/" + name + ".so";
}

std::string executableFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return {};
    }
    path[n] = '\0';
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('/'));
}

std::string lower(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

bool PluginSession::load(const std::string& requested, std::string& error)
{
    std::vector<std::string> candidates;
    if (!requested.empty()) {
        candidates.push_back(requested);
    } else {
        // Beside the tool in the build folder, then where it was installed to.
        const std::string folder = executableFolder();
        if (!folder.empty()) {
            candidates.push_back(folder + "/Lumenfold.vst3");
            candidates.push_back(folder + "/../lib/vst3/Lumenfold.vst3");
        }
        if (const char* home = std::getenv("HOME")) {
            candidates.push_back(std::string(home) + "/.vst3/Lumenfold.vst3");
        }
        candidates.push_back("/usr/local/lib/vst3/Lumenfold.vst3");
        candidates.push_back("/usr/lib/vst3/Lumenfold.vst3");
    }
    for (const std::string& candidate : candidates) {
        if (!isFolder(candidate)) {
            continue;
        }
        bundlePath = candidate;
        module = std::make_unique<Vst3Host::Module>(moduleInBundle(candidate));
        if (!module->loaded() || !module->factory()) {
            error = candidate + ": not a loadable plug-in (" + module->error() + ")";
            return false;
        }
        plugin = std::make_unique<Vst3Host::Instance>(*module);
        if (!plugin->component || !plugin->processor || !plugin->controller ||
            plugin->initialize() != kResultOk) {
            error = candidate + ": the plug-in would not start";
            return false;
        }
        return true;
    }
    error = requested.empty()
                ? "no Lumenfold.vst3 found beside this tool, in ~/.vst3, /usr/local/lib/vst3 or /usr/lib/vst3"
                : requested + ": no such plug-in bundle";
    return false;
}

bool PluginSession::info(ParamID id, ParameterInfo& out) const
{
    const int32 count = plugin->controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        if (plugin->controller->getParameterInfo(i, out) == kResultOk && out.id == id) {
            return true;
        }
    }
    return false;
}

bool PluginSession::findParameter(const std::string& title, ParamID& id, std::string& error) const
{
    std::string titles;
    ParamID caseless = 0xFFFFFFFF;
    for (ParamID candidate : plugin->parameterIds()) {
        const std::string name = plugin->title(candidate);
        if (name == title) {
            id = candidate;
            return true;
        }
        if (lower(name) == lower(title)) {
            caseless = candidate;
        }
        titles += "\n  " + name;
    }
    if (caseless != 0xFFFFFFFF) {
        id = caseless;
        return true;
    }
    error = "unknown parameter \"" + title + "\"; the parameters are:" + titles;
    return false;
}

std::vector<std::string> PluginSession::listItems(const ParameterInfo& parameter) const
{
    std::vector<std::string> items;
    if ((parameter.flags & ParameterInfo::kIsList) && parameter.stepCount > 0) {
        for (int32 i = 0; i <= parameter.stepCount; ++i) {
            items.push_back(plugin->text(parameter.id, static_cast<double>(i) / parameter.stepCount));
        }
    }
    return items;
}

std::string PluginSession::describeValues(ParamID id) const
{
    ParameterInfo parameter{};
    info(id, parameter);
    const std::vector<std::string> items = listItems(parameter);
    if (!items.empty()) {
        std::string text;
        for (const std::string& item : items) {
            text += (text.empty() ? "" : ", ") + item;
        }
        return text;
    }
    return plugin->text(id, 0.0) + " to " + plugin->text(id, 1.0);
}

bool PluginSession::parseValue(ParamID id, const std::string& text, double& normalized,
                               std::string& error) const
{
    if (plugin->parse(id, text, normalized)) {
        return true;
    }
    ParameterInfo parameter{};
    info(id, parameter);
    const std::vector<std::string> items = listItems(parameter);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (lower(items[i]) == lower(text)) {
            normalized = static_cast<double>(i) / parameter.stepCount;
            return true;
        }
    }
    error = "\"" + text + "\" is not a value of " + plugin->title(id) + " (" +
            (items.empty() ? "a number from " : "one of ") + describeValues(id) + ")";
    return false;
}

void PluginSession::printParameterTable() const
{
    std::printf("%-6s %-22s %-8s %-34s %-12s %s\n", "id", "title", "units", "range or items", "default",
                "current");
    const int32 count = plugin->controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo parameter{};
        if (plugin->controller->getParameterInfo(i, parameter) != kResultOk) {
            continue;
        }
        std::string units = Vst3Host::toUtf8(parameter.units);
        while (!units.empty() && units.back() == ' ') {
            units.pop_back();
        }
        std::printf("%-6u %-22s %-8s %-34s %-12s %s\n", parameter.id,
                    Vst3Host::toUtf8(parameter.title).c_str(), units.c_str(),
                    describeValues(parameter.id).c_str(),
                    plugin->text(parameter.id, parameter.defaultNormalizedValue).c_str(),
                    plugin->text(parameter.id, plugin->controller->getParamNormalized(parameter.id)).c_str());
    }
}

bool PluginSession::loadState(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the state file";
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    IPtr<MemoryStream> stream = owned(new MemoryStream(bytes.data(), static_cast<TSize>(bytes.size())));
    // A refused state stops the run before anything is written.
    if (plugin->component->setState(stream) != kResultOk) {
        error = path + ": not a Lumenfold state, or damaged (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    plugin->controller->setComponentState(stream);
    return true;
}

bool PluginSession::saveState(const std::string& path, std::string& error)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    if (plugin->component->getState(stream) != kResultOk) {
        error = path + ": the plug-in did not give its state";
        return false;
    }
    std::vector<char> bytes(stream->getData(), stream->getData() + stream->getSize());
    return writeBytesAtomically(path, bytes, error);
}
