#pragma once

#include <functional>
#include <vector>

#include "AudioFile.h"
#include "Vst3Module.h"

// A parameter change at a frame of the whole run.
struct TimedChange
{
    long frame;
    Steinberg::Vst::ParamID id;
    double normalized;
};

// Runs `input` through the plug-in in blocks of `blockFrames`, sending each
// change in the block it falls in at its offset. `progress` gets the frames
// done so far after every block.
AudioData renderThrough(Vst3Host::Instance& plugin, const AudioData& input, int blockFrames,
                        const std::vector<TimedChange>& changes, const std::function<void(long)>& progress);

// Sends changes at once through a block without samples, as hosts do to set
// parameters before playing.
void applyChangesNow(Vst3Host::Instance& plugin, const std::vector<TimedChange>& changes);
