#include "DemoSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "dsp/Pi.h"

namespace {

// A major chord on A in just intonation, as multiples of 55 Hz: 110, 220,
// 275, 330 and 440 Hz, each note with eight harmonics falling as 1/k. Every
// partial is then a whole multiple of 55 Hz, so the chord repeats exactly
// every rate / gcd(rate, 55) samples: a fifth of a second at 48 kHz, at most
// a second at any rate.
constexpr int kBaseHertz = 55;
constexpr int kNotes[] = {2, 4, 5, 6, 8};
constexpr int kHarmonics = 8;
constexpr float kChordGain = 0.06f;
constexpr float kNoiseGain = 0.12f;
constexpr double kFadeSeconds = 0.05;

struct Partial
{
    int multiple; // of 55 Hz
    double amplitude;
    double turnCos; // one sample's turn
    double turnSin;
    double re; // where it has turned to
    double im;
};

// White noise in [-1, 1) from the frame's number alone (MurmurHash3's
// finalizer), so any piece of the demo is made without the ones before it.
inline float whiteAt(uint32_t frame)
{
    uint32_t h = frame + 0x2545F491u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return static_cast<float>(static_cast<int32_t>(h >> 8)) * (2.0f / 16777216.0f) - 1.0f;
}

} // namespace

DemoSignal::DemoSignal(int sampleRate, double seconds)
    : rate(sampleRate), seconds(seconds), total(static_cast<long>(seconds * sampleRate)),
      fadeInEnd(static_cast<long>(std::ceil(kFadeSeconds * sampleRate))),
      fadeOutStart(std::max(0L, static_cast<long>(std::floor((seconds - kFadeSeconds) * sampleRate))))
{
}

void DemoSignal::makeChord()
{
    const long period = rate / std::gcd(rate, kBaseHertz);

    // Harmonics of different notes that meet add up.
    std::vector<Partial> partials;
    for (int note : kNotes) {
        for (int k = 1; k <= kHarmonics && k * note * kBaseHertz < rate / 2.0; ++k) {
            const int multiple = k * note;
            const auto same = std::find_if(partials.begin(), partials.end(),
                                           [&](const Partial& p) { return p.multiple == multiple; });
            if (same != partials.end()) {
                same->amplitude += 1.0 / k;
                continue;
            }
            const double turn = kTwoPi * multiple * kBaseHertz / rate;
            partials.push_back({multiple, 1.0 / k, std::cos(turn), std::sin(turn), 1.0, 0.0});
        }
    }

    // Each partial turned sample by sample rather than a std::sin each: over
    // a period the rounding stays far below a float's resolution. The chord
    // is odd about the period's start, so the second half mirrors the first;
    // the start and (for an even period) the middle are 0.
    chord.assign(static_cast<std::size_t>(period), 0.0f);
    for (long n = 1; n <= (period - 1) / 2; ++n) {
        double sum = 0.0;
        for (Partial& p : partials) {
            const double re = p.re * p.turnCos - p.im * p.turnSin;
            p.im = p.re * p.turnSin + p.im * p.turnCos;
            p.re = re;
            sum += p.amplitude * p.im;
        }
        chord[n] = kChordGain * static_cast<float>(sum);
        chord[period - n] = -chord[n];
    }
}

// Gentle fade in and out so the file starts and ends in silence.
double DemoSignal::edge(long frame) const
{
    const double t = static_cast<double>(frame) / rate;
    return std::min({1.0, t / kFadeSeconds, (seconds - t) / kFadeSeconds});
}

long DemoSignal::read(float* const* channels, long count)
{
    // Made by the first read, so that the render's own figures count it.
    if (chord.empty()) {
        makeChord();
    }
    const long n = std::max(0L, std::min(count, total - done));
    float* left = channels[0];
    float* right = channels[1];
    const long period = static_cast<long>(chord.size());
    for (long i = 0; i < n;) {
        const long run = std::min(n - i, period - at);
        const float* from = chord.data() + at;
        const uint32_t first = static_cast<uint32_t>(done + i);
        for (long j = 0; j < run; ++j) {
            const float sample = from[j] + kNoiseGain * whiteAt(first + static_cast<uint32_t>(j));
            left[i + j] = sample;
            right[i + j] = sample;
        }
        i += run;
        at = at + run == period ? 0 : at + run;
    }
    const auto fade = [&](long i) {
        left[i] = static_cast<float>(left[i] * edge(done + i));
        right[i] = left[i];
    };
    // A short demo's fades overlap: each frame is faded once.
    const long fadingIn = std::clamp(fadeInEnd - done, 0L, n);
    for (long i = 0; i < fadingIn; ++i) {
        fade(i);
    }
    for (long i = std::max(fadingIn, fadeOutStart - done); i < n; ++i) {
        fade(i);
    }
    done += n;
    return n;
}
