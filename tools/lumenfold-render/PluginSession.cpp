/*
 * Wraps one VST3 plug-in instance for the tool. load searches candidate bundle folders and keeps
 * the module and instance, and every other method goes through plugin->controller or
 * plugin->component, so load must succeed first. Parameters are found by title. Their values are
 * read from text against list items or the plain range, and are described for the parameter table
 * and the settings line. State files are unwrapped when they are VST3 presets, and are refused by
 * their first bytes or by a size shorter than the instance's own current state. They are then
 * loaded into both component and controller, and saved through writeBytesAtomically.
 */
#include "PluginSession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "OutputFile.h"
#include "Vst3PresetFile.h"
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
    // Trailing slashes are dropped, keeping a lone "/". For example, "/x/Lumenfold.vst3/" gives
    // the module "/x/Lumenfold.vst3/Contents/x86_64-linux/Lumenfold.so".
    while (bundle.size() > 1 && bundle.back() == '/') {
        bundle.pop_back();
    }
    const std::size_t slash = bundle.find_last_of('/');
    std::string name = bundle.substr(slash == std::string::npos ? 0 : slash + 1);
    // The suffix is removed only when a name precedes it, so a bundle named just ".vst3" keeps it.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0) {
        name.resize(name.size() - 5);
    }
    return bundle + "/Contents/x86_64-linux/" + name + ".so";
}

std::string executableFolder()
{
    char path[4096];
    // readlink writes no terminator; the size minus one leaves room for the one added below. On
    // failure the empty result makes load skip the candidates beside the tool.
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
    // A bundle the user names is the only candidate, and no search follows.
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
    // The first candidate that exists as a folder decides the outcome: if it fails to load, the
    // error is returned and later candidates are not tried.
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
        // All three interfaces are required, because later methods call both the component and the
        // controller.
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

std::string PluginSession::lv2Bundle() const
{
    std::string folder = bundlePath;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    // Erasing after the last slash keeps that slash. "/usr/lib/vst3/Lumenfold.vst3" gives
    // "/usr/lib/vst3/Lumenfold.lv2" beside it and "/usr/lib/vst3/../lv2/Lumenfold.lv2" as
    // installed. With no slash, npos + 1 is 0 and everything is erased, so both names become
    // relative.
    folder.erase(folder.find_last_of('/') + 1);
    const std::string beside = folder + "Lumenfold.lv2";
    const std::string installed = folder + "../lv2/Lumenfold.lv2";
    // The installed path wins only when the beside folder is absent and the installed one exists;
    // otherwise the beside path is returned even if it is missing.
    return !isFolder(beside) && isFolder(installed) ? installed : beside;
}

bool PluginSession::info(ParamID id, ParameterInfo& out) const
{
    // A linear scan by index, because the controller hands out parameter info by index, not by id.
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
    // An exact title returns at once. A case-insensitive match is remembered (the last one seen)
    // and used only when no title matches exactly. The titles gathered here form the error list.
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
    // Only list parameters with at least one step have items. stepCount n yields n + 1 items, at
    // normalized i/n; for example, 3 gives 0, 1/3, 2/3 and 1.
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
    // Any other parameter is described by its texts at normalized 0 and 1.
    return plugin->text(id, 0.0) + " to " + plugin->text(id, 1.0);
}

namespace {

std::string trimmed(std::string text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The plug-in publishes its controls below this id, MIDI, bypass and buttons above.
constexpr ParamID kFirstExtraParameterId = 2048;

// What the parameters beyond the effect's own controls are for.
const char* purposeOf(ParamID id)
{
    // This is empty for the effect's own controls, which leaves the table's last column blank.
    switch (id) {
    case 2048:
        return "MIDI pitch bend (0.5 is no bend)";
    case 2049:
        return "MIDI controller 1, modulation wheel";
    case 2050:
        return "MIDI controller 7, volume";
    case 2051:
        return "MIDI controller 10, pan";
    case 2052:
        return "MIDI controller 11, expression";
    case 2053:
        return "MIDI controller 64, sustain pedal";
    case 2054:
        return "MIDI channel pressure";
    case 2055:
        return "MIDI all notes off, on any change";
    case 2056:
        return "bypass: 1 passes the input unchanged";
    case 32768:
    case 32769:
    case 32770:
        return "assignable button: any change presses it";
    default:
        return "";
    }
}

// Kinds of file a state file is sometimes mistaken for, by their first bytes.
struct Signature
{
    const char* bytes;
    std::size_t length;
    const char* kind;
};
// These are compared with the start of a state file after any preset wrapper has been removed.
const Signature kOtherFiles[] = {
    {"RIFF", 4, "a WAV audio file"},   {"RIFX", 4, "a WAV audio file"},  {"RF64", 4, "a WAV audio file"},
    {"FORM", 4, "an AIFF audio file"}, {"fLaC", 4, "a FLAC audio file"}, {"OggS", 4, "an Ogg file"},
    {"ID3", 3, "an MP3 audio file"},   {"\x89PNG", 4, "a PNG picture"},
};

} // namespace

bool PluginSession::parseValue(ParamID id, const std::string& text, double& normalized, std::string& note,
                               std::string& error) const
{
    ParameterInfo parameter{};
    info(id, parameter);
    const std::string title = plugin->title(id);
    const std::vector<std::string> items = listItems(parameter);
    // Items are matched after trimming and without regard to case. Index i maps back to
    // i/stepCount, the inverse of listItems.
    if (!items.empty()) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (lower(items[i]) == lower(trimmed(text))) {
                normalized = static_cast<double>(i) / parameter.stepCount;
                return true;
            }
        }
        error = "\"" + text + "\" is not a value of " + title + " (one of " + describeValues(id) + ")";
        return false;
    }

    // A number read whole: "2.5kHz" or "500abc" are no number of hertz.
    const std::string units = trimmed(Vst3Host::toUtf8(parameter.units));
    const bool hertz = lower(units) == "hz";
    const std::string wanted = "a number from " + describeValues(id) + (units.empty() ? "" : " " + units) +
                               (hertz ? ", or in kHz with k or kHz" : "");
    const std::string whole = trimmed(text);
    char* end = nullptr;
    // rest is what follows the number, trimmed and lowercased. It may only be empty, the
    // parameter's unit, or k or kHz for hertz. For a Hz parameter, "2.5 kHz" reads 2.5 with rest
    // "khz" and becomes 2500, while "500abc" is refused.
    double value = std::strtod(whole.c_str(), &end);
    const std::string rest = lower(trimmed(end ? end : ""));
    // When end stays at the start, strtod found no digits; isfinite also refuses "inf" and "nan".
    const bool numberRead = end && end != whole.c_str();
    if (!numberRead || !std::isfinite(value) ||
        !(rest.empty() || (!units.empty() && rest == lower(units)) ||
          (hertz && (rest == "k" || rest == "khz")))) {
        error = "\"" + text + "\" is not a value of " + title + " (" + wanted + ")";
        return false;
    }
    if (hertz && (rest == "k" || rest == "khz")) {
        value *= 1000.0;
    }
    // The plain range is taken from normalized 0 and 1. A number outside it is clamped with a note
    // rather than refused. For example, with a range of 20 to 20000 Hz, "30k" becomes 20000 and
    // the note says it was above its range.
    const double low = plugin->controller->normalizedParamToPlain(id, 0.0);
    const double high = plugin->controller->normalizedParamToPlain(id, 1.0);
    if (value < low || value > high) {
        const double kept = value < low ? low : high;
        note = title + " " + trimmed(text) + " is " + (value < low ? "below" : "above") +
               " its range; set to " + plugin->text(id, value < low ? 0.0 : 1.0) +
               (units.empty() ? "" : " " + units);
        value = kept;
    }
    // The controller converts the checked plain value back to normalized.
    normalized = plugin->controller->plainParamToNormalized(id, value);
    return true;
}

void PluginSession::printParameterTable() const
{
    std::printf("%-6s %-22s %-8s %-34s %-12s %-12s %s\n", "id", "title", "units", "range or items", "default",
                "current", "for");
    const int32 count = plugin->controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo parameter{};
        if (plugin->controller->getParameterInfo(i, parameter) != kResultOk) {
            continue;
        }
        const std::string units = trimmed(Vst3Host::toUtf8(parameter.units));
        std::printf("%-6u %-22s %-8s %-34s %-12s %-12s %s\n", parameter.id,
                    Vst3Host::toUtf8(parameter.title).c_str(), units.c_str(),
                    describeValues(parameter.id).c_str(),
                    plugin->text(parameter.id, parameter.defaultNormalizedValue).c_str(),
                    plugin->text(parameter.id, plugin->controller->getParamNormalized(parameter.id)).c_str(),
                    purposeOf(parameter.id));
    }
}

std::string PluginSession::settingsLine() const
{
    std::string line = "Lumenfold";
    const int32 count = plugin->controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo parameter{};
        // Ids from 2048 up (MIDI, bypass, buttons) and read-only parameters are left out of the
        // line.
        if (plugin->controller->getParameterInfo(i, parameter) != kResultOk ||
            parameter.id >= kFirstExtraParameterId || (parameter.flags & ParameterInfo::kIsReadOnly)) {
            continue;
        }
        const std::string units = trimmed(Vst3Host::toUtf8(parameter.units));
        // The line still equals "Lumenfold" only before the first parameter is added, so the first
        // entry follows ":  " and each later one follows ",  ".
        line += (line == "Lumenfold" ? ":  " : ",  ") + Vst3Host::toUtf8(parameter.title) + " " +
                plugin->text(parameter.id, plugin->controller->getParamNormalized(parameter.id)) +
                (units.empty() ? "" : " " + units);
    }
    return line;
}

std::vector<char> PluginSession::currentState()
{
    // owned takes the new stream's only reference, so the IPtr frees it. A failed getState gives
    // an empty vector, which saveState reports.
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    if (plugin->component->getState(stream) != kResultOk) {
        return {};
    }
    return std::vector<char>(stream->getData(), stream->getData() + stream->getSize());
}

bool PluginSession::readState(const std::string& path, std::vector<char>& bytes, std::string& note,
                              std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the state file (" + std::strerror(errno) + ")";
        return false;
    }
    // A VST3 preset file is replaced by the component state inside it, so the signature and size
    // checks apply to that state.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (isVst3PresetFile(bytes)) {
        std::vector<char> state;
        if (!componentStateOfPreset(bytes, state, error)) {
            error = path + ": " + error;
            return false;
        }
        bytes = std::move(state);
    }
    for (const Signature& other : kOtherFiles) {
        if (bytes.size() >= other.length &&
            std::equal(other.bytes, other.bytes + other.length, bytes.begin())) {
            error = path + ": is " + other.kind + ", not a saved plug-in state";
            return false;
        }
    }
    // The length of the instance's own current state is the yardstick. Shorter input is refused;
    // longer input is accepted with a note.
    const std::size_t expected = currentState().size();
    if (bytes.size() < expected) {
        error = path + ": " + std::to_string(bytes.size()) + " bytes, too short for a plug-in state (" +
                std::to_string(expected) + " bytes)";
        return false;
    }
    if (bytes.size() > expected) {
        note = path + ": " + std::to_string(bytes.size()) + " bytes where the plug-in's state has " +
               std::to_string(expected) + "; read as the plug-in reads it, the rest ignored";
    }
    return true;
}

bool PluginSession::loadState(const std::vector<char>& bytes, const std::string& path, std::string& error)
{
    // The stream wraps the copy's buffer, which lives until this function returns, instead of the
    // const input.
    std::vector<char> copy(bytes);
    IPtr<MemoryStream> stream = owned(new MemoryStream(copy.data(), static_cast<TSize>(copy.size())));
    // A refused state stops the run before anything is written.
    if (plugin->component->setState(stream) != kResultOk) {
        error = path + ": not a Lumenfold state, or damaged (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    // setState leaves the stream at some later position; rewinding lets the controller read the
    // same bytes from the start. The controller's result is not checked.
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    plugin->controller->setComponentState(stream);
    return true;
}

bool PluginSession::saveState(const std::string& path, std::string& error)
{
    const std::vector<char> bytes = currentState();
    // An empty state means getState failed or gave nothing, and no file is written.
    if (bytes.empty()) {
        error = path + ": the plug-in did not give its state";
        return false;
    }
    return writeBytesAtomically(path, bytes, error);
}
