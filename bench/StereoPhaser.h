#pragma once

// StereoPhaser: what the peer benchmark and the peer notes drive, Lumenfold
// or a pair of mono peer instances, one block of non-interleaved stereo at a
// time.
class StereoPhaser
{
public:
    virtual ~StereoPhaser() = default;
    virtual void process(const float* inL, const float* inR, float* outL, float* outR, int frames) = 0;
};
