#include "DemoSignal.h"

#include <algorithm>
#include <cmath>

#include "dsp/Pi.h"

namespace {

// A major chord around A3; each note with eight harmonics falling as 1/k.
constexpr double kNotes[] = {110.0, 220.0, 277.18, 329.63, 440.0};
constexpr double kFadeSeconds = 0.05;

} // namespace

DemoSignal::DemoSignal(int sampleRate, double seconds)
    : rate(sampleRate), seconds(seconds), total(static_cast<long>(seconds * sampleRate))
{
}

long DemoSignal::read(float* const* channels, long count)
{
    const long n = std::min(count, total - done);
    for (long i = 0; i < n; ++i, ++done) {
        const double t = static_cast<double>(done) / rate;
        double chord = 0.0;
        for (double f : kNotes) {
            for (int k = 1; k <= 8 && k * f < rate / 2.0; ++k) {
                chord += std::sin(kTwoPi * k * f * t) / k;
            }
        }
        // Gentle fade in and out so the file starts and ends in silence.
        const double edge = std::min({1.0, t / kFadeSeconds, (seconds - t) / kFadeSeconds});
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const double white = static_cast<double>(noise) / 4294967296.0 * 2.0 - 1.0;
        const float sample = static_cast<float>(edge * (0.06 * chord + 0.12 * white));
        channels[0][i] = sample;
        channels[1][i] = sample;
    }
    return std::max(0L, n);
}
