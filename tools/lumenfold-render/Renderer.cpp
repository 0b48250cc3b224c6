#include "Renderer.h"

#include <algorithm>
#include <memory>

#include "Vst3ProcessData.h"
#include "pluginterfaces/vst/vstspeaker.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

void applyChangesNow(Vst3Host::Instance& plugin, const std::vector<TimedChange>& changes)
{
    auto parameterChanges = std::make_unique<Vst3Host::ParameterChanges>();
    for (const TimedChange& change : changes) {
        parameterChanges->add(change.id, change.normalized, 0);
        plugin.controller->setParamNormalized(change.id, change.normalized);
    }
    ProcessData data{};
    data.processMode = kOffline;
    data.symbolicSampleSize = kSample32;
    data.numSamples = 0;
    data.inputParameterChanges = parameterChanges.get();
    plugin.processor->process(data);
}

AudioData renderThrough(Vst3Host::Instance& plugin, const AudioData& input, int blockFrames,
                        const std::vector<TimedChange>& changes, const std::function<void(long)>& progress)
{
    const int channels = input.channels;
    const long frames = input.frames();
    AudioData output;
    output.sampleRate = input.sampleRate;
    output.channels = channels;
    output.format = input.format;
    output.samples.assign(channels, std::vector<float>(static_cast<std::size_t>(frames)));

    Vst3Host::AudioBuffers buffers(channels, blockFrames);
    auto parameterChanges = std::make_unique<Vst3Host::ParameterChanges>();
    std::size_t next = 0;
    for (long start = 0; start < frames; start += blockFrames) {
        const int length = static_cast<int>(std::min<long>(blockFrames, frames - start));
        for (int c = 0; c < channels; ++c) {
            std::copy_n(input.samples[c].begin() + start, length, buffers.in[c].begin());
        }
        parameterChanges->clear();
        for (; next < changes.size() && changes[next].frame < start + length; ++next) {
            const int offset = static_cast<int>(std::max<long>(0, changes[next].frame - start));
            parameterChanges->add(changes[next].id, changes[next].normalized, offset);
            plugin.controller->setParamNormalized(changes[next].id, changes[next].normalized);
        }
        ProcessData data{};
        buffers.attach(data, length);
        data.processMode = kOffline;
        data.inputParameterChanges = parameterChanges.get();
        plugin.processor->process(data);
        for (int c = 0; c < channels; ++c) {
            std::copy_n(buffers.out[c].begin(), length, output.samples[c].begin() + start);
        }
        progress(start + length);
    }
    return output;
}
