// The phaser's block path against its frame path, through CPlugIn: two
// instances with the same settings and input, one driven frame by frame as
// the bindings drive processFrame, the other block by block through
// processBuffers, give the same output bits on every channel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "framework/PlugIn.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

enum Position { kRate, kWaveform, kFrequency, kResonance, kDepth, kDryWet, kOrder, kModSource };
enum Source { kNone = 0, kLFO = 1, kSelf = 2 };
// Not a control: prepare() at the rate given, as a host's new set-up does.
constexpr int kPrepareAt = -1;

struct Change
{
    int position;
    float plain;
};

// A block of `frames`, after `changes` made at its start, as the bindings
// apply a block's parameter changes before processing it.
struct Block
{
    unsigned frames;
    std::vector<Change> changes;
};

enum Signal { kChord, kLoudNoise, kSine, kSilent, kWild };

// Written into every output before processing: a channel either path leaves
// unwritten keeps it, one it writes does not.
constexpr float kUnwritten = -12345.0f;

void apply(CPlugIn& effect, const Change& change)
{
    if (change.position == kPrepareAt) {
        effect.sampleRate = static_cast<int32_t>(change.plain);
        effect.prepare();
        return;
    }
    CControlDesc* control = effect.controls.get(change.position);
    if (control->dataKind == CControlDesc::kFloat) {
        *control->floatVariable = change.plain;
    } else {
        *control->uintVariable = static_cast<uint32_t>(change.plain);
    }
    effect.controlChanged(control->controlId);
}

std::vector<std::vector<float>> makeInput(Signal signal, unsigned channels, unsigned frames, int fs)
{
    std::vector<std::vector<float>> input(channels, std::vector<float>(frames, 0.0f));
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    const float kWildValues[] = {std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 1e30f,
                                 -3e38f,
                                 1e-40f,
                                 0.0f};
    for (unsigned c = 0; c < channels; ++c) {
        for (unsigned n = 0; n < frames; ++n) {
            const double t = static_cast<double>(n) / fs;
            const double chord = 0.25 * (std::sin(kTwoPi * 220.0 * t) + std::sin(kTwoPi * 261.63 * t) +
                                         std::sin(kTwoPi * 329.63 * t));
            float& x = input[c][n];
            switch (signal) {
            case kChord:
                x = static_cast<float>(chord * (c == 0 ? 1.0 : 0.9)) + 0.02f * uniform(generator);
                break;
            case kLoudNoise:
                x = 0.891f * uniform(generator);
                break;
            case kSine:
                x = static_cast<float>(0.5 * std::sin(kTwoPi * 440.0 * t));
                break;
            case kSilent:
                break;
            case kWild:
                // Noise, a held stretch, and now and then what no corner formula
                // serves fast: NaN, infinities, huge and denormal samples.
                x = (n / 300) % 4 == 1 ? 0.5f : uniform(generator);
                if ((n + 13 * c) % 37 == 0) {
                    x = kWildValues[(n / 37 + c) % 7];
                }
                break;
            }
        }
    }
    return input;
}

std::vector<float*> pointers(std::vector<std::vector<float>>& buffers, unsigned offset)
{
    std::vector<float*> p;
    for (auto& b : buffers) {
        p.push_back(b.data() + offset);
    }
    return p;
}

// What Processor::processEffectMode does without block processing: a stereo
// bus frame by frame; any other bus passes channel 0 in a frame whose second
// sample stays 0 and copies the rest.
void framesAsTheBindingsDo(CPlugIn& effect, float** in, float** out, unsigned channels, unsigned frames)
{
    float inputFrame[2] = {0.0f, 0.0f};
    float outputFrame[2] = {0.0f, 0.0f};
    for (unsigned i = 0; i < frames; ++i) {
        inputFrame[0] = in[0][i];
        if (channels == 2) {
            inputFrame[1] = in[1][i];
        }
        effect.processFrame(inputFrame, outputFrame, channels, channels);
        out[0][i] = outputFrame[0];
        if (channels == 2) {
            out[1][i] = outputFrame[1];
        }
    }
    for (unsigned c = 1; channels != 2 && c < channels; ++c) {
        std::memcpy(out[c], in[c], frames * sizeof(float));
    }
}

struct Case
{
    const char* name;
    int fs;
    std::vector<Change> settings;
    Signal signal;
    unsigned channels;
    std::vector<Block> blocks;
    bool inPlace = false;
    // Every other block of the block-path instance goes frame by frame.
    bool takeTurns = false;
};

std::vector<Block> lengths(std::vector<unsigned> frames)
{
    std::vector<Block> blocks;
    for (unsigned f : frames) {
        blocks.push_back({f, {}});
    }
    return blocks;
}

// 1, 3 and 4 frames, one past a power of two, and either side of the piece
// the block path works in.
const std::vector<Block> kMixedLengths = lengths({1, 3, 4, 4097, 256, 255, 257, 31, 33, 500, 2});

// An instrument's sub-blocks of at most 32 frames.
std::vector<Block> subBlocks()
{
    std::vector<unsigned> frames(60, 32);
    frames.push_back(6);
    return lengths(frames);
}

void expectSameOutputs(const Case& c)
{
    SCOPED_TRACE(c.name);
    std::unique_ptr<CPlugIn> byFrames(createEffect());
    std::unique_ptr<CPlugIn> byBlocks(createEffect());
    ASSERT_TRUE(byBlocks->blockProcessing);
    for (CPlugIn* effect : {byFrames.get(), byBlocks.get()}) {
        effect->sampleRate = c.fs;
        effect->prepare();
        for (const Change& change : c.settings) {
            apply(*effect, change);
        }
    }
    unsigned total = 0;
    for (const Block& b : c.blocks) {
        total += b.frames;
    }
    std::vector<std::vector<float>> input = makeInput(c.signal, c.channels, total, c.fs);
    std::vector<std::vector<float>> frameOut(c.channels, std::vector<float>(total, kUnwritten));
    std::vector<std::vector<float>> blockOut = c.inPlace ? input : frameOut;
    std::vector<std::vector<float>>& blockIn = c.inPlace ? blockOut : input;

    unsigned at = 0;
    for (std::size_t k = 0; k < c.blocks.size(); ++k) {
        const Block& b = c.blocks[k];
        for (const Change& change : b.changes) {
            apply(*byFrames, change);
            apply(*byBlocks, change);
        }
        std::vector<float*> in = pointers(input, at);
        std::vector<float*> out = pointers(frameOut, at);
        framesAsTheBindingsDo(*byFrames, in.data(), out.data(), c.channels, b.frames);
        std::vector<float*> blockInputs = pointers(blockIn, at);
        std::vector<float*> blockOutputs = pointers(blockOut, at);
        if (c.takeTurns && k % 2 == 1) {
            framesAsTheBindingsDo(*byBlocks, blockInputs.data(), blockOutputs.data(), c.channels, b.frames);
        } else {
            ASSERT_TRUE(
                byBlocks->processBuffers(blockInputs.data(), blockOutputs.data(), c.channels, b.frames));
        }
        at += b.frames;
    }

    for (unsigned ch = 0; ch < c.channels; ++ch) {
        if (std::memcmp(frameOut[ch].data(), blockOut[ch].data(), total * sizeof(float)) == 0) {
            continue;
        }
        unsigned n = 0;
        while (std::memcmp(&frameOut[ch][n], &blockOut[ch][n], sizeof(float)) == 0) {
            ++n;
        }
        ADD_FAILURE() << "channel " << ch << " first differs at frame " << n << " of " << total
                      << ": frame path " << frameOut[ch][n] << ", block path " << blockOut[ch][n];
    }
}

const Change kDefaults[] = {{kRate, 0.5f}, {kFrequency, 1000.0f}, {kResonance, 100.0f}, {kDryWet, 50.0f}};

// The settings' changes in a host's order: Depth after the source and the
// order, which limit it for SELF.
std::vector<Change> setting(Source source, float order, float waveform, float rate, float depth,
                            std::vector<Change> more = {})
{
    std::vector<Change> s(std::begin(kDefaults), std::end(kDefaults));
    s.insert(s.end(), {{kRate, rate},
                       {kWaveform, waveform},
                       {kOrder, order},
                       {kModSource, static_cast<float>(source)},
                       {kDepth, depth}});
    s.insert(s.end(), more.begin(), more.end());
    return s;
}

TEST(PhaserBlocks, GiveTheFramePathsBitsInEverySettingAndBus)
{
    const Case cases[] = {
        {"no source, first order", 44100, setting(kNone, 0, 0, 0.5f, 0), kChord, 2, kMixedLengths},
        {"no source, second order", 48000, setting(kNone, 1, 0, 0.5f, 0), kChord, 2, kMixedLengths},
        {"LFO sine, first order", 48000, setting(kLFO, 0, 0, 0.5f, 100), kChord, 2, kMixedLengths},
        {"LFO sine, second order", 48000, setting(kLFO, 1, 0, 0.5f, 100, {{kResonance, 400}}), kChord, 2,
         kMixedLengths},
        {"LFO saw, first order, fast", 44100, setting(kLFO, 0, 1, 10.0f, 50), kChord, 2, kMixedLengths},
        {"LFO triangle, second order", 96000, setting(kLFO, 1, 2, 3.7f, 80), kChord, 2, kMixedLengths},
        {"LFO square, first order", 88200, setting(kLFO, 0, 3, 2.0f, 100), kChord, 2, kMixedLengths},
        {"LFO that runs away", 22050, setting(kLFO, 1, 0, 2.0f, 100, {{kResonance, 0.1f}}), kSine, 2,
         kMixedLengths},
        {"SELF, first order", 44100, setting(kSelf, 0, 0, 0.5f, 4), kChord, 2, kMixedLengths},
        {"SELF, second order", 48000, setting(kSelf, 1, 0, 0.5f, 0.4f), kChord, 2, kMixedLengths},
        {"SELF on loud noise", 44100, setting(kSelf, 0, 0, 0.5f, 4), kLoudNoise, 2, kMixedLengths},
        {"SELF on wild samples, first order", 48000, setting(kSelf, 0, 0, 0.5f, 4), kWild, 2, kMixedLengths},
        {"SELF on wild samples, second order", 44100, setting(kSelf, 1, 0, 0.5f, 0.4f), kWild, 2,
         kMixedLengths},
        {"LFO on wild samples", 48000, setting(kLFO, 0, 0, 1.0f, 100), kWild, 2, kMixedLengths},
        {"no source on wild samples", 48000, setting(kNone, 1, 0, 0.5f, 0), kWild, 2, kMixedLengths},
        {"Frequency 20000 at 32 kHz", 32000, setting(kNone, 0, 0, 0.5f, 0, {{kFrequency, 20000}}), kSine, 2,
         kMixedLengths},
        {"mono, LFO, second order", 48000, setting(kLFO, 1, 0, 0.5f, 100), kChord, 1, kMixedLengths},
        {"mono, SELF, first order", 44100, setting(kSelf, 0, 0, 0.5f, 4), kLoudNoise, 1, kMixedLengths},
        {"three channels, SELF, second order", 48000, setting(kSelf, 1, 0, 0.5f, 0.4f), kChord, 3,
         kMixedLengths},
        {"six channels, LFO, first order", 48000, setting(kLFO, 0, 2, 1.5f, 70), kChord, 6, kMixedLengths},
        {"six channels, no source", 44100, setting(kNone, 0, 0, 0.5f, 0), kChord, 6, kMixedLengths},
        {"instrument sub-blocks, LFO", 48000, setting(kLFO, 1, 0, 4.0f, 100), kSilent, 2, subBlocks()},
        {"instrument sub-blocks, SELF", 48000, setting(kSelf, 0, 0, 4.0f, 4), kSilent, 2, subBlocks()},
        {"in place, LFO", 48000, setting(kLFO, 0, 0, 0.5f, 100), kChord, 2, kMixedLengths, true},
        {"in place, SELF", 44100, setting(kSelf, 1, 0, 0.5f, 0.4f), kLoudNoise, 2, kMixedLengths, true},
        {"in place, mono, SELF", 44100, setting(kSelf, 0, 0, 0.5f, 4), kChord, 1, kMixedLengths, true},
    };
    for (const Case& c : cases) {
        expectSameOutputs(c);
    }
}

// A host's automation: every control, the source and the order moved, and a
// new set-up, between blocks of every length.
std::vector<Block> automation()
{
    return {
        {4, {}},
        {3, {{kModSource, kLFO}, {kDepth, 100}}},
        {4097, {{kDepth, 60}}},
        {1, {{kWaveform, 1}}},
        {100, {{kRate, 7.0f}}},
        {33, {{kOrder, 1}}},
        {256, {{kResonance, 50}}},
        {300, {{kModSource, kSelf}, {kDepth, 0.3f}}},
        {5, {{kOrder, 0}, {kDepth, 3}}},
        {77, {{kDryWet, 80}}},
        {64, {{kFrequency, 3000}, {kModSource, kNone}}},
        {129, {{kResonance, 20}, {kOrder, 1}}},
        {64, {{kModSource, kLFO}, {kDepth, 90}}},
        {1, {{kRate, 0.1f}}},
        {1000, {{kPrepareAt, 96000}}},
        {31, {{kWaveform, 3}, {kDepth, 100}}},
        {257, {{kModSource, kSelf}, {kOrder, 0}, {kDepth, 4}}},
        {500, {{kPrepareAt, 44100}, {kModSource, kLFO}}},
    };
}

TEST(PhaserBlocks, FollowChangesMadeBetweenBlocksAsTheFramePathDoes)
{
    const Case cases[] = {
        {"stereo", 48000, setting(kNone, 0, 0, 0.5f, 0), kChord, 2, automation()},
        {"mono", 44100, setting(kNone, 1, 0, 2.0f, 0), kLoudNoise, 1, automation()},
        // The LFO's run the frame path worked out ahead, handed to the block
        // path mid-run and back.
        {"frames and blocks taking turns", 48000, setting(kNone, 0, 0, 0.5f, 0), kChord, 2, automation(),
         false, true},
    };
    for (const Case& c : cases) {
        expectSameOutputs(c);
    }
}

} // namespace
