/*
 * Runs the plug-in block by block through its VST3 processor. Changes queue into a
 * ParameterChanges list that the next process call consumes. applyChangesNow pushes a whole set of
 * changes through a zero-sample block, outside the streaming loop.
 */
#include "Vst3Renderer.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

// The buses point at the stream's buffers block by block, so they own none.
Vst3Renderer::Vst3Renderer(Vst3Host::Instance& plugin, int channels)
    : plugin(plugin), buffers(channels, 0), changes(std::make_unique<Vst3Host::ParameterChanges>())
{
}

void Vst3Renderer::change(const TimedChange& change)
{
    // Each change sits at sample offset 0 of the next block, and the controller is told as well so
    // its values match the processor's.
    changes->add(change.id, change.normalized, 0);
    plugin.controller->setParamNormalized(change.id, change.normalized);
}

void Vst3Renderer::process(const float* const* in, float* const* out, int frames)
{
    // The stream's buffers, not copies: a processor only reads its inputs.
    for (std::size_t c = 0; c < buffers.outPointers.size(); ++c) {
        buffers.inPointers[c] = const_cast<float*>(in[c]);
        buffers.outPointers[c] = out[c];
    }
    ProcessData data{};
    buffers.attach(data, frames);
    data.processMode = kOffline;
    data.inputParameterChanges = changes.get();
    plugin.processor->process(data);
    // Cleared after every call, so each change reaches exactly one block.
    changes->clear();
}

void applyChangesNow(Vst3Host::Instance& plugin, const std::vector<TimedChange>& changes)
{
    // A fresh list, separate from any renderer's queue, holding every change at offset 0.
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
