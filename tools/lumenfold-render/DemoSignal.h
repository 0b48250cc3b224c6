#pragma once

#include <cstdint>

// A few seconds of a sustained chord with a bed of noise: harmonics and noise
// make a moving notch plain to see and hear. Deterministic; stereo, the same
// on both channels; made as it is read.
class DemoSignal
{
public:
    DemoSignal(int sampleRate, double seconds);

    long frames() const { return total; }
    // Writes up to `count` frames into two channel buffers; 0 at the end.
    long read(float* const* channels, long count);

private:
    int rate;
    double seconds;
    long total;
    long done = 0;
    uint32_t noise = 0x2545F491u;
};
