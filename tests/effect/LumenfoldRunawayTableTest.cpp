// The phaser where its sweep pumps the section up, over a table of settings,
// inputs and rates long enough for the plain arithmetic to run away: the
// output never exceeds four times the input's recent peak, and wherever the
// plain arithmetic stays within that, the output is the plain arithmetic's,
// bit for bit. Seconds of sound per row, so it is not among the quick tests.
#include "RunawaySupport.h"

namespace {

using namespace RunawaySupport;

#ifdef LUMENFOLD_SANITIZED
// The sanitizers make a frame some ten times dearer: one rate, shorter runs.
constexpr int kTableRates[] = {48000};
constexpr double kTableSeconds = 1.5;
#else
// Without the guard 204 of the 414 rows leave the bound within ten seconds,
// 170 of them within three (185 within four, for a third more time).
constexpr int kTableRates[] = {44100, 48000, 96000};
constexpr double kTableSeconds = 3.0;
#endif

// Every waveform, Resonance from none to 3 Hz, Rate 2 and 10 Hz, Depth 50 and
// 100, second order, and SELF in both orders, each on a chord with noise and
// on full-scale noise: the bound holds on every frame, and the output is the
// plain arithmetic's until that leaves the bound.
TEST_F(Runaway, EveryFrameStaysWithinTheBoundAndPlainWhereThatDoes)
{
    std::vector<Settings> rows;
    for (uint32_t waveform : {0u, 1u, 2u, 3u}) {
        for (float resonance : {0.0f, 0.1f, 1.0f, 3.0f}) {
            for (float rate : {2.0f, 10.0f}) {
                for (float depth : {50.0f, 100.0f}) {
                    rows.push_back({kLFO, kSecond, waveform, rate, resonance, depth, 1.0f, 0});
                }
            }
        }
    }
    for (float resonance : {0.0f, 0.1f, 1.0f, 3.0f}) {
        rows.push_back({kSelf, kSecond, 0, 0.01f, resonance, 100.0f, 1.0f, 0});
    }
    rows.push_back({kSelf, kFirst, 0, 0.01f, 0.1f, 100.0f, 1.0f, 0});

    const char* const waveforms[] = {"sine", "saw", "tri", "square"};
    for (int fs : kTableRates) {
        const int frames = static_cast<int>(kTableSeconds * fs);
        const std::vector<float> inputs[] = {chordWithNoise(fs, frames), fullScaleNoise(frames)};
        for (int input = 0; input < 2; ++input) {
            for (Settings row : rows) {
                SCOPED_TRACE(testing::Message()
                             << fs << " Hz, " << (input == 0 ? "chord with noise" : "full-scale noise")
                             << ", " << (row.source == kLFO ? waveforms[row.waveform] : "SELF") << ", "
                             << (row.order == kFirst ? "first order" : "second order") << ", Rate "
                             << row.rate << ", Resonance " << row.resonance << ", Depth " << row.depth);
                row.fs = fs;
                const Settings settings = start(row);
                const Outcome r = runBeside(*effect, settings, inputs[input], frames);
                EXPECT_EQ(r.pastBound, -1) << "largest ratio " << r.largest;
                EXPECT_EQ(r.different, -1)
                    << "the plain arithmetic leaves the bound at frame " << r.plainLeaves;
            }
        }
    }
}

} // namespace
