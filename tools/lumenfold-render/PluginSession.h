#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Vst3Module.h"

// One loaded plug-in instance as the tool uses it: parameters by title and
// text, state files, and the bundle it came from.
class PluginSession
{
public:
    // Finds the bundle (the given one, else the build's, else the installed
    // places) and loads it; false with a message naming the bundle.
    bool load(const std::string& requestedBundle, std::string& error);

    const std::string& bundle() const { return bundlePath; }
    // The LV2 bundle of the same plug-in: beside the VST3 bundle (the build
    // folder), else in the lv2 folder beside its vst3 folder (as installed).
    std::string lv2Bundle() const;
    void* symbol(const char* name) const { return module ? module->symbol(name) : nullptr; }
    Vst3Host::Instance& instance() { return *plugin; }

    // The id of the parameter titled `title`; false with the valid titles.
    bool findParameter(const std::string& title, Steinberg::Vst::ParamID& id, std::string& error) const;
    // The normalised value of `text` for that parameter: an item of a list,
    // or a whole number with the parameter's own unit (and k or kHz for
    // hertz). False with the parameter's items or range; `note` says when a
    // number was brought into the range.
    bool parseValue(Steinberg::Vst::ParamID id, const std::string& text, double& normalized,
                    std::string& note, std::string& error) const;

    void printParameterTable() const;
    // "Lumenfold:  Rate 0.01 Hz,  Waveform sine, ...": the settable
    // parameters and their current values, for a picture's title.
    std::string settingsLine() const;

    // A state file's bytes, refused when they cannot be the plug-in's state
    // (too short, or another kind of file); `note` says when it is longer.
    bool readState(const std::string& path, std::vector<char>& bytes, std::string& note, std::string& error);
    bool loadState(const std::vector<char>& bytes, const std::string& path, std::string& error);
    bool saveState(const std::string& path, std::string& error);
    std::vector<char> currentState();

private:
    std::string describeValues(Steinberg::Vst::ParamID id) const;
    std::vector<std::string> listItems(const Steinberg::Vst::ParameterInfo& info) const;
    bool info(Steinberg::Vst::ParamID id, Steinberg::Vst::ParameterInfo& out) const;

    std::string bundlePath;
    std::unique_ptr<Vst3Host::Module> module;
    std::unique_ptr<Vst3Host::Instance> plugin;
};
