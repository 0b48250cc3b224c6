/*
 * Drives the plug-in through its VST2 entry point. The constructor opens the effect, loads an
 * optional state chunk, sets the rate and block size, and switches processing on. After that,
 * change and process run for each block, and finish switches processing off and reads the state
 * back as a chunk. The active flag records whether processing is on, so the destructor switches it
 * off only when finish has not already done so.
 */
#include "Vst2Renderer.h"

#include <algorithm>

#include <pluginterfaces/fst/fst.h>

namespace {

VstIntPtr hostCallback(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    // The host answers only the version query; every other request from the effect gets 0.
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

VstIntPtr dispatch(AEffect* effect, int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                   float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

} // namespace

Vst2Renderer::Vst2Renderer(void* entry, const std::vector<Steinberg::Vst::ParamID>& indexes, int channels,
                           int sampleRate, int blockFrames, const std::vector<char>& state)
    : ids(indexes), ports(channels, blockFrames)
{

    using Main = AEffect* (*)(audioMasterCallback);
    effect = entry ? reinterpret_cast<Main>(entry)(hostCallback) : nullptr;
    // A null entry, a null effect or a wrong magic each leave effect null, which is what opened()
    // reports.
    if (!effect || effect->magic != kEffectMagic) {
        effect = nullptr;
        failure = "the module's VST2 entry gave no effect";
        return;
    }
    dispatch(effect, effOpen);
    // The chunk travels as its size in value and its bytes in ptr. Any result other than 1 counts
    // as a refusal, and the effect opened just above is closed again.
    if (!state.empty() && dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(state.size()),
                                   const_cast<char*>(state.data())) != 1) {
        dispatch(effect, effClose);
        effect = nullptr;
        failure = "the VST2 entry refused the state";
        return;
    }
    dispatch(effect, effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    dispatch(effect, effSetBlockSize, 0, blockFrames);
    // Switching mains on is what sets active, so the destructor and finish know processing must be
    // switched off.
    dispatch(effect, effMainsChanged, 0, 1);
    active = true;
}

Vst2Renderer::~Vst2Renderer()
{
    if (effect) {
        if (active) {
            dispatch(effect, effMainsChanged, 0, 0);
        }
        dispatch(effect, effClose);
    }
}

void Vst2Renderer::change(const TimedChange& change)
{
    // The VST2 index is the id's position in ids: the third id in the list gets index 2.
    const auto index = std::find(ids.begin(), ids.end(), change.id) - ids.begin();
    effect->setParameter(effect, static_cast<int>(index), static_cast<float>(change.normalized));
}

void Vst2Renderer::process(const float* const* in, float* const* out, int frames)
{
    ports.point(in, out);
    effect->processReplacing(effect, ports.inputs, ports.outputs, frames);
}

std::vector<char> Vst2Renderer::finish()
{
    if (active) {
        dispatch(effect, effMainsChanged, 0, 0);
        active = false;
    }
    void* chunk = nullptr;
    // Processing is already off before this query. The chunk pointer belongs to the effect, so its
    // bytes are copied into the returned vector.
    const VstIntPtr size = dispatch(effect, effGetChunk, 0, 0, &chunk);
    if (!chunk || size <= 0) {
        return {};
    }
    return std::vector<char>(static_cast<const char*>(chunk), static_cast<const char*>(chunk) + size);
}
