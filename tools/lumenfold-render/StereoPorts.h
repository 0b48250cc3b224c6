#pragma once

#include <vector>

// A VST2 or LV2 instance is two in, two out: a stereo source's buffers as
// they are, or a mono source on the left beside a silent right input whose
// output nobody hears. The plug-in only reads its inputs.
class StereoPorts
{
public:
    StereoPorts(int channels, int blockFrames)
        : mono(channels == 1), silence(mono ? blockFrames : 0), unheard(mono ? blockFrames : 0)
    {
    }

    // Points both pairs at one block's buffers, one per channel of the source.
    void point(const float* const* in, float* const* out)
    {
        inputs[0] = const_cast<float*>(in[0]);
        outputs[0] = out[0];
        inputs[1] = mono ? silence.data() : const_cast<float*>(in[1]);
        outputs[1] = mono ? unheard.data() : out[1];
    }

    float* inputs[2] = {};
    float* outputs[2] = {};

private:
    bool mono;
    std::vector<float> silence;
    std::vector<float> unheard;
};
