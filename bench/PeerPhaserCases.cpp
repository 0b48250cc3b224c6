// The peer comparison's fixed inputs.
#include "PeerPhaserCases.h"

#include <cmath>
#include <random>

#include "dsp/Pi.h"

const StereoSignal& chordSignal()
{
    static const StereoSignal samples = [] {
        StereoSignal s{std::vector<float>(kSignalFrames), std::vector<float>(kSignalFrames)};
        std::mt19937 generator(1);
        std::normal_distribution<float> noise(0.0f, 0.02f);
        const double notes[] = {220.0, 261.63, 329.63};
        for (int n = 0; n < kSignalFrames; ++n) {
            double chord = 0.0;
            for (double f : notes) {
                chord += 0.25 * std::sin(kTwoPi * f * n / kSampleRate);
            }
            s.left[n] = static_cast<float>(chord) + noise(generator);
            s.right[n] = static_cast<float>(chord * 0.9) + noise(generator);
        }
        return s;
    }();
    return samples;
}

// The settings of ProcessFrameBench, in the same order of changes: the
// depth limit for SELF depends on the source and order set before it.
const LumenfoldCase kLumenfoldCases[kLumenfoldCaseCount] = {
    {"none",
     {{"Rate", "0.5"},
      {"Waveform", "sine"},
      {"Frequency", "1000"},
      {"Resonance", "0.1"},
      {"ORDER", "FIRST"},
      {"Mod Source", "NONE"},
      {"Depth", "0"},
      {"Dry/Wet", "50"}}},
    {"lfo_first_order",
     {{"Rate", "0.5"},
      {"Waveform", "sine"},
      {"Frequency", "1000"},
      {"Resonance", "0.1"},
      {"ORDER", "FIRST"},
      {"Mod Source", "LFO"},
      {"Depth", "100"},
      {"Dry/Wet", "50"}}},
    {"lfo_second_order",
     {{"Rate", "0.5"},
      {"Waveform", "sine"},
      {"Frequency", "1000"},
      {"Resonance", "100"},
      {"ORDER", "SECOND"},
      {"Mod Source", "LFO"},
      {"Depth", "100"},
      {"Dry/Wet", "50"}}},
    {"self_first_order",
     {{"Rate", "0.5"},
      {"Waveform", "sine"},
      {"Frequency", "1000"},
      {"Resonance", "0.1"},
      {"ORDER", "FIRST"},
      {"Mod Source", "SELF"},
      {"Depth", "4"},
      {"Dry/Wet", "50"}}},
    {"self_second_order",
     {{"Rate", "0.5"},
      {"Waveform", "sine"},
      {"Frequency", "1000"},
      {"Resonance", "100"},
      {"ORDER", "SECOND"},
      {"Mod Source", "SELF"},
      {"Depth", "0.4"},
      {"Dry/Wet", "50"}}},
};

// Comparable to Lumenfold's LFO settings: one sweep every 2 s (its 0.5 Hz
// sine LFO), full depth, feedback at half its positive range. The rates were
// found by measuring the sweep period (printed by --peer_notes), since the
// ports do not say how they map to a sweep.
const Peer kPeers[2] = {
    {"swh lfoPhaser",
     "swh-plugins",
     "/usr/lib/ladspa/phasers_1217.so",
     "lfoPhaser",
     {{"LFO rate (Hz)", 0.25f}, {"LFO depth", 1.0f}, {"Feedback", 0.5f}, {"Spread (octaves)", 1.0f}},
     {{"LFO rate (Hz)", 0.0f}, {"Feedback", 0.0f}},
     "rate 0.25, not 0.5: the measured sweep repeats twice per cycle of this rate; spread at its default"},
    {"caps PhaserII",
     "caps",
     "/usr/lib/ladspa/caps.so",
     "PhaserII",
     {{"rate", 0.27f}, {"lfo", 0.0f}, {"depth", 1.0f}, {"spread", 0.75f}, {"resonance", 0.5f}},
     {{"rate", 0.0f}, {"resonance", 0.0f}},
     "rate 0.27 measures as a 2 s sweep; lfo 0 sweeps periodically, 1 does not; spread at its default"},
};
