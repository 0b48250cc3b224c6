// Processor: the audio thread's block processing. Nothing here allocates,
// locks or throws.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Processor.h"
#include "ProcessorIds.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

namespace {

// Sub-block length in instrument mode. Events are delivered only between sub-blocks, so an event
// can take effect up to 31 frames early. The silent input arrays are sized by this constant, so no
// sub-block can read past them.
constexpr int32 kSubBlockFrames = 32;
// Input of an instrument's buffer processing: silence, never written.
float silentLeft[kSubBlockFrames] = {};
float silentRight[kSubBlockFrames] = {};

// Copies channels first..count-1 from input to output; in place is safe.
void passThrough(float* const* inputs, float* const* outputs, int32 first, int32 count, int32 frames)
{
    // Starting at `first` lets a caller skip the channels it has already rendered. A null buffer
    // on either side leaves that channel as the host gave it.
    for (int32 c = first; c < count; ++c) {
        if (inputs[c] && outputs[c]) {
            // memmove allows the two ranges to overlap, which is what lets the input and output be
            // the same buffer.
            std::memmove(outputs[c], inputs[c], frames * sizeof(float));
        }
    }
}

} // namespace

// Returns kResultOk in every case. With no effect, the buffers are left as the host delivered
// them. Each block applies any pending restore, then renders, and applying this block's parameter
// changes is part of rendering. Only after that are the boundary values published.
tresult PLUGIN_API Processor::process(ProcessData& data)
{
    if (!effect) {
        return kResultOk;
    }
    // A restored state first, then this block's own changes on top of it.
    if (const HeldState* restored = handoff.takeRestore()) {
        applyRestore(*restored);
    }
    // The effect's mode is read anew on every block, so one processor can serve either role.
    if (effect->instrumentMode) {
        processInstrumentMode(data);
    } else {
        processEffectMode(data);
    }
    // This runs even when the mode routine returned early for lack of buffers or samples. The
    // snapshot therefore still takes in the parameter changes of a flush.
    publishBoundary();
    return kResultOk;
}

// Routes each queue by its parameter id. Ids below the control count are controls, followed by the
// button range, the MIDI range and bypass. An id in none of these is ignored.
void Processor::applyParameterChanges(IParameterChanges* changes)
{
    if (!changes) {
        return;
    }
    const int32 queueCount = changes->getParameterCount();
    for (int32 q = 0; q < queueCount; ++q) {
        IParamValueQueue* queue = changes->getParameterData(q);
        if (!queue) {
            continue;
        }
        // Only the last point of a block counts; it holds for the whole block.
        int32 offset;
        ParamValue value;
        const int32 points = queue->getPointCount();
        // Example: points at offsets 0, 100 and 200 apply only the value at 200, and it takes
        // effect from the block's start. A queue with no points, or whose last point can't be
        // read, is skipped.
        if (points <= 0 || queue->getPoint(points - 1, offset, value) != kResultTrue) {
            continue;
        }
        // Not a value any parameter can take; the previous one stays.
        if (!std::isfinite(value)) {
            continue;
        }
        const ParamID id = queue->getParameterId();
        // A control's id is its index. The other ranges are matched only for ids at or beyond the
        // control count.
        if (id < static_cast<ParamID>(effect->controls.count())) {
            effect->setControlNormalized(static_cast<int>(id), static_cast<float>(value));
        } else if (id >= kFirstButtonId && id <= kLastButtonId) {
            // The button id is mapped by its distance from kFirstButtonId, so kFirstButtonId + 3
            // fires kFirstButtonControlId + 3. The queue's value is not passed on.
            effect->controlChanged(CPlugIn::kFirstButtonControlId + static_cast<int>(id - kFirstButtonId));
        } else if (id >= kPitchBendId && id <= kAllNotesOffId) {
            applyMidiParameter(id, value);
        } else if (id == kBypassId) {
            // Any nonzero normalized value turns bypass on, 0.5 included.
            bypass = value != 0.0;
        }
    }
}

void Processor::processEffectMode(ProcessData& data)
{
    // Changes are applied before the sample count is checked, so a zero-sample flush still updates
    // the controls.
    applyParameterChanges(data.inputParameterChanges);
    if (data.numSamples <= 0) {
        return;
    }
    // A host may send no buffers at all (a parameter flush): nothing to render.
    if (data.numInputs < 1 || data.numOutputs < 1 || !data.inputs || !data.outputs) {
        return;
    }
    AudioBusBuffers& in = data.inputs[0];
    AudioBusBuffers& out = data.outputs[0];
    // If getBusArrangement fails, the arrangement stays 0 and its channel count makes the check
    // below return.
    SpeakerArrangement arrangement = 0;
    getBusArrangement(kOutput, 0, arrangement);
    // Example: a stereo output arrangement with 6-channel input and output buffers gives 2.
    const int32 channels =
        std::min({SpeakerArr::getChannelCount(arrangement), in.numChannels, out.numChannels});
    // Only the first two channel pointers are checked here. Channels beyond them go through
    // passThrough, which skips null buffers.
    if (channels < 1 || !in.channelBuffers32 || !out.channelBuffers32 || !in.channelBuffers32[0] ||
        !out.channelBuffers32[0] ||
        (channels >= 2 && (!in.channelBuffers32[1] || !out.channelBuffers32[1]))) {
        return;
    }
    const int32 frames = data.numSamples;
    float** inputs = in.channelBuffers32;
    float** outputs = out.channelBuffers32;

    // While bypassed, input is copied to output and every meter is reported as 0.
    if (bypass) {
        passThrough(inputs, outputs, 0, channels, frames);
        reportMeters(data.outputParameterChanges, true);
        return;
    }
    // A block-processing effect renders the whole host block in one call, with the full channel
    // count.
    if (effect->blockProcessing) {
        effect->processBuffers(inputs, outputs, static_cast<unsigned>(channels),
                               static_cast<unsigned>(frames));
        reportMeters(data.outputParameterChanges, false);
        return;
    }

    // processFrame always receives two-sample arrays, whatever the channel count.
    float inputFrame[2] = {0.0f, 0.0f};
    float outputFrame[2] = {0.0f, 0.0f};
    if (channels == 2) {
        // Held in registers across the calls, which could otherwise change them.
        CPlugIn& frameEffect = *effect;
        const float* left = inputs[0];
        const float* right = inputs[1];
        float* leftOut = outputs[0];
        float* rightOut = outputs[1];
        for (int32 i = 0; i < frames; ++i) {
            inputFrame[0] = left[i];
            inputFrame[1] = right[i];
            frameEffect.processFrame(inputFrame, outputFrame, 2, 2);
            leftOut[i] = outputFrame[0];
            rightOut[i] = outputFrame[1];
        }
    } else {
        // Used for one channel or more than two. Only channel 0 passes through the effect, but it
        // is told the real channel count.
        const auto n = static_cast<unsigned>(channels);
        for (int32 i = 0; i < frames; ++i) {
            inputFrame[0] = inputs[0][i];
            effect->processFrame(inputFrame, outputFrame, n, n);
            outputs[0][i] = outputFrame[0];
        }
        // The frame holds two samples: beyond channel 0 a surround bus
        // carries its input unchanged rather than whatever the host's
        // buffers held.
        passThrough(inputs, outputs, 1, channels, frames);
    }
    reportMeters(data.outputParameterChanges, false);
}

void Processor::processInstrumentMode(ProcessData& data)
{
    applyParameterChanges(data.inputParameterChanges);
    // Instrument mode needs no input bus, only an output bus with at least two channels.
    if (data.numSamples <= 0 || data.numOutputs < 1 || !data.outputs) {
        return;
    }
    AudioBusBuffers& out = data.outputs[0];
    if (out.numChannels < 2 || !out.channelBuffers32 || !out.channelBuffers32[0] ||
        !out.channelBuffers32[1]) {
        return;
    }
    const int32 frames = data.numSamples;
    float* left = out.channelBuffers32[0];
    float* right = out.channelBuffers32[1];
    // Both channels start from silence before the effect renders into them.
    std::memset(left, 0, frames * sizeof(float));
    std::memset(right, 0, frames * sizeof(float));

    IEventList* events = data.inputEvents;
    const int32 eventCount = events ? events->getEventCount() : 0;
    int32 nextEvent = 0;
    Event pending{};
    // Events are read one ahead. `pending` is the next undelivered event, and pendingOffset is its
    // offset from the current sub-block's start.
    bool hasPending = eventCount > 0 && events->getEvent(nextEvent++, pending) == kResultTrue;
    int32 pendingOffset = hasPending ? pending.sampleOffset : 0;

    for (int32 done = 0; done < frames;) {
        const int32 length = std::min(kSubBlockFrames, frames - done);
        // An event is delivered before the sub-block holding its offset; an
        // offset equal to the sub-block's end still counts to it.
        while (hasPending && pendingOffset <= length) {
            dispatchEvent(pending);
            hasPending = nextEvent < eventCount && events->getEvent(nextEvent++, pending) == kResultTrue;
            // A newly read event's offset is taken relative to the current sub-block's start,
            // `done`.
            pendingOffset = hasPending ? pending.sampleOffset - done : 0;
        }
        if (hasPending) {
            // Rebases the waiting event's offset onto the next sub-block's start.
            pendingOffset -= length;
        }

        if (effect->blockProcessing) {
            // The effect gets zeros as its input. At most kSubBlockFrames frames are read, the
            // size of the silent arrays.
            float* silent[2] = {silentLeft, silentRight};
            float* outputs[2] = {left + done, right + done};
            effect->processBuffers(silent, outputs, 2, static_cast<unsigned>(length));
        } else {
            const float inputFrame[2] = {0.0f, 0.0f};
            for (int32 i = done; i < done + length; ++i) {
                float outputFrame[2] = {0.0f, 0.0f};
                effect->processFrame(inputFrame, outputFrame, 2, 2);
                left[i] = outputFrame[0];
                right[i] = outputFrame[1];
            }
        }
        done += length;
    }
    reportMeters(data.outputParameterChanges, false);
}

void Processor::reportMeters(IParameterChanges* outputChanges, bool bypassed)
{
    if (!outputChanges || meterIds.empty()) {
        return;
    }
    for (uint32_t id : meterIds) {
        // The queue is requested before the checks. A meter id whose control or meter variable is
        // missing therefore still gets a queue, but with no point.
        const CControlDesc* control = effect->controls.get(static_cast<int>(id));
        int32 queueIndex = 0;
        IParamValueQueue* queue = outputChanges->addParameterData(id, queueIndex);
        if (queue && control && control->meterVariable) {
            int32 pointIndex = 0;
            // One point per meter, at offset 0. It holds the meter variable's current value, or 0
            // when bypassed.
            queue->addPoint(0, bypassed ? 0.0 : static_cast<ParamValue>(*control->meterVariable), pointIndex);
        }
    }
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
