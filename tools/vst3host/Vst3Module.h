#pragma once

// A small VST3 host: loads a built module with dlopen exactly as a
// workstation does, and drives one instance only through the binary interface.
#include <string>
#include <vector>

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Vst3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

class Module
{
public:
    explicit Module(const std::string& path);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    bool loaded() const { return handle != nullptr; }
    void* symbol(const char* name) const;
    IPluginFactory* factory() const { return pluginFactory; } // one reference, held by the module
    const std::string& error() const { return loadError; }

private:
    void* handle = nullptr;
    IPluginFactory* pluginFactory = nullptr;
    std::string loadError;
};

// One plug-in instance with the interfaces a host asks for.
class Instance
{
public:
    Instance(const Module& module); // creates the first class of the factory
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    IEditController2* controller2 = nullptr;
    IMidiMapping* midiMapping = nullptr;

    tresult initialize();
    tresult setup(double sampleRate, int32 maxBlock = 8192);
    tresult activate(bool on = true);
    tresult setArrangement(SpeakerArrangement in, SpeakerArrangement out);

    // The parameter ids in publication order.
    std::vector<ParamID> parameterIds() const;
    std::string title(ParamID id) const;
    std::string text(ParamID id, ParamValue normalized) const; // getParamStringByValue as UTF-8
    bool parse(ParamID id, const std::string& text, ParamValue& normalized) const;
    ParamID idOf(const std::string& title) const; // 0xFFFFFFFF when absent

private:
    bool initialized = false;
};

// UTF-16 (String128) to UTF-8, and back.
std::string toUtf8(const TChar* text);
std::u16string toUtf16(const std::string& text);

} // namespace Vst3Host
