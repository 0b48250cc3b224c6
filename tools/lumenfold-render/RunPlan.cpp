#include "RunPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Automation.h"
#include "Messages.h"
#include "Presets.h"

namespace {

// Beyond 2^53 frames a time no longer names one frame.
constexpr double kLastFrame = 9007199254740992.0;

// The demo's sweep: a second-order notch moving up and down through the
// chord, mixed half and half with the dry signal so it cuts.
const std::vector<std::pair<std::string, std::string>> kDemoSettings = {
    {"Mod Source", "LFO"}, {"ORDER", "SECOND"},  {"Waveform", "tri"}, {"Rate", "0.25"},
    {"Depth", "50"},       {"Resonance", "100"}, {"Dry/Wet", "50"},
};

} // namespace

int resolveSettings(PluginSession& session, const Options& options, RunPlan& plan, std::string& error)
{
    std::vector<std::pair<std::string, std::string>> settings;
    // A preset or a saved state is the sound asked for: the demo's own sweep
    // would override it.
    if (!options.demoOut.empty() && options.preset.empty() && options.stateIn.empty()) {
        settings = kDemoSettings;
    }
    settings.insert(settings.end(), options.sets.begin(), options.sets.end());
    for (const auto& [title, value] : settings) {
        Steinberg::Vst::ParamID id;
        double normalized;
        std::string note;
        if (!session.findParameter(title, id, error) ||
            !session.parseValue(id, value, normalized, note, error)) {
            return kUsageError;
        }
        warn(note);
        plan.initial.push_back({0, id, normalized});
    }
    if (!options.stateIn.empty()) {
        std::string note;
        if (!session.readState(options.stateIn, plan.stateIn, note, error)) {
            return kRunFailure;
        }
        warn(note);
        plan.stateSource = options.stateIn;
    }
    if (!options.preset.empty()) {
        const FactoryPreset* preset = findPreset(options.preset, error);
        if (!preset) {
            return kUsageError;
        }
        if (!presetState(*preset, plan.stateIn, error)) {
            return kRunFailure;
        }
        plan.stateSource = std::string("preset \"") + preset->name + "\"";
    }
    return 0;
}

int resolveAutomation(PluginSession& session, const Options& options, int sampleRate, RunPlan& plan,
                      std::string& error)
{
    for (const auto& [title, file] : options.automations) {
        std::vector<AutomationPoint> points;
        Steinberg::Vst::ParamID id;
        if (!readAutomationFile(file, points, error) || !session.findParameter(title, id, error)) {
            return kUsageError;
        }
        for (const AutomationPoint& point : points) {
            const std::string where = file + ":" + std::to_string(point.line) + ": ";
            double normalized;
            std::string note;
            if (!session.parseValue(id, point.value, normalized, note, error)) {
                error = where + error;
                return kUsageError;
            }
            warn(note.empty() ? "" : where + note);
            // The nearest frame: 1.001 s at 48 kHz is frame 48048, though
            // the product in double falls a hair short of it.
            const double frame = std::floor(point.seconds * sampleRate + 0.5);
            if (!(frame < kLastFrame)) {
                char when[32];
                std::snprintf(when, sizeof when, "%g", point.seconds);
                error = where + when + " s is too late to be a frame";
                return kUsageError;
            }
            plan.changes.push_back({static_cast<long>(frame), id, normalized});
        }
    }
    std::stable_sort(plan.changes.begin(), plan.changes.end(),
                     [](const TimedChange& a, const TimedChange& b) { return a.frame < b.frame; });
    return 0;
}
