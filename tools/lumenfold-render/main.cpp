// lumenfold-render: runs audio files through the Lumenfold plug-in, loaded
// from its bundle as a digital audio workstation loads it. Audio streams
// through in blocks; everything that can be checked is checked before the
// first block, and nothing half-written stays behind.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "AudioSink.h"
#include "AudioSource.h"
#include "EditorSnapshot.h"
#include "FileChecks.h"
#include "Lv2Renderer.h"
#include "Messages.h"
#include "Options.h"
#include "OutputFile.h"
#include "PluginSession.h"
#include "PresetGallery.h"
#include "Presets.h"
#include "Progress.h"
#include "Renderer.h"
#include "RunPlan.h"
#include "Sonogram.h"
#include "TemporaryFiles.h"
#include "Vst2Renderer.h"
#include "Vst3Renderer.h"
#include "pluginterfaces/vst/vstspeaker.h"

#ifndef LUMENFOLD_VERSION
// Builds that define no version still answer --version with a line.
#define LUMENFOLD_VERSION "unknown"
#endif

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Messages go to standard output, unless the audio does.
FILE* messages = stdout;

// The picture is written to the OutputFile's temporary path and reaches the final path only
// through commit. A failed write returns before commit, with its error passed through asFinal.
bool writeSonogram(const Sonogram& spectrogram, const std::string& path, const std::string& title,
                   std::string& error)
{
    OutputFile output(path);
    if (!spectrogram.writePng(output.temporaryPath(), title, error)) {
        error = output.asFinal(error);
        return false;
    }
    return output.commit(error);
}

// Renders the source through the plug-in (VST3, or VST2 with --vst2) into
// the audio output and the picture, then writes the state and the report.
int render(PluginSession& session, const Options& options, const RunPlan& plan, AudioSource& source)
{
    Vst3Host::Instance& plugin = session.instance();
    const int rate = source.sampleRate();
    const int channels = source.channels();
    std::string error;
    // The run's clock includes opening and finishing the output: the summary
    // tells what the whole render cost, not the loop alone.
    Progress progress(source.frames(), rate, options.quiet);
    // The format follows from the output name and the source's format. The sink opens with the
    // source's rate, channel count and strings; a null sink ends the run before any block is
    // rendered.
    const int outputFormat = outputFormatFor(options.output, source.format(), error);
    std::unique_ptr<AudioSink> sink =
        AudioSink::open(options.output, outputFormat, rate, channels, source.strings(), error);
    if (!sink) {
        return fail(kRunFailure, error);
    }
    std::unique_ptr<Sonogram> spectrogram;
    if (!options.spectrogram.empty()) {
        spectrogram = std::make_unique<Sonogram>(rate);
    }
    const std::string title = session.settingsLine();

    // Write failures are kept apart from error and reported only when renderStream returns a
    // negative count.
    std::string writeError;
    // Each delivered block feeds the sonogram first, then the sink. The sink's result is the
    // lambda's result, so a failed write is what the render loop sees.
    auto deliver = [&](const float* const* block, long frames) {
        if (spectrogram) {
            spectrogram->add(block, channels, frames);
        }
        return sink->write(block, frames, writeError);
    };
    long rendered;
    std::vector<char> stateOut;
    // VST2 and LV2 run a separate plug-in object that applyChangesNow never reached, so
    // plan.initial goes ahead of plan.changes through their own change path. The VST3 branch
    // passes only plan.changes.
    if (options.vst2) {
        // The same run through the module's VST2 entry: values by index.
        std::vector<TimedChange> all = plan.initial;
        all.insert(all.end(), plan.changes.begin(), plan.changes.end());
        // The VST3 controller's parameter ids, in its own order, become the VST2 index table, and
        // plan.stateIn is offered as a chunk.
        Vst2Renderer vst2(session.symbol("VSTPluginMain"), plugin.parameterIds(), channels, rate,
                          options.block, plan.stateIn);
        if (!vst2.opened()) {
            return fail(kRunFailure, session.bundle() + ": " + vst2.error());
        }
        rendered = renderStream(source, vst2, all, options.block, progress, deliver);
        stateOut = vst2.finish();
        std::fprintf(messages, "through the VST2 entry\n");
    } else if (options.lv2) {
        // The same run through the LV2 bundle of the same build or install.
        std::vector<TimedChange> all = plan.initial;
        all.insert(all.end(), plan.changes.begin(), plan.changes.end());
        // No state comes back from this branch, so stateOut stays empty.
        Lv2Renderer lv2(session.lv2Bundle(), *plugin.controller, channels, rate, options.block);
        if (!lv2.opened()) {
            return fail(kRunFailure, lv2.error());
        }
        rendered = renderStream(source, lv2, all, options.block, progress, deliver);
        std::fprintf(messages, "through the LV2 bundle\n");
    } else {
        Vst3Renderer vst3(plugin, channels);
        rendered = renderStream(source, vst3, plan.changes, options.block, progress, deliver);
        // Deactivated before the state is read, mirroring vst2.finish above.
        plugin.activate(false);
        stateOut = session.currentState();
    }
    // A negative count means delivering failed, so writeError holds the reason; otherwise error
    // comes from finishing the sink.
    if (rendered < 0 || !sink->finish(error)) {
        return fail(kRunFailure, rendered < 0 ? writeError : error);
    }
    // With "-" the sound went to standard output, which has no path to print.
    if (options.output != "-") {
        std::fprintf(messages, "sound: %s\n", options.output.c_str());
    }
    if (spectrogram) {
        if (!writeSonogram(*spectrogram, options.spectrogram, title, error)) {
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
    // Clipping is only reported. Non-numbers make the run fail, though the sound is already
    // written; keepsAnyNumber chooses which of the two wordings applies.
    if (sink->clipped() > 0) {
        std::fprintf(messages, "clipped %ld samples\n", sink->clipped());
    }
    if (sink->notNumbers() > 0) {
        return fail(kRunFailure,
                    std::to_string(sink->notNumbers()) +
                        " samples were not numbers (NaN or infinite); the sound is written, " +
                        (sink->keepsAnyNumber() ? "with them as they are" : "with 0 in their place"));
    }
    return 0;
}

// Works through a fixed order: options, plain listings, the file checks, the preset gallery,
// loading the plug-in, settings, the source, automation, state, the bus setup and activation,
// initial changes, and finally either saving the state or rendering.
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
    // Audio on standard output would mix with messages, so messages move to standard error.
    if (options.output == "-") {
        messages = stderr;
    }
    if (options.listPresets) {
        printPresets(messages);
        // Listing presets ends the run only when nothing else was asked for. Any output, list,
        // state, window or gallery request carries on.
        if (options.output.empty() && !options.list && options.stateOut.empty() &&
            options.editorSnapshot.empty() && options.presetGallery.empty()) {
            return 0;
        }
    }
    // Installed before any temporary file can exist, as TemporaryFiles requires.
    TemporaryFiles::installCleanup();

    // Files first: nothing is read or written before they all make sense.
    if (const int status = checkFiles(options, error)) {
        return fail(status, error);
    }
    // The gallery is written before the plug-in is loaded, and the run ends here when it was the
    // only other request.
    if (!options.presetGallery.empty()) {
        if (const int status = writePresetGallery(options, messages, error)) {
            return fail(status, error);
        }
        if (options.output.empty() && !options.list && options.stateOut.empty() &&
            options.editorSnapshot.empty()) {
            return 0;
        }
    }
    RunPlan plan;
    PluginSession session;
    if (!session.load(options.plugin, error)) {
        return fail(kRunFailure, error);
    }
    Vst3Host::Instance& plugin = session.instance();

    // Settings are resolved before the source is opened; automation waits until the sample rate is
    // known.
    if (const int status = resolveSettings(session, options, plan, error)) {
        return fail(status, error);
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
        // A positive announced count is one the file did not hold, so rendering continues with the
        // frames that are actually there.
        if (source->announcedFrames() > 0) {
            warn(options.input + ": cut short: its header announces " +
                 std::to_string(source->announcedFrames()) + " frames, the file holds " +
                 std::to_string(source->frames()) + "; rendering those");
        }
    } else if (!options.demoOut.empty()) {
        source = AudioSource::openDemo(options.rate, options.demoSeconds);
    }
    // Without a source, the rate comes from the options and the channel count is 2.
    const int rate = source ? source->sampleRate() : options.rate;
    const int channels = source ? source->channels() : 2;

    if (const int status = resolveAutomation(session, options, rate, plan, error)) {
        return fail(status, error);
    }

    // The state is loaded before the buses are set up and the plug-in is activated.
    if (!plan.stateIn.empty() && !session.loadState(plan.stateIn, plan.stateSource, error)) {
        return fail(kRunFailure, error);
    }
    // Input and output use the same arrangement: mono for one channel, stereo otherwise.
    const SpeakerArrangement arrangement = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    if (plugin.setArrangement(arrangement, arrangement) != kResultOk ||
        plugin.setup(rate, options.block) != kResultOk || plugin.activate(true) != kResultOk) {
        return fail(kRunFailure, session.bundle() + ": the plug-in refused " + std::to_string(channels) +
                                     " channels at " + std::to_string(rate) + " Hz");
    }
    // Initial values go in after activation, through a zero-sample block, so every renderer below
    // starts from them.
    applyChangesNow(plugin, plan.initial);
    std::fprintf(messages, "plug-in: %s\n", session.bundle().c_str());
    if (options.list) {
        session.printParameterTable();
    }
    if (!options.editorSnapshot.empty()) {
        if (!writeEditorSnapshot(plugin, options.editorSnapshot, error)) {
            return fail(kRunFailure, error);
        }
        std::fprintf(messages, "window: %s\n", options.editorSnapshot.c_str());
    }
    // Nothing to render: only the state, if asked for, is saved from the session.
    if (!source) {
        if (!options.stateOut.empty()) {
            if (!session.saveState(options.stateOut, error)) {
                return fail(kRunFailure, error);
            }
            std::fprintf(messages, "state: %s\n", options.stateOut.c_str());
        }
        return 0;
    }

    return render(session, options, plan, *source);
}

} // namespace

// Every exception becomes a kRunFailure status with a message, so no run ends without its reason.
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
