// lumenfold_peer_notes: what each LADSPA peer of the benchmark is and
// computes, read from its descriptor and measured (its all-pass shape with
// the sweep stopped, its sweep period at the benchmark's settings), and
// Lumenfold's sweep measured alike. scripts/bench-peers.sh prints it beside
// the figures.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "LadspaLibrary.h"
#include "LumenfoldPhaser.h"
#include "PeerPhaser.h"
#include "PeerPhaserCases.h"
#include "dsp/Pi.h"

namespace {

using Complex = std::complex<double>;

// An in-place radix-2 forward transform without scaling; a.size() must be a power of two. The
// first loop reorders into bit-reversed order, keeping j as i reversed by adding one at the top
// bit with the carry running downward. For n = 8, i = 1 pairs with j = 4 and i = 3 with j = 6, and
// each pair swaps once because only i < j swaps.
void fft(std::vector<Complex>& a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Butterflies of doubling length combine the two halves with the twiddle w, which advances by
    // e^(-2πi/length) at each k.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const Complex step = std::polar(1.0, -kTwoPi / static_cast<double>(length));
        for (std::size_t i = 0; i < n; i += length) {
            Complex w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const Complex u = a[i + k];
                const Complex v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Left impulse response, both channels driven alike, after a second of
// silence: control changes may glide in over the first blocks.
std::vector<double> impulseResponse(StereoPhaser& phaser, int frames)
{
    std::vector<float> in(kBlockFrames, 0.0f);
    std::vector<float> outL(kBlockFrames);
    std::vector<float> outR(kBlockFrames);
    // One second of silence, rounded up to whole blocks, comes first, so gliding controls settle
    // before the impulse.
    for (int done = 0; done < kSampleRate; done += kBlockFrames) {
        phaser.process(in.data(), in.data(), outL.data(), outR.data(), kBlockFrames);
    }
    std::vector<double> response;
    for (int done = 0; done < frames; done += kBlockFrames) {
        // The impulse is the first frame of the first block only; later blocks are silent, and
        // both channels read the same buffer. The response length is frames rounded up to whole
        // blocks.
        in[0] = done == 0 ? 1.0f : 0.0f;
        phaser.process(in.data(), in.data(), outL.data(), outR.data(), kBlockFrames);
        response.insert(response.end(), outL.begin(), outL.end());
    }
    return response;
}

struct AllPassShape
{
    bool flat = false;
    double rippleDb = 0.0;
    double phaseTurns = 0.0; // phase fall from DC to Nyquist, in half turns
    bool undelayed = false;  // first sample non-zero: no pure delay in the phase
};

AllPassShape shapeOf(const std::vector<double>& response)
{
    // response must fit in kBins samples; 16384 are passed here. The fine bin spacing keeps the
    // phase step between adjacent bins under half a turn, so unwrapping does not skip a turn.
    constexpr std::size_t kBins = 1 << 17; // fine enough to unwrap many stages bunched low
    std::vector<Complex> transform(kBins, 0.0);
    std::copy(response.begin(), response.end(), transform.begin());
    fft(transform);
    AllPassShape shape;
    double lowest = 1e9;
    double highest = -1e9;
    double unwrapped = 0.0;
    double previous = std::arg(transform[0]);
    for (std::size_t k = 0; k <= kBins / 2; ++k) {
        // The 1e-30 keeps log10 finite for an exact zero bin. An all-pass sits at 0 dB, so the
        // ripple is the largest distance from 0 dB on either side.
        const double db = 20.0 * std::log10(std::abs(transform[k]) + 1e-30);
        lowest = std::min(lowest, db);
        highest = std::max(highest, db);
        const double phase = std::arg(transform[k]);
        // Each bin-to-bin step is wrapped into (-π, π] and summed, so the total follows the phase
        // across many whole turns.
        double delta = phase - previous;
        while (delta > kTwoPi / 2) {
            delta -= kTwoPi;
        }
        while (delta < -kTwoPi / 2) {
            delta += kTwoPi;
        }
        unwrapped += delta;
        previous = phase;
    }
    shape.rippleDb = std::max(std::abs(highest), std::abs(lowest));
    shape.flat = shape.rippleDb < 0.1;
    // A first-order all-pass stage falls by π from DC to Nyquist, so the fall counted in units of
    // π gives the stage count: four stages fall 4π and give 4.00.
    shape.phaseTurns = -unwrapped / (kTwoPi / 2);
    shape.undelayed = std::abs(response[0]) > 1e-6;
    return shape;
}

// How long the sweep takes to repeat: the phase the phaser gives a steady
// 1 kHz tone, followed in 10 ms windows, and its autocorrelation.
double sweepPeriodSeconds(StereoPhaser& phaser)
{
    // kWindow is 10 ms of samples. 30 s make 3000 windows; the first 200 are dropped and 2800 are
    // kept.
    constexpr int kWindow = kSampleRate / 100;
    constexpr int kSeconds = 30;
    constexpr int kSkip = 200; // the first 2 s: start-up
    const double w = kTwoPi * 1000.0 / kSampleRate;
    std::vector<float> in(kWindow);
    std::vector<float> outL(kWindow);
    std::vector<float> outR(kWindow);
    std::vector<double> track;
    double unwrapped = 0.0;
    double previous = 0.0;
    long n = 0;
    for (int window = 0; window < kSeconds * 100; ++window) {
        const long start = n;
        // n keeps counting across windows, so the tone stays continuous and its phase is tied to
        // one absolute time.
        for (float& x : in) {
            x = static_cast<float>(0.5 * std::sin(w * static_cast<double>(n++)));
        }
        phaser.process(in.data(), in.data(), outL.data(), outR.data(), kWindow);
        // A single-bin DFT at 1 kHz over the window, using the same absolute-time basis for the
        // input and the left output. The difference of their angles is therefore the phase shift
        // the phaser applies in that window.
        Complex tone = 0.0;
        Complex result = 0.0;
        for (int i = 0; i < kWindow; ++i) {
            const Complex e = std::polar(1.0, -w * static_cast<double>(start + i));
            tone += static_cast<double>(in[i]) * e;
            result += static_cast<double>(outL[i]) * e;
        }
        const double phase = std::arg(result) - std::arg(tone);
        // Unwrapped across windows the same way as across bins, starting from zero at the first
        // window.
        double delta = window == 0 ? 0.0 : phase - previous;
        while (delta > kTwoPi / 2) {
            delta -= kTwoPi;
        }
        while (delta < -kTwoPi / 2) {
            delta += kTwoPi;
        }
        unwrapped += delta;
        previous = phase;
        if (window >= kSkip) {
            track.push_back(unwrapped);
        }
    }
    // Removing the mean centres the track, so the autocorrelation measures its swing around the
    // average shift.
    double mean = 0.0;
    for (double v : track) {
        mean += v;
    }
    mean /= static_cast<double>(track.size());
    for (double& v : track) {
        v -= mean;
    }
    const std::size_t lags = track.size() / 2;
    std::vector<double> correlation(lags, 0.0);
    for (std::size_t lag = 0; lag < lags; ++lag) {
        for (std::size_t i = 0; i + lag < track.size(); ++i) {
            correlation[lag] += track[i] * track[i + lag];
        }
        // Each lag is divided by its number of overlapping pairs, so long lags are not shrunk by
        // having fewer terms. Lags reach half the track: 1400 windows, or 14 s.
        correlation[lag] /= static_cast<double>(track.size() - lag);
    }
    // correlation[0] is the variance, and a track this flat has no sweep.
    if (correlation[0] <= 1e-12) {
        return 0.0; // no sweep
    }
    // Skips the lobe around lag zero, up to the first lag where the correlation is no longer
    // positive.
    std::size_t lag = 1;
    while (lag < lags && correlation[lag] > 0.0) {
        ++lag;
    }
    const double best = *std::max_element(correlation.begin() + static_cast<long>(lag), correlation.end());
    for (; lag + 1 < lags; ++lag) {
        // Takes the first local peak reaching 80% of the highest later one, so a slightly taller
        // peak at twice the period does not win. A peak at lag 200 gives 200 windows of 10 ms,
        // which is 2.00 s.
        if (correlation[lag] >= 0.8 * best && correlation[lag] >= correlation[lag - 1] &&
            correlation[lag] >= correlation[lag + 1]) {
            return static_cast<double>(lag) * kWindow / kSampleRate;
        }
    }
    return 0.0;
}

std::string hintText(const LADSPA_PortRangeHint& hint)
{
    const LADSPA_PortRangeHintDescriptor h = hint.HintDescriptor;
    char range[96];
    // Unbounded sides print as -inf or inf. The rate suffix marks bounds given as multiples of the
    // sample rate.
    std::snprintf(range, sizeof range, "%g to %g%s",
                  LADSPA_IS_HINT_BOUNDED_BELOW(h) ? hint.LowerBound : -INFINITY,
                  LADSPA_IS_HINT_BOUNDED_ABOVE(h) ? hint.UpperBound : INFINITY,
                  LADSPA_IS_HINT_SAMPLE_RATE(h) ? " x rate" : "");
    std::string text = range;
    if (LADSPA_IS_HINT_INTEGER(h)) {
        text += ", integer";
    }
    if (LADSPA_IS_HINT_TOGGLED(h)) {
        text += ", toggle";
    }
    if (LADSPA_IS_HINT_LOGARITHMIC(h)) {
        text += ", logarithmic";
    }
    return text;
}

void printPeerNotes(const Peer& peer)
{
    // library stays in scope for the whole function, because d and both PeerPhaser objects below
    // refer to descriptor memory that lives only while it is open.
    LadspaLibrary library(peer.path, peer.label);
    std::printf("%s: \"%s\" (label %s) from Debian's %s, %s\n", peer.name,
                library.descriptor ? library.descriptor->Name : "?", peer.label, peer.package, peer.path);
    if (!library.descriptor) {
        std::printf("  not loadable: %s\n", library.loadError.c_str());
        return;
    }
    const LADSPA_Descriptor& d = *library.descriptor;
    int audioIn = 0;
    int audioOut = 0;
    std::printf("  ports:\n");
    for (unsigned long p = 0; p < d.PortCount; ++p) {
        const LADSPA_PortDescriptor port = d.PortDescriptors[p];
        const bool isInput = LADSPA_IS_PORT_INPUT(port);
        if (LADSPA_IS_PORT_AUDIO(port)) {
            (isInput ? audioIn : audioOut) += 1;
            std::printf("    %-20s audio %s\n", d.PortNames[p], isInput ? "in" : "out");
            continue;
        }
        float value = 0.0f;
        // Shows the last matching entry's value, or 0 when settings has none. Output controls are
        // shown the same way.
        for (const LadspaControl& control : peer.settings) {
            if (std::strcmp(control.port, d.PortNames[p]) == 0) {
                value = control.value;
            }
        }
        std::printf("    %-20s control %-4s %-30s set to %g\n", d.PortNames[p], isInput ? "in" : "out",
                    hintText(d.PortRangeHints[p]).c_str(), value);
    }
    std::printf(
        "  %d audio in, %d audio out: mono, so two instances (left, right) per stereo frame, both timed\n",
        audioIn, audioOut);
    std::printf("  settings: %s\n", peer.choice);

    std::string error;
    // The frozen overrides stop the sweep and the feedback, so the impulse response below is that
    // of a fixed filter.
    PeerPhaser frozen(d, peer.settings, peer.frozen, error);
    if (!frozen.ready()) {
        std::printf("  not measurable: %s\n", error.c_str());
        return;
    }
    std::string overrides;
    for (const LadspaControl& control : peer.frozen) {
        char text[64];
        std::snprintf(text, sizeof text, "%s%s %g", overrides.empty() ? "" : ", ", control.port,
                      control.value);
        overrides += text;
    }
    const std::vector<double> response = impulseResponse(frozen, 16384);
    AllPassShape shape = shapeOf(response);
    std::string model = "output = all-pass chain (no dry signal)";
    if (!shape.flat) {
        // A phaser that mixes in the dry signal at full depth: (x + all-pass(x)) / 2.
        std::vector<double> wet(response.size());
        for (std::size_t i = 0; i < response.size(); ++i) {
            // Solving y = (x + A) / 2 gives A = 2y − x, and the impulse x is 1 only at sample 0.
            // For example, a response of 0.5, 0.3 becomes 0.0, 0.6.
            wet[i] = 2.0 * response[i] - (i == 0 ? 1.0 : 0.0);
        }
        shape = shapeOf(wet);
        model = "output = (input + all-pass chain) / 2";
    }
    std::printf("  measured with the sweep stopped (%s):\n", overrides.c_str());
    // After the second try, flat means the half-dry model fits, and not flat means neither model
    // does.
    if (!shape.flat) {
        std::printf("    neither an all-pass nor half dry plus an all-pass (ripple %.2f dB)\n",
                    shape.rippleDb);
    } else {
        std::printf(
            "    %s;\n"
            "    the all-pass is flat within %.3f dB, its phase falls %.2f x 180 deg from DC to Nyquist\n"
            "    %s: as much phase as %.0f first-order all-pass stages per channel\n",
            model.c_str(), shape.rippleDb, shape.phaseTurns,
            shape.undelayed ? "with no pure delay" : "including some pure delay", shape.phaseTurns);
    }
    // Built without overrides, at the benchmark settings, so the sweep runs as it does while
    // timed.
    PeerPhaser sweeping(d, peer.settings, {}, error);
    std::printf("  measured at the benchmark settings: the sweep repeats every %.2f s\n",
                sweepPeriodSeconds(sweeping));
}

void printNotes()
{
    std::printf("Same signal for all (chord plus noise, %d frames looped), blocks of %d frames, %d Hz.\n\n",
                kSignalFrames, kBlockFrames, kSampleRate);
    LumenfoldPhaser lumenfold;
    std::string error;
    // Case 1 is lfo_first_order, the 2 s LFO sweep that the peers' rates were matched to.
    if (lumenfold.start(kLumenfoldCases[1].settings, error)) {
        std::printf("Lumenfold %s: the sweep repeats every %.2f s (measured as for the peers)\n\n",
                    kLumenfoldCases[1].name, sweepPeriodSeconds(lumenfold));
    } else {
        std::printf("Lumenfold: %s\n\n", error.c_str());
    }
    for (const Peer& peer : kPeers) {
        printPeerNotes(peer);
        std::printf("\n");
    }
}

} // namespace

int main()
{
    printNotes();
    return 0;
}
