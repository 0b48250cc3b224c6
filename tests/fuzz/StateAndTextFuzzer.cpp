// Feeds arbitrary bytes to the built Lumenfold module, loaded with dlopen as a
// host loads it: as a saved component state (the component's setState, then
// the controller's setComponentState), and what the state does not consume as
// UTF-16 text typed into every parameter. Audio rendered after a restore must
// stay finite; any violated expectation aborts, so libFuzzer keeps the input.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "HostProcessData.h"
#include "ModuleHost.h"
#include "public.sdk/source/common/memorystream.h"

using namespace TestHost;

namespace {

constexpr int32 kFrames = 64;
constexpr double kSampleRate = 48000.0;
// Longer than a String128, so the module's bound on host text is exercised.
constexpr std::size_t kMaxTextChars = 200;

std::unique_ptr<Module> module;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "StateAndTextFuzzer: %s\n", what);
    std::abort();
}

[[noreturn]] void fail(const char* what, ParamID id)
{
    std::fprintf(stderr, "StateAndTextFuzzer: parameter %u: %s\n", static_cast<unsigned>(id), what);
    std::abort();
}

std::vector<TChar> textFrom(const uint8_t* data, std::size_t size)
{
    std::vector<TChar> text;
    for (std::size_t i = 0; i + 1 < size && text.size() < kMaxTextChars; i += 2) {
        text.push_back(static_cast<TChar>(data[i] | (data[i + 1] << 8)));
    }
    text.push_back(0);
    return text;
}

void renderFinite(Instance& instance, const char* when)
{
    AudioBuffers buffers(2, kFrames);
    for (int32 i = 0; i < kFrames; ++i) {
        buffers.in[0][static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(i));
        buffers.in[1][static_cast<std::size_t>(i)] = 0.5f - static_cast<float>(i % 8) / 8.0f;
    }
    ProcessData data{};
    buffers.attach(data, kFrames);
    instance.processor->process(data);
    for (const auto& channel : buffers.out) {
        for (float sample : channel) {
            if (!std::isfinite(sample)) {
                fail(when);
            }
        }
    }
}

std::vector<char> savedState(Instance& instance)
{
    MemoryStream saved;
    if (instance.component->getState(&saved) != kResultOk) {
        fail("getState failed after an accepted setState");
    }
    return std::vector<char>(saved.getData(), saved.getData() + saved.getSize());
}

// Whatever the component made of an accepted state, what it saves from that
// is accepted again and saved unchanged.
void checkSavedStateRoundTrips(Instance& instance)
{
    std::vector<char> first = savedState(instance);
    MemoryStream again(first.data(), static_cast<TSize>(first.size()));
    if (instance.component->setState(&again) != kResultOk) {
        fail("the component refuses a state it saved itself");
    }
    if (savedState(instance) != first) {
        fail("a saved state does not read back as it was saved");
    }
}

void parseText(Instance& instance, const std::vector<TChar>& text)
{
    for (ParamID id : instance.parameterIds()) {
        std::vector<TChar> copy = text; // a fresh copy each time: the interface takes the text as writable
        ParamValue value = -1.0;
        if (instance.controller->getParamValueByString(id, copy.data(), value) == kResultOk) {
            if (!(value >= 0.0 && value <= 1.0)) {
                fail("text parsed to a value outside 0..1", id);
            }
            String128 shown{};
            if (instance.controller->getParamStringByValue(id, value, shown) != kResultOk) {
                fail("a parsed value cannot be shown", id);
            }
            if (std::find(shown, shown + 128, 0) == shown + 128) {
                fail("shown text is not terminated within 128 characters", id);
            }
        }
    }
}

void checkParameters(Instance& instance)
{
    for (ParamID id : instance.parameterIds()) {
        const ParamValue value = instance.controller->getParamNormalized(id);
        if (!(value >= 0.0 && value <= 1.0)) {
            fail("setComponentState left a parameter outside 0..1", id);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    module = std::make_unique<Module>(lumenfoldModulePath());
    if (!module->loaded() || !module->factory()) {
        std::fprintf(stderr, "StateAndTextFuzzer: cannot load %s: %s\n", lumenfoldModulePath().c_str(),
                     module->error().c_str());
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Instance instance(*module);
    if (!instance.component || !instance.processor || !instance.controller) {
        fail("no instance");
    }
    if (instance.initialize() != kResultOk || instance.setup(kSampleRate, kFrames) != kResultOk ||
        instance.activate(true) != kResultOk) {
        fail("set-up refused");
    }

    std::vector<uint8_t> bytes(data, data + size);
    MemoryStream state(bytes.data(), static_cast<TSize>(bytes.size()));
    const tresult restored = instance.component->setState(&state);
    int64 consumed = 0;
    state.tell(&consumed);
    if (restored == kResultOk) {
        checkSavedStateRoundTrips(instance);
    }
    renderFinite(instance, "non-finite output after setState");
    instance.activate(false);
    instance.activate(true);
    renderFinite(instance, "non-finite output after setState and reactivation");

    MemoryStream controllerState(bytes.data(), static_cast<TSize>(bytes.size()));
    instance.controller->setComponentState(&controllerState);
    checkParameters(instance);

    const std::size_t textStart = std::min(static_cast<std::size_t>(consumed), size);
    parseText(instance, textFrom(data + textStart, size - textStart));
    return 0;
}
