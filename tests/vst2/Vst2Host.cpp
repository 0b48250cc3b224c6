/*
 * Implements the test host declared beside it. Module opens a built plug-in with dlopen and looks
 * up VSTPluginMain. Effect calls that entry with its own static callback, keeps the record it
 * returns and drives it through the dispatcher and the record's function pointers. The plug-in's
 * callbacks are routed back to their Effect through a registry keyed by record, or through a
 * thread-local pointer while the entry is still running. Each Effect logs, under its own mutex,
 * the opcodes it is sent and the automation calls it receives, for tests to read back.
 */
#include "Vst2Host.h"

#include <dlfcn.h>

#include <map>

namespace Vst2Host {

namespace {

// The callback carries no context of its own: the host finds its effect by
// the record, and during VSTPluginMain (no record yet) by the thread opening it.
std::mutex registryMutex;
// Holds one entry per Effect whose entry call gave a record. The constructor inserts it and
// close() erases it, both under registryMutex.
std::map<AEffect*, Effect*> registry;
// Thread-local, so threads opening effects at the same time each route the entry's callbacks to
// their own Effect.
thread_local Effect* opening = nullptr;

} // namespace

std::string lumenfoldModulePath() { return LUMENFOLD_VST2_MODULE_PATH; }

Module::Module(const std::string& path)
{
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here and leaves dlerror's
    // message in loadError rather than failing at first call.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loadError = dlerror();
        return;
    }
    // A module without the entry stays open: loaded() is true but main() is null, and an Effect
    // built on it keeps a null record.
    entry = reinterpret_cast<MainFunction>(symbol("VSTPluginMain"));
    if (!entry) {
        loadError = "no VSTPluginMain in " + path;
    }
}

Module::~Module()
{
    if (handle) {
        dlclose(handle);
    }
}

void* Module::symbol(const char* name) const { return handle ? dlsym(handle, name) : nullptr; }

Effect::Effect(const Module& module, VstIntPtr hostVersion) : version(hostVersion)
{
    if (!module.main()) {
        return;
    }
    // Set before the entry runs, because callbacks made from inside it carry a record that is not
    // in the registry yet.
    opening = this;
    AEffect* made = module.main()(&Effect::callback);
    opening = nullptr;
    // A null result is not registered and leaves record() null.
    if (made) {
        std::lock_guard<std::mutex> lock(registryMutex);
        registry[made] = this;
    }
    effect = made;
}

Effect::~Effect() { close(); }

void Effect::close()
{
    if (!effect) {
        return;
    }
    // effClose is sent while the record is still registered, so callbacks the plug-in makes during
    // it still reach answer().
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    std::lock_guard<std::mutex> lock(registryMutex);
    registry.erase(effect);
    effect = nullptr;
}

VstIntPtr Effect::callback(AEffect* effect, int opcode, int index, VstIntPtr, void*, float opt)
{
    Effect* owner = nullptr;
    if (effect) {
        std::lock_guard<std::mutex> lock(registryMutex);
        auto found = registry.find(effect);
        owner = found != registry.end() ? found->second : nullptr;
    }
    if (!owner) {
        // A record not found in the registry falls back to the effect this thread is opening.
        owner = opening;
    }
    if (!owner) {
        // With no owner at all, only the version query gets a nonzero answer.
        return opcode == audioMasterVersion ? kVstVersion : 0;
    }
    return owner->answer(opcode, index, opt);
}

VstIntPtr Effect::answer(int opcode, int index, float opt)
{
    // Callbacks may come from other threads than the test's, so both logs change only under this
    // lock. Every opcode is logged, the version query included.
    std::lock_guard<std::mutex> lock(mutex);
    opcodes.push_back(opcode);
    if (opcode == audioMasterVersion) {
        return version;
    }
    if (opcode == audioMasterAutomate) {
        automated.push_back({index, opt});
    }
    return 0;
}

VstIntPtr Effect::dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void Effect::setParameter(int index, float value) { effect->setParameter(effect, index, value); }

float Effect::getParameter(int index) const { return effect->getParameter(effect, index); }

void Effect::processReplacing(float** inputs, float** outputs, int frames)
{
    effect->processReplacing(effect, inputs, outputs, frames);
}

void Effect::process(float** inputs, float** outputs, int frames)
{
    effect->process(effect, inputs, outputs, frames);
}

void Effect::start(float sampleRate, int blockSize)
{
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
    dispatch(effMainsChanged, 0, 1);
}

std::string Effect::text(int opcode, int index, std::size_t capacity)
{
    // With the default capacity of 256, the buffer holds 255 '#' and a terminator, so a plug-in
    // that writes nothing yields 255 '#' characters.
    std::vector<char> buffer(capacity, '#');
    buffer.back() = '\0';
    dispatch(opcode, index, 0, buffer.data());
    return buffer.data();
}

std::vector<uint8_t> Effect::chunk()
{
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    // A null pointer or a size of zero or less yields an empty vector; otherwise size bytes are
    // copied out of the plug-in's buffer.
    if (!data || size <= 0) {
        return {};
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr Effect::setChunk(std::vector<uint8_t> bytes)
{
    // The length goes in value and the buffer in ptr; bytes lives until the dispatcher returns.
    return dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
}

VstIntPtr Effect::sendMidi(const std::vector<MidiMessage>& messages)
{
    // Each list entry points into this vector, so it must stay alive until effProcessEvents
    // returns.
    std::vector<VstMidiEvent> events(messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        VstMidiEvent& event = events[i];
        event = VstMidiEvent{};
        event.type = kVstMidiType;
        event.byteSize = sizeof(VstMidiEvent);
        event.deltaFrames = messages[i].deltaFrames;
        event.midiData[0] = messages[i].status;
        event.midiData[1] = messages[i].data1;
        event.midiData[2] = messages[i].data2;
    }
    // VstEvents ends in an open array of event pointers; pointer-sized words
    // keep the list aligned.
    const std::size_t words = sizeof(VstEvents) / sizeof(VstIntPtr) + messages.size() + 1;
    // Zero-filled, so header fields not set below stay zero.
    std::vector<VstIntPtr> storage(words, 0);
    auto* list = reinterpret_cast<VstEvents*>(storage.data());
    list->numEvents = static_cast<int>(messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        list->events[i] = reinterpret_cast<VstEvent*>(&events[i]);
    }
    return dispatch(effProcessEvents, 0, 0, list);
}

std::vector<int> Effect::hostOpcodes() const
{
    // Returns a copy taken under the lock, so a later callback cannot change what the caller
    // holds.
    std::lock_guard<std::mutex> lock(mutex);
    return opcodes;
}

std::vector<AutomateCall> Effect::automations() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return automated;
}

} // namespace Vst2Host
