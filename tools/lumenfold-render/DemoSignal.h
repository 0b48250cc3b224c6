#pragma once

#include <vector>

// A few seconds of a sustained chord with a bed of noise: harmonics and noise
// make a moving notch plain to see and hear. Deterministic, whatever the
// pieces it is read in; stereo, the same on both channels.
class DemoSignal
{
public:
    DemoSignal(int sampleRate, double seconds);

    long frames() const { return total; }
    // Writes up to `count` frames into two channel buffers; 0 at the end.
    long read(float* const* channels, long count);

private:
    void makeChord();
    double edge(long frame) const;

    int rate;
    double seconds;
    long total;
    long fadeInEnd;
    long fadeOutStart;
    long done = 0;
    // The chord repeats exactly: one period of it, read round and round.
    std::vector<float> chord;
    long at = 0;
};
