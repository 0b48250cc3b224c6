#pragma once

#include <functional>
#include <vector>

#include "AudioSource.h"
#include "Progress.h"
#include "pluginterfaces/vst/vsttypes.h"

// A parameter change at a frame of the whole run.
struct TimedChange
{
    long frame;
    Steinberg::Vst::ParamID id;
    double normalized;
};

// The plug-in as the render loop drives it, through its VST3, VST2 or LV2
// interface.
class BlockRenderer
{
public:
    virtual ~BlockRenderer() = default;
    // Takes effect at the start of the next block.
    virtual void change(const TimedChange& change) = 0;
    // One block from `in` to `out`, one buffer per channel of the source
    // each, wherever the stream keeps them, no longer than the block size
    // the renderer was made for.
    virtual void process(const float* const* in, float* const* out, int frames) = 0;
};

// Runs the source block by block through the renderer and hands the output to
// `deliver` (false stops the run). A change takes effect at its own frame: a
// block is split there, whatever the block size. A long run (or a pipe) is
// read ahead and delivered behind by a worker thread, in large pieces, while
// this thread processes; `deliver` then runs on the worker. Returns the
// frames rendered, or -1 when `deliver` failed.
long renderStream(AudioSource& source, BlockRenderer& renderer, const std::vector<TimedChange>& changes,
                  int blockFrames, Progress& progress,
                  const std::function<bool(const float* const* channels, long frames)>& deliver);
