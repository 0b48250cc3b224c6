#pragma once

#include <string>
#include <vector>

#include "Renderer.h"
#include "StereoPorts.h"

// The VST2 effect record, as fst names it.
struct _fstEffect;

// The plug-in through the module's VST2 entry, as a VST2 host plays it:
// parameters by index in normalised values (as floats), chunks for the state.
// VST2 is two in, two out: a mono source plays on the left with a silent right.
class Vst2Renderer : public BlockRenderer
{
public:
    // `entry` is the module's VSTPluginMain; `indexes` maps parameter ids to
    // VST2 indexes. Check opened() and error() afterwards.
    Vst2Renderer(void* entry, const std::vector<Steinberg::Vst::ParamID>& indexes, int channels,
                 int sampleRate, int blockFrames, const std::vector<char>& state);
    ~Vst2Renderer() override;

    bool opened() const { return effect != nullptr; }
    const std::string& error() const { return failure; }

    void change(const TimedChange& change) override;
    void process(const float* const* in, float* const* out, int frames) override;

    // Switches processing off and returns the state as a chunk.
    std::vector<char> finish();

private:
    _fstEffect* effect = nullptr;
    std::vector<Steinberg::Vst::ParamID> ids;
    StereoPorts ports;
    bool active = false;
    std::string failure;
};
