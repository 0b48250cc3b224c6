// Lumenfold's presets: each shows one thing the phaser does, at the input's
// level. Plain values, in the units the window shows; the sweep's corner runs
// from 20 Hz up through Depth per cent of the range to 18 kHz.
#include "framework/FactoryPreset.h"

#include "dsp/WaveTableLFO.h"
#include "effect/Lumenfold.h"

namespace {

// The enumerators are turned into doubles once, so the preset value lists below can mix them
// freely with plain numbers.
constexpr double kFirst = CLumenfold::kFirstOrder;
constexpr double kSecond = CLumenfold::kSecondOrder;
constexpr double kNone = CLumenfold::kSourceNone;
constexpr double kLfo = CLumenfold::kSourceLFO;
constexpr double kSelf = CLumenfold::kSourceSelf;
// The waveform values are the oscillator's own numbering, the same indices as the
// "sine,saw,tri,square" list of the Waveform control.
constexpr double kSine = CWaveTableLFO::kSine;
constexpr double kSaw = CWaveTableLFO::kSaw;
constexpr double kTriangle = CWaveTableLFO::kTriangle;
constexpr double kSquare = CWaveTableLFO::kSquare;

} // namespace

// The list is built on the first call and kept for the whole run, so the returned reference stays
// valid; later calls only hand back the same vector.
const std::vector<FactoryPreset>& factoryPresets()
{
    // Each entry gives a name, a description and pairs of control name and plain value. Every name
    // used here is one of the control names in CLumenfold::initControls, and every value lies
    // within that control's range there: Rate between 0.01 and 10, Frequency between 1 and 20000,
    // Resonance, Depth and Dry/Wet between 0 and 100. A preset names only the controls it cares
    // about; a renamed control would no longer match its pairs.
    static const std::vector<FactoryPreset> presets = {
        {"Slow Drift",
         "A slow first-order sine sweep across the range, half wet: the whole band tilts and breathes.",
         {{"Mod Source", kLfo}, {"ORDER", kFirst}, {"Waveform", kSine}, {"Rate", 0.1}, {"Depth", 60},
          {"Dry/Wet", 50}}},
        {"Deep Notch",
         "A second-order notch gliding up to 5 kHz and back on a triangle, half wet.",
         {{"Mod Source", kLfo}, {"ORDER", kSecond}, {"Waveform", kTriangle}, {"Rate", 0.3}, {"Depth", 30},
          {"Resonance", 100}, {"Dry/Wet", 50}}},
        {"Fast Notch",
         "A narrow second-order notch shaking between the bass and 1.8 kHz four times a second.",
         {{"Mod Source", kLfo}, {"ORDER", kSecond}, {"Waveform", kSine}, {"Rate", 4}, {"Depth", 10},
          {"Resonance", 60}, {"Dry/Wet", 50}}},
        {"Vibrato",
         "The all-pass alone, swept fast: the phase wobble is heard as a gentle pitch vibrato.",
         {{"Mod Source", kLfo}, {"ORDER", kSecond}, {"Waveform", kSine}, {"Rate", 5.5}, {"Depth", 8},
          {"Resonance", 100}, {"Dry/Wet", 100}}},
        {"Saw Rise",
         "A second-order notch that climbs for two seconds, then drops back to the bottom.",
         {{"Mod Source", kLfo}, {"ORDER", kSecond}, {"Waveform", kSaw}, {"Rate", 0.5}, {"Depth", 40},
          {"Resonance", 100}, {"Dry/Wet", 50}}},
        {"Square Steps",
         "The notch jumps between two places twice a second, like a switched filter.",
         {{"Mod Source", kLfo}, {"ORDER", kSecond}, {"Waveform", kSquare}, {"Rate", 1}, {"Depth", 12},
          {"Resonance", 80}, {"Dry/Wet", 50}}},
        {"Shimmer",
         "A second-order notch racing up to 10 kHz and back twice a second: the noise shimmers.",
         {{"Mod Source", kLfo}, {"ORDER", kSecond}, {"Waveform", kSine}, {"Rate", 2}, {"Depth", 60},
          {"Resonance", 100}, {"Dry/Wet", 50}}},
        {"Self Bite",
         "The input moves the notch itself: the low end bites and shifts with every loud note.",
         {{"Mod Source", kSelf}, {"ORDER", kSecond}, {"Depth", 0.4}, {"Resonance", 100}, {"Dry/Wet", 50}}},
        {"Fixed Notch 1k",
         "No sweep: a second-order notch held at 1 kHz, to cut a honk or a whistle.",
         {{"Mod Source", kNone}, {"ORDER", kSecond}, {"Frequency", 1000}, {"Resonance", 100},
          {"Dry/Wet", 50}}},
        {"Dark Tilt",
         "No sweep: a first-order corner at 800 Hz mixed half and half rolls the top end off.",
         {{"Mod Source", kNone}, {"ORDER", kFirst}, {"Frequency", 800}, {"Dry/Wet", 50}}},
    };
    // The same object is returned on every call.
    return presets;
}
