#pragma once

// A small VST2 host for tests: loads a built module with dlopen, asks its
// VSTPluginMain for an effect with a host callback of its own, and drives
// that effect only through the dispatcher and the effect record.
//
// The VST2 headers carry #warning lines and deprecate opcodes of unknown
// origin: files that include this one build with -Wno-cpp
// -Wno-deprecated-declarations.
#include <pluginterfaces/fst/fst.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Vst2Host {

// The VST2 copy of the phaser module, found through a path the build passes in.
std::string lumenfoldModulePath();

class Module
{
public:
    explicit Module(const std::string& path);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    bool loaded() const { return handle != nullptr; }
    const std::string& error() const { return loadError; }
    void* symbol(const char* name) const;

    using MainFunction = AEffect* (*)(audioMasterCallback);
    MainFunction main() const { return entry; }

private:
    void* handle = nullptr;
    MainFunction entry = nullptr;
    std::string loadError;
};

struct AutomateCall
{
    int index;
    float value;
};

struct MidiMessage
{
    unsigned char status;
    unsigned char data1;
    unsigned char data2;
    int deltaFrames;
};

// One effect from VSTPluginMain and the host it talks to. The host answers
// audioMasterVersion with `hostVersion` and records every opcode it is sent
// and every audioMasterAutomate. Closed with effClose when destroyed.
class Effect
{
public:
    explicit Effect(const Module& module, VstIntPtr hostVersion = kVstVersion);
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    AEffect* record() const { return effect; }

    VstIntPtr dispatch(int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    void setParameter(int index, float value);
    float getParameter(int index) const;
    void processReplacing(float** inputs, float** outputs, int frames);
    void process(float** inputs, float** outputs, int frames);

    // effOpen, effSetSampleRate, effSetBlockSize and effMainsChanged(1).
    void start(float sampleRate, int blockSize);
    // A string opcode's answer, read from a buffer of `capacity` bytes that
    // is filled with '#' beforehand.
    std::string text(int opcode, int index = 0, std::size_t capacity = 256);
    std::vector<uint8_t> chunk();
    VstIntPtr setChunk(std::vector<uint8_t> bytes);
    VstIntPtr sendMidi(const std::vector<MidiMessage>& messages);
    void close();

    std::vector<int> hostOpcodes() const;
    std::vector<AutomateCall> automations() const;

private:
    static VstIntPtr callback(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr answer(int opcode, int index, float opt);

    AEffect* effect = nullptr;
    VstIntPtr version;
    mutable std::mutex mutex;
    std::vector<int> opcodes;
    std::vector<AutomateCall> automated;
};

} // namespace Vst2Host
