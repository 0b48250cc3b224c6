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
    void* symbol(const char* name) const { return module ? module->symbol(name) : nullptr; }
    Vst3Host::Instance& instance() { return *plugin; }

    // The id of the parameter titled `title`; false with the valid titles.
    bool findParameter(const std::string& title, Steinberg::Vst::ParamID& id, std::string& error) const;
    // The normalised value of `text` for that parameter, as the plug-in parses
    // it; false with the parameter's items or range.
    bool parseValue(Steinberg::Vst::ParamID id, const std::string& text, double& normalized,
                    std::string& error) const;

    void printParameterTable() const;

    bool loadState(const std::string& path, std::string& error);
    bool saveState(const std::string& path, std::string& error);

private:
    std::string describeValues(Steinberg::Vst::ParamID id) const;
    std::vector<std::string> listItems(const Steinberg::Vst::ParameterInfo& info) const;
    bool info(Steinberg::Vst::ParamID id, Steinberg::Vst::ParameterInfo& out) const;

    std::string bundlePath;
    std::unique_ptr<Vst3Host::Module> module;
    std::unique_ptr<Vst3Host::Instance> plugin;
};
