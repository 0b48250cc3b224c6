#include "DemoSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp/Pi.h"

AudioData makeDemoSignal(int sampleRate, double seconds)
{
    // A major chord around A3, each note with eight harmonics falling as 1/k.
    const double notes[] = {110.0, 220.0, 277.18, 329.63, 440.0};
    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels = 2;
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    audio.samples.assign(2, std::vector<float>(frames));
    uint32_t noise = 0x2545F491u;
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        double chord = 0.0;
        for (double f : notes) {
            for (int k = 1; k <= 8 && k * f < sampleRate / 2.0; ++k) {
                chord += std::sin(kTwoPi * k * f * t) / k;
            }
        }
        // Gentle fade in and out so the file starts and ends in silence.
        const double edge = std::min({1.0, t / 0.05, (seconds - t) / 0.05});
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const double white = static_cast<double>(noise) / 4294967296.0 * 2.0 - 1.0;
        const float sample = static_cast<float>(edge * (0.06 * chord + 0.12 * white));
        audio.samples[0][n] = sample;
        audio.samples[1][n] = sample;
    }
    return audio;
}
