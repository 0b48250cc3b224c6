#include "Vst2Renderer.h"

#include <algorithm>

#include <pluginterfaces/fst/fst.h>

namespace {

VstIntPtr hostCallback(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

} // namespace

bool renderThroughVst2(void* entry, const AudioData& input, int blockFrames, const std::vector<char>& stateIn,
                       const std::vector<Vst2Change>& changes, AudioData& output, std::vector<char>& stateOut,
                       const std::function<void(long)>& progress, std::string& error)
{
    using Main = AEffect* (*)(audioMasterCallback);
    AEffect* effect = entry ? reinterpret_cast<Main>(entry)(hostCallback) : nullptr;
    if (!effect || effect->magic != kEffectMagic) {
        error = "the module's VST2 entry gave no effect";
        return false;
    }
    auto dispatch = [effect](int opcode, int index, VstIntPtr value, void* ptr, float opt) {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    };
    dispatch(effOpen, 0, 0, nullptr, 0.0f);
    if (!stateIn.empty() && dispatch(effSetChunk, 0, static_cast<VstIntPtr>(stateIn.size()),
                                     const_cast<char*>(stateIn.data()), 0.0f) != 1) {
        dispatch(effClose, 0, 0, nullptr, 0.0f);
        error = "the VST2 entry refused the state";
        return false;
    }
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(input.sampleRate));
    dispatch(effSetBlockSize, 0, blockFrames, nullptr, 0.0f);
    dispatch(effMainsChanged, 0, 1, nullptr, 0.0f);

    // VST2 is always two in, two out; a mono file runs on the left with a
    // silent right, as the mono bus does.
    const long frames = input.frames();
    output.sampleRate = input.sampleRate;
    output.channels = input.channels;
    output.format = input.format;
    output.samples.assign(input.channels, std::vector<float>(static_cast<std::size_t>(frames)));
    std::vector<float> in[2] = {std::vector<float>(blockFrames), std::vector<float>(blockFrames)};
    std::vector<float> out[2] = {std::vector<float>(blockFrames), std::vector<float>(blockFrames)};
    std::size_t next = 0;
    for (long start = 0; start < frames; start += blockFrames) {
        const int length = static_cast<int>(std::min<long>(blockFrames, frames - start));
        for (int c = 0; c < 2; ++c) {
            const auto& source = input.samples[std::min(c, input.channels - 1)];
            for (int i = 0; i < length; ++i) {
                in[c][i] = c < input.channels ? source[static_cast<std::size_t>(start + i)] : 0.0f;
            }
        }
        for (; next < changes.size() && changes[next].frame < start + length; ++next) {
            effect->setParameter(effect, changes[next].index, changes[next].normalized);
        }
        float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        effect->processReplacing(effect, inputs, outputs, length);
        for (int c = 0; c < input.channels; ++c) {
            std::copy_n(out[c].begin(), length, output.samples[c].begin() + start);
        }
        progress(start + length);
    }
    dispatch(effMainsChanged, 0, 0, nullptr, 0.0f);
    void* chunk = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &chunk, 0.0f);
    if (chunk && size > 0) {
        stateOut.assign(static_cast<const char*>(chunk), static_cast<const char*>(chunk) + size);
    }
    dispatch(effClose, 0, 0, nullptr, 0.0f);
    return true;
}
