// lumenfold-render: runs audio files through the Lumenfold plug-in, loaded
// from its bundle as a digital audio workstation loads it.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "Automation.h"
#include "DemoSignal.h"
#include "Options.h"
#include "PluginSession.h"
#include "Progress.h"
#include "Renderer.h"
#include "Sonogram.h"
#include "Vst2Renderer.h"
#include "pluginterfaces/vst/vstspeaker.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kUsageError = 2;
constexpr int kRunFailure = 1;

// The demo's sweep: a second-order notch moving up and down through the
// chord, mixed half and half with the dry signal so it cuts.
const std::vector<std::pair<std::string, std::string>> kDemoSettings = {
    {"Mod Source", "LFO"}, {"ORDER", "SECOND"},  {"Waveform", "tri"}, {"Rate", "0.25"},
    {"Depth", "50"},       {"Resonance", "100"}, {"Dry/Wet", "50"},
};

int fail(int status, const std::string& message)
{
    std::fprintf(stderr, "lumenfold-render: %s\n", message.c_str());
    return status;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string settingsTitle(PluginSession& session)
{
    Vst3Host::Instance& plugin = session.instance();
    std::string title = "Lumenfold";
    const int32 count = plugin.controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (plugin.controller->getParameterInfo(i, info) != kResultOk || info.id >= 2048 ||
            (info.flags & ParameterInfo::kIsReadOnly)) {
            continue;
        }
        std::string units = Vst3Host::toUtf8(info.units);
        while (!units.empty() && units.back() == ' ') {
            units.pop_back();
        }
        title += (title == "Lumenfold" ? ":  " : ",  ") + Vst3Host::toUtf8(info.title) + " " +
                 plugin.text(info.id, plugin.controller->getParamNormalized(info.id)) +
                 (units.empty() ? "" : " " + units);
    }
    return title;
}

// The spectrogram of the channels' mix, titled with the current settings.
bool writeSpectrogram(PluginSession& session, const AudioData& output, const std::string& path,
                      std::string& error)
{
    std::vector<float> mix(output.samples[0]);
    if (output.channels == 2) {
        for (std::size_t i = 0; i < mix.size(); ++i) {
            mix[i] = 0.5f * (mix[i] + output.samples[1][i]);
        }
    }
    if (!writeSpectrogramPng(path, mix, output.sampleRate, settingsTitle(session), error)) {
        return false;
    }
    std::printf("picture: %s\n", path.c_str());
    return true;
}

std::vector<char> fileBytes(const std::string& path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same run through the module's VST2 entry: titles and values are
// resolved as before, then sent by VST2 parameter index.
int renderWithVst2(PluginSession& session, const Options& options, const AudioData& input, int outputFormat,
                   const std::vector<TimedChange>& initial, const std::vector<TimedChange>& changes)
{
    std::string error;
    const std::vector<ParamID> ids = session.instance().parameterIds();
    auto indexOf = [&ids](ParamID id) {
        return static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    };
    std::vector<Vst2Change> vst2Changes;
    for (const TimedChange& change : initial) {
        vst2Changes.push_back({0, indexOf(change.id), static_cast<float>(change.normalized)});
    }
    for (const TimedChange& change : changes) {
        vst2Changes.push_back({change.frame, indexOf(change.id), static_cast<float>(change.normalized)});
    }
    std::vector<char> stateIn;
    if (!options.stateIn.empty()) {
        bool ok = false;
        stateIn = fileBytes(options.stateIn, ok);
        if (!ok) {
            return fail(kRunFailure, options.stateIn + ": cannot read the state file");
        }
    }
    Progress progress(input.frames(), input.sampleRate);
    AudioData output;
    std::vector<char> stateOut;
    if (!renderThroughVst2(
            session.symbol("VSTPluginMain"), input, options.block, stateIn, vst2Changes, output, stateOut,
            [&progress](long done) { progress.update(done); }, error)) {
        return fail(kRunFailure, session.bundle() + ": " + error);
    }
    const std::string summary = progress.summary(output.frames());
    std::printf("through the VST2 entry\n");
    if (!options.output.empty()) {
        if (!writeAudioFileAtomically(options.output, output, outputFormat, error)) {
            return fail(kRunFailure, error);
        }
        std::printf("sound: %s\n", options.output.c_str());
    }
    if (!options.spectrogram.empty()) {
        for (const TimedChange& change : initial) {
            session.instance().controller->setParamNormalized(change.id, change.normalized);
        }
        if (!writeSpectrogram(session, output, options.spectrogram, error)) {
            return fail(kRunFailure, error);
        }
    }
    if (!options.stateOut.empty()) {
        if (!writeBytesAtomically(options.stateOut, stateOut, error)) {
            return fail(kRunFailure, error);
        }
        std::printf("state: %s\n", options.stateOut.c_str());
    }
    std::printf("%s\n", summary.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        return fail(kUsageError, error);
    }
    if (options.help) {
        std::fputs(helpText(), stdout);
        return 0;
    }
    if (!options.input.empty() && sameFile(options.input, options.output)) {
        return fail(kUsageError, options.output + ": is the input; choose another output file");
    }
    int outputFormat = 0;

    PluginSession session;
    if (!session.load(options.plugin, error)) {
        return fail(kRunFailure, error);
    }
    std::printf("plug-in: %s\n", session.bundle().c_str());
    Vst3Host::Instance& plugin = session.instance();

    // Every setting is checked before any audio is read or written.
    std::vector<std::pair<std::string, std::string>> settings;
    if (!options.demoOut.empty()) {
        settings = kDemoSettings;
    }
    settings.insert(settings.end(), options.sets.begin(), options.sets.end());
    std::vector<TimedChange> initial;
    for (const auto& [title, value] : settings) {
        ParamID id;
        double normalized;
        if (!session.findParameter(title, id, error) || !session.parseValue(id, value, normalized, error)) {
            return fail(kUsageError, error);
        }
        initial.push_back({0, id, normalized});
    }
    std::vector<std::pair<ParamID, std::vector<AutomationPoint>>> sweeps;
    for (const auto& [title, file] : options.automations) {
        ParamID id;
        std::vector<AutomationPoint> points;
        if (!session.findParameter(title, id, error) || !readAutomationFile(file, points, error)) {
            return fail(kUsageError, error);
        }
        sweeps.emplace_back(id, std::move(points));
    }

    AudioData input;
    if (!options.input.empty()) {
        if (!readAudioFile(options.input, input, error)) {
            return fail(kRunFailure, error);
        }
        if (input.channels != 1 && input.channels != 2) {
            return fail(kRunFailure, options.input + ": " + std::to_string(input.channels) +
                                         " channels; Lumenfold takes mono or stereo");
        }
    } else if (!options.demoOut.empty()) {
        input = makeDemoSignal(options.rate, options.demoSeconds);
    }
    if (!options.output.empty()) {
        outputFormat = outputFormatFor(options.output, input.format, error);
        if (outputFormat == 0) {
            return fail(kUsageError, error);
        }
    }

    std::vector<TimedChange> changes;
    for (const auto& [id, points] : sweeps) {
        for (const AutomationPoint& point : points) {
            double normalized;
            if (!session.parseValue(id, point.value, normalized, error)) {
                return fail(kUsageError, options.automations.front().second + ":" +
                                             std::to_string(point.line) + ": " + error);
            }
            changes.push_back({static_cast<long>(point.seconds * input.sampleRate), id, normalized});
        }
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TimedChange& a, const TimedChange& b) { return a.frame < b.frame; });

    if (options.vst2) {
        return renderWithVst2(session, options, input, outputFormat, initial, changes);
    }
    if (!options.stateIn.empty() && !session.loadState(options.stateIn, error)) {
        return fail(kRunFailure, error);
    }
    const SpeakerArrangement arrangement = input.channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    if (plugin.setArrangement(arrangement, arrangement) != kResultOk ||
        plugin.setup(input.sampleRate, options.block) != kResultOk || plugin.activate(true) != kResultOk) {
        return fail(kRunFailure, session.bundle() + ": the plug-in refused " +
                                     std::to_string(input.channels) + " channels at " +
                                     std::to_string(input.sampleRate) + " Hz");
    }
    applyChangesNow(plugin, initial);

    if (options.list) {
        session.printParameterTable();
    }

    Progress progress(input.frames(), input.sampleRate);
    std::string summary = progress.summary(0);
    if (!options.output.empty()) {
        const AudioData output = renderThrough(plugin, input, options.block, changes,
                                               [&progress](long done) { progress.update(done); });
        // The real-time factor is that of the processing through the plug-in.
        summary = progress.summary(output.frames());
        if (!writeAudioFileAtomically(options.output, output, outputFormat, error)) {
            return fail(kRunFailure, error);
        }
        std::printf("sound: %s\n", options.output.c_str());
        if (!options.spectrogram.empty() && !writeSpectrogram(session, output, options.spectrogram, error)) {
            return fail(kRunFailure, error);
        }
    }
    if (!options.stateOut.empty()) {
        if (!session.saveState(options.stateOut, error)) {
            return fail(kRunFailure, error);
        }
        std::printf("state: %s\n", options.stateOut.c_str());
    }
    plugin.activate(false);
    std::printf("%s\n", summary.c_str());
    return 0;
}
