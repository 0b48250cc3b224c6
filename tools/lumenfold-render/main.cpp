// lumenfold-render: runs audio files through the Lumenfold plug-in, loaded
// from its bundle as a digital audio workstation loads it. Audio streams
// through in blocks; everything that can be checked is checked before the
// first block, and nothing half-written stays behind.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "AudioSink.h"
#include "AudioSource.h"
#include "Automation.h"
#include "Options.h"
#include "OutputFile.h"
#include "PluginSession.h"
#include "Progress.h"
#include "Renderer.h"
#include "Sonogram.h"
#include "TemporaryFiles.h"
#include "Vst2Renderer.h"
#include "Vst3Renderer.h"
#include "pluginterfaces/vst/vstspeaker.h"

#ifndef LUMENFOLD_VERSION
#define LUMENFOLD_VERSION "unknown"
#endif

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kUsageError = 2;
constexpr int kRunFailure = 1;
// Beyond 2^53 frames a time no longer names one frame.
constexpr double kLastFrame = 9007199254740992.0;

// The demo's sweep: a second-order notch moving up and down through the
// chord, mixed half and half with the dry signal so it cuts.
const std::vector<std::pair<std::string, std::string>> kDemoSettings = {
    {"Mod Source", "LFO"}, {"ORDER", "SECOND"},  {"Waveform", "tri"}, {"Rate", "0.25"},
    {"Depth", "50"},       {"Resonance", "100"}, {"Dry/Wet", "50"},
};

// Messages go to standard output, unless the audio does.
FILE* messages = stdout;

int fail(int status, const std::string& message)
{
    std::fprintf(stderr, "lumenfold-render: %s\n", message.c_str());
    return status;
}

void warn(const std::string& message)
{
    if (!message.empty()) {
        std::fprintf(stderr, "lumenfold-render: warning: %s\n", message.c_str());
    }
}

// A file the run reads or writes, for telling whether two names are one file.
struct Role
{
    const char* what;
    std::string path;
    bool written;
};

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    const bool aExists = stat(a.c_str(), &sa) == 0;
    const bool bExists = stat(b.c_str(), &sb) == 0;
    if (aExists && bExists) {
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }
    return a == b;
}

// Every file written must be no other file of the run: writing it would
// destroy an input, or one output would replace another.
bool filesAreDistinct(const Options& options, std::string& error)
{
    std::vector<Role> roles = {{"the input", options.input == "-" ? "" : options.input, false},
                               {"the audio output", options.output == "-" ? "" : options.output, true},
                               {"the picture", options.spectrogram, true},
                               {"the state output", options.stateOut, true},
                               {"the state input", options.stateIn, false}};
    for (const auto& automation : options.automations) {
        roles.push_back({"an automation file", automation.second, false});
    }
    for (std::size_t i = 0; i < roles.size(); ++i) {
        for (std::size_t j = i + 1; j < roles.size(); ++j) {
            const Role& a = roles[i];
            const Role& b = roles[j];
            if ((a.written || b.written) && !a.path.empty() && !b.path.empty() && sameFile(a.path, b.path)) {
                const Role& written = b.written ? b : a;
                const Role& other = b.written ? a : b;
                error = written.path + ": is " + other.what + "; choose another file for " + written.what;
                return false;
            }
        }
    }
    return true;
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

bool writeSpectrogram(const Spectrogram& spectrogram, const std::string& path, const std::string& title,
                      std::string& error)
{
    OutputFile output(path);
    if (!spectrogram.writePng(output.temporaryPath(), title, error)) {
        error = path + error.substr(std::min(error.size(), output.temporaryPath().size()));
        return false;
    }
    return output.commit(error);
}

// Everything the run needs, checked and resolved before the first block.
struct Plan
{
    std::vector<TimedChange> initial;
    std::vector<TimedChange> changes;
    std::vector<char> stateIn;
    int outputFormat = 0;
};

int run(int argc, char** argv)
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
    if (options.version) {
        std::printf("lumenfold-render %s\n", LUMENFOLD_VERSION);
        return 0;
    }
    if (options.output == "-") {
        messages = stderr;
    }
    TemporaryFiles::installCleanup();

    // Files first: nothing is read or written before they all make sense.
    if (!filesAreDistinct(options, error)) {
        return fail(kUsageError, error);
    }
    Plan plan;
    if (!options.output.empty() && outputFormatFor(options.output, 0, error) == 0) {
        return fail(kUsageError, error);
    }
    for (const std::string* path : {&options.output, &options.spectrogram, &options.stateOut}) {
        if (!path->empty() && *path != "-" && !OutputFile::check(*path, error)) {
            return fail(kRunFailure, error);
        }
    }
    std::vector<std::pair<std::string, std::vector<AutomationPoint>>> sweeps;
    for (const auto& [title, file] : options.automations) {
        std::vector<AutomationPoint> points;
        if (!readAutomationFile(file, points, error)) {
            return fail(kUsageError, error);
        }
        sweeps.emplace_back(title, std::move(points));
    }

    PluginSession session;
    if (!session.load(options.plugin, error)) {
        return fail(kRunFailure, error);
    }
    Vst3Host::Instance& plugin = session.instance();

    std::vector<std::pair<std::string, std::string>> settings;
    if (!options.demoOut.empty()) {
        settings = kDemoSettings;
    }
    settings.insert(settings.end(), options.sets.begin(), options.sets.end());
    for (const auto& [title, value] : settings) {
        ParamID id;
        double normalized;
        std::string note;
        if (!session.findParameter(title, id, error) || !session.parseValue(id, value, normalized, note, error)) {
            return fail(kUsageError, error);
        }
        warn(note);
        plan.initial.push_back({0, id, normalized});
    }
    if (!options.stateIn.empty()) {
        std::string note;
        if (!session.readState(options.stateIn, plan.stateIn, note, error)) {
            return fail(kRunFailure, error);
        }
        warn(note);
    }

    std::unique_ptr<AudioSource> source;
    if (!options.input.empty()) {
        source = AudioSource::openFile(options.input, error);
        if (!source) {
            return fail(kRunFailure, error);
        }
        if (source->channels() != 1 && source->channels() != 2) {
            return fail(kRunFailure, options.input + ": " + std::to_string(source->channels()) +
                                         " channels; Lumenfold takes mono or stereo");
        }
        if (source->announcedFrames() > 0) {
            warn(options.input + ": cut short: its header announces " + std::to_string(source->announcedFrames()) +
                 " frames, the file holds " + std::to_string(source->frames()) + "; rendering those");
        }
    } else if (!options.demoOut.empty()) {
        source = AudioSource::openDemo(options.rate, options.demoSeconds);
    }
    const int rate = source ? source->sampleRate() : options.rate;
    const int channels = source ? source->channels() : 2;

    for (std::size_t s = 0; s < sweeps.size(); ++s) {
        const std::string& file = options.automations[s].second;
        ParamID id;
        if (!session.findParameter(sweeps[s].first, id, error)) {
            return fail(kUsageError, error);
        }
        for (const AutomationPoint& point : sweeps[s].second) {
            double normalized;
            std::string note;
            if (!session.parseValue(id, point.value, normalized, note, error)) {
                return fail(kUsageError, file + ":" + std::to_string(point.line) + ": " + error);
            }
            warn(note.empty() ? "" : file + ":" + std::to_string(point.line) + ": " + note);
            // The nearest frame: 1.001 s at 48 kHz is frame 48048, though
            // the product in double falls a hair short of it.
            const double frame = std::floor(point.seconds * rate + 0.5);
            if (!(frame < kLastFrame)) {
                char when[32];
                std::snprintf(when, sizeof when, "%g", point.seconds);
                return fail(kUsageError,
                            file + ":" + std::to_string(point.line) + ": " + when + " s is too late to be a frame");
            }
            plan.changes.push_back({static_cast<long>(frame), id, normalized});
        }
    }
    std::stable_sort(plan.changes.begin(), plan.changes.end(),
                     [](const TimedChange& a, const TimedChange& b) { return a.frame < b.frame; });

    if (!options.stateIn.empty() && !session.loadState(plan.stateIn, options.stateIn, error)) {
        return fail(kRunFailure, error);
    }
    const SpeakerArrangement arrangement = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    if (plugin.setArrangement(arrangement, arrangement) != kResultOk ||
        plugin.setup(rate, options.block) != kResultOk || plugin.activate(true) != kResultOk) {
        return fail(kRunFailure, session.bundle() + ": the plug-in refused " + std::to_string(channels) +
                                     " channels at " + std::to_string(rate) + " Hz");
    }
    applyChangesNow(plugin, plan.initial);
    std::fprintf(messages, "plug-in: %s\n", session.bundle().c_str());
    if (options.list) {
        session.printParameterTable();
    }
    if (!source) {
        if (!options.stateOut.empty()) {
            if (!session.saveState(options.stateOut, error)) {
                return fail(kRunFailure, error);
            }
            std::fprintf(messages, "state: %s\n", options.stateOut.c_str());
        }
        return 0;
    }

    plan.outputFormat = outputFormatFor(options.output, source->format(), error);
    std::unique_ptr<AudioSink> sink =
        AudioSink::open(options.output, plan.outputFormat, rate, channels, source->strings(), error);
    if (!sink) {
        return fail(kRunFailure, error);
    }
    std::unique_ptr<Spectrogram> spectrogram;
    if (!options.spectrogram.empty()) {
        spectrogram = std::make_unique<Spectrogram>(rate);
    }
    const std::string title = settingsTitle(session);

    Progress progress(source->frames(), rate, options.quiet);
    std::string writeError;
    auto deliver = [&](const float* const* block, long frames) {
        if (spectrogram) {
            spectrogram->add(block, channels, frames);
        }
        return sink->write(block, frames, writeError);
    };
    long rendered;
    std::vector<char> stateOut;
    if (options.vst2) {
        // The same run through the module's VST2 entry: values by index.
        std::vector<TimedChange> all = plan.initial;
        all.insert(all.end(), plan.changes.begin(), plan.changes.end());
        Vst2Renderer vst2(session.symbol("VSTPluginMain"), plugin.parameterIds(), channels, rate, options.block,
                          plan.stateIn);
        if (!vst2.opened()) {
            return fail(kRunFailure, session.bundle() + ": " + vst2.error());
        }
        rendered = renderStream(*source, vst2, all, options.block, progress, deliver);
        stateOut = vst2.finish();
        std::fprintf(messages, "through the VST2 entry\n");
    } else {
        Vst3Renderer vst3(plugin, channels, options.block);
        rendered = renderStream(*source, vst3, plan.changes, options.block, progress, deliver);
        plugin.activate(false);
        stateOut = session.currentState();
    }
    if (rendered < 0 || !sink->finish(error)) {
        return fail(kRunFailure, rendered < 0 ? writeError : error);
    }
    if (options.output != "-") {
        std::fprintf(messages, "sound: %s\n", options.output.c_str());
    }
    if (spectrogram) {
        if (!writeSpectrogram(*spectrogram, options.spectrogram, title, error)) {
            return fail(kRunFailure, error);
        }
        std::fprintf(messages, "picture: %s\n", options.spectrogram.c_str());
    }
    if (!options.stateOut.empty()) {
        if (!writeBytesAtomically(options.stateOut, stateOut, error)) {
            return fail(kRunFailure, error);
        }
        std::fprintf(messages, "state: %s\n", options.stateOut.c_str());
    }
    std::fprintf(messages, "%s\n", progress.summary(rendered).c_str());
    if (sink->clipped() > 0) {
        std::fprintf(messages, "clipped %ld samples\n", sink->clipped());
    }
    if (sink->notNumbers() > 0) {
        return fail(kRunFailure, std::to_string(sink->notNumbers()) +
                                     " samples were not numbers (NaN or infinite); the sound is written, " +
                                     (sink->keepsAnyNumber() ? "with them as they are" : "with 0 in their place"));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Nothing may end the run without its one-line reason.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        return fail(kRunFailure, std::string("stopped: ") + e.what());
    } catch (...) {
        return fail(kRunFailure, "stopped by an unexpected error");
    }
}
