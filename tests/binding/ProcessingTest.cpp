// The processing loop, driven through the built modules exactly as a host
// drives them. The test effects record every call they get; their frames put
// out in * gain + offset on the left and in * gain - offset on the right, so
// every expected sample below is exact arithmetic on the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "HostProcessData.h"
#include "ModuleHost.h"
#include "TestEffectCalls.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"

namespace {

using namespace TestHost;

// Used only to build the all-pass coefficient, as pi times the corner frequency over the sample
// rate.
constexpr double kPi = 3.141592653589793;
// Every Block allocates this many frames per channel, so no run may ask for more; the block-size
// test goes right up to it.
constexpr int32 kMaxFrames = 8192;

// Test effect parameters. Normalised values chosen to land exactly on plain
// ones: gain = 2 v, offset = 2 v - 1.
constexpr ParamID kGain = 1;
constexpr ParamID kOffset = 2;
constexpr ParamID kMeter = 5;
// The same bypass id drives the test effect and Lumenfold; a value of 1.0 bypasses, and 0.0 leaves
// the block processed.
constexpr ParamID kBypass = 2056;

// Lumenfold parameters.
constexpr ParamID kWaveform = 1;
// These ids overlap the test effect's: 1, 2 and 5 mean different parameters depending on which
// module is loaded.
constexpr ParamID kFrequency = 2;
constexpr ParamID kDepth = 4;
constexpr ParamID kDryWet = 5;
constexpr ParamID kOrder = 6;
constexpr ParamID kModSource = 7;

// A sentinel written into output buffers before a call. A sample that still holds it was never
// written, because every expected output here stays within a few units of zero.
constexpr float kUntouched = -123.0f;

// Thin wrapper so the test effect's variants ("Effect", "Blocks", "Instrument",
// "InstrumentBlocks") read alike at each call site.
std::string effectPath(const char* variant) { return testEffectModulePath(variant); }

// What a host hands to one process call, reused from block to block.
struct Block
{
    // The buffers always hold kMaxFrames per channel, whatever a run uses. Instruments pass
    // withInput = false because they have no input bus.
    Block(int32 channels, bool withInput = true) : buffers(channels, kMaxFrames, withInput) {}

    // The queues and events are not cleared here. Whatever a test added stays in place for every
    // later run until the test clears it, as setGainAndOffset and the button loop do.
    tresult run(IAudioProcessor* processor, int32 frames, bool inPlace = false)
    {
        // Resetting the whole struct first keeps any field left from an earlier call from reaching
        // the next one. Without the reset, a pointer damaged by an earlier call could survive.
        data = ProcessData();
        // With inPlace the processor is meant to read its input from the output buffers. The
        // in-place test therefore copies its input into out before calling.
        buffers.attach(data, frames, inPlace);
        data.inputParameterChanges = &changes;
        data.outputParameterChanges = &meters;
        data.inputEvents = &events;
        return processor->process(data);
    }

    // Input: multiples of 1/16 in -0.5..0.5, so gains and offsets of a few
    // binary digits give exact products and sums.
    void fillInput(int32 frames)
    {
        for (std::size_t c = 0; c < buffers.in.size(); ++c) {
            for (int32 i = 0; i < frames; ++i) {
                // Example: channel 0, frame 0 gives (0 % 17) - 8 = -8, which is -0.5. Frame 1
                // gives 5 - 8 = -3, which is -0.1875. Channel 1, frame 0 gives 3 - 8 = -5, which
                // is -0.3125. The range is -8..8 sixteenths.
                buffers.in[c][i] = static_cast<float>((i * 5 + static_cast<int32>(c) * 3) % 17 - 8) / 16.0f;
            }
        }
    }

    // Fills all kMaxFrames samples of every output channel, not just the frames of the next run.
    // Checks past the block's length therefore also see the sentinel.
    void fillOutput(float value)
    {
        for (auto& channel : buffers.out) {
            std::fill(channel.begin(), channel.end(), value);
        }
    }

    // Input queues read by the processor; tests add points with an optional sample offset.
    ParameterChanges changes;
    // Output queues the processor writes, such as the meter. Callers clear them between blocks so
    // that count reflects one call.
    ParameterChanges meters;
    // Note and chord events handed to the instrument; only instrument tests put anything here.
    EventList events;
    AudioBuffers buffers;
    ProcessData data;
};

// A loaded module with one instance.
struct Plugin
{
    // Module is declared before Instance, so it is constructed first and destroyed last. The
    // instance is made from it and must not outlive it.
    explicit Plugin(const std::string& path) : module(path), instance(module) {}

    IAudioProcessor* processor() const { return instance.processor; }

    TestEffectLog& log() const
    {
        // The call log lives inside the loaded module and is reached through its exported
        // function. The returned reference is only valid while the module stays loaded. Tests set
        // count to 0 just before the call under test, so only that call's entries are read back.
        auto function = reinterpret_cast<TestEffectLogFunction>(module.symbol("lumenfoldTestEffectLog"));
        return *function();
    }

    Module module;
    Instance instance;
};

// Initialised, arranged, set up at 44.1 kHz and active: where a host plays.
void start(Plugin& plugin, SpeakerArrangement arrangement = SpeakerArr::kStereo, bool instrument = false)
{
    // These are gtest fatal assertions inside a helper. A failure returns from start only, so the
    // calling test records the failure but keeps running.
    ASSERT_TRUE(plugin.module.loaded()) << plugin.module.error();
    ASSERT_NE(plugin.instance.component, nullptr);
    ASSERT_EQ(plugin.instance.initialize(), kResultOk);
    // An instrument has no input bus, so only one stereo output arrangement is passed, with zero
    // inputs.
    if (instrument) {
        SpeakerArrangement out = SpeakerArr::kStereo;
        ASSERT_EQ(plugin.processor()->setBusArrangements(nullptr, 0, &out, 1), kResultTrue);
    } else {
        ASSERT_EQ(plugin.instance.setArrangement(arrangement, arrangement), kResultTrue);
    }
    // 44.1 kHz is the rate the all-pass test's coefficient is worked out for.
    ASSERT_EQ(plugin.instance.setup(44100.0), kResultOk);
    ASSERT_EQ(plugin.instance.activate(), kResultOk);
}

std::vector<std::string> notifications(const TestEffectLog& log)
{
    // Only controlChanged entries, so frame and buffer calls in the same log don't disturb the
    // comparison.
    return calls(log, {TestEffectCall::kControlChanged});
}

std::vector<std::string> renders(const TestEffectLog& log, bool frames = false)
{
    // With frames = true each entry carries its sub-block start, as in "processBuffers(2,32)@32".
    // The instrument tests compare against that form.
    return calls(log, {TestEffectCall::kProcessFrame, TestEffectCall::kProcessBuffers}, frames);
}

// Sets the test effect's gain and offset in a block of their own.
void setGainAndOffset(Plugin& plugin, Block& block, ParamValue gain, ParamValue offset)
{
    // Queues left from earlier blocks would otherwise ride along into this one.
    block.changes.clear();
    block.changes.add(kGain, gain);
    block.changes.add(kOffset, offset);
    // Example: setGainAndOffset(0.25, 0.5) gives gain 2 * 0.25 = 0.5 and offset 2 * 0.5 - 1 = 0. A
    // run of 16 frames is enough for the processor to take them in.
    ASSERT_EQ(block.run(plugin.processor(), 16), kResultOk);
    // Both lists are emptied, so the caller's next block starts with no queues and no meters from
    // this one.
    block.changes.clear();
    block.meters.clear();
}

// Left = in * gain + offset, right = in * gain - offset, for `channels`
// channels of the block; channels from there up to `passed` carry their
// input; the rest keep kUntouched.
void expectGainAndOffset(const Block& block, int32 frames, int32 channels, float gain, float offset,
                         int32 passed = 0)
{
    // Walks every channel the buffers own, not just the processed ones. Channels past both counts
    // must still hold kUntouched, so callers that pass fewer channels must fillOutput first.
    for (std::size_t c = 0; c < block.buffers.out.size(); ++c) {
        for (int32 i = 0; i < frames; ++i) {
            float expected = kUntouched;
            if (static_cast<int32>(c) < channels) {
                // Channel 0 is the left formula and any higher processed channel uses input 1 with
                // -offset. Callers pass at most 2 processed channels.
                expected =
                    c == 0 ? block.buffers.in[0][i] * gain + offset : block.buffers.in[1][i] * gain - offset;
            } else if (static_cast<int32>(c) < passed) {
                expected = block.buffers.in[c][i];
            }
            // An exact float comparison: the input is in sixteenths and the gains and offsets are
            // short binary fractions, so no rounding is expected.
            ASSERT_EQ(block.buffers.out[c][i], expected) << "channel " << c << " frame " << i;
        }
    }
}

// ---------------------------------------------------------------------------
// Parameter changes

TEST(ProcessingParameterChanges, OnlyTheLastPointOfAQueueCountsForTheWholeBlock)
{
    Plugin plugin(effectPath("Effect"));
    start(plugin);
    auto block = std::make_unique<Block>(2);
    block->fillInput(512);
    // Two points in one queue: 0.25 (gain 0.5) at sample 0 and 0.75 (gain 1.5) at sample 100.
    block->changes.add(kGain, 0.25, 0);
    block->changes.add(kGain, 0.75, 100);
    plugin.log().count = 0;

    ASSERT_EQ(block->run(plugin.processor(), 512), kResultOk);

    // Gain 1.5 from the first sample on; 0.5 never applied.
    EXPECT_EQ(notifications(plugin.log()), std::vector<std::string>{"controlChanged(11)"});
    // Offset stays at its default of 0, so each output is just 1.5 times its input for all 512
    // frames.
    expectGainAndOffset(*block, 512, 2, 1.5f, 0.0f);
}

TEST(ProcessingParameterChanges, NonFiniteValueIsSkippedAndLaterQueuesStillApply)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* name;
        ParamID id;
        double value;
    } cases[] = {
        {"GainNaN", kGain, nan},
        {"GainPlusInfinity", kGain, inf},
        {"GainMinusInfinity", kGain, -inf},
        {"BypassNaN", kBypass, nan}, // NaN differs from 0.0: taken, it would bypass
        {"MidiVolumeInfinity", 2050, inf},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(effectPath("Effect"));
        start(plugin);
        auto block = std::make_unique<Block>(2);
        // Gain 0.5 and offset 0 are in force before the bad value arrives, so an ignored gain
        // leaves 0.5 visible.
        setGainAndOffset(plugin, *block, 0.25, 0.5);
        block->fillInput(64);
        // The non-finite queue comes first, so the offset queue after it shows whether handling
        // went on past the skip.
        block->changes.add(row.id, row.value);
        // 0.75 becomes offset 0.5; together with the unchanged gain of 0.5 it gives the expected
        // outputs.
        block->changes.add(kOffset, 0.75);
        plugin.log().count = 0;

        ASSERT_EQ(block->run(plugin.processor(), 64), kResultOk);

        // MIDI messages are also collected, so a value that produced one instead of being skipped
        // would show up as an extra entry.
        EXPECT_EQ(calls(plugin.log(), {TestEffectCall::kControlChanged, TestEffectCall::kMidiMessage}),
                  std::vector<std::string>{"controlChanged(12)"});
        expectGainAndOffset(*block, 64, 2, 0.5f, 0.5f);
    }
}

TEST(ProcessingParameterChanges, EmptyOrBypassQueueDoesNotEndTheBlocksHandling)
{
    const struct
    {
        const char* name;
        void (*first)(ParameterChanges&);
    } cases[] = {
        {"EmptyQueue",
         [](ParameterChanges& changes) {
             // addParameterData returns a queue with no points. Gain has nothing to take from it
             // and keeps its default of 1.
             int32 index = 0;
             changes.addParameterData(kGain, index);
         }},
        {"BypassQueue", [](ParameterChanges& changes) { changes.add(kBypass, 0.0); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(effectPath("Effect"));
        start(plugin);
        auto block = std::make_unique<Block>(2);
        block->fillInput(64);
        row.first(block->changes);
        // Offset 0.75 becomes plain 0.5; it must still apply after the empty or bypass queue in
        // front of it.
        block->changes.add(kOffset, 0.75);
        plugin.log().count = 0;

        ASSERT_EQ(block->run(plugin.processor(), 64), kResultOk);

        EXPECT_EQ(notifications(plugin.log()), std::vector<std::string>{"controlChanged(12)"});
        expectGainAndOffset(*block, 64, 2, 1.0f, 0.5f);
    }
}

TEST(ProcessingParameterChanges, ButtonCallsItsControlWhateverTheValue)
{
    const struct
    {
        const char* name;
        ParamID id;
        double value;
        const char* expected;
    } cases[] = {
        {"SecondButtonReleased", 32769, 0.0, "controlChanged(51)"},
        {"SecondButtonPressed", 32769, 1.0, "controlChanged(51)"},
        {"ThirdButtonReleased", 32770, 0.0, "controlChanged(52)"},
        {"ThirdButtonHalfway", 32770, 0.5, "controlChanged(52)"},
    };
    // One instance for all rows. Each row clears the queues itself, so only its own button value
    // reaches the processor.
    Plugin plugin(effectPath("Effect"));
    start(plugin);
    auto block = std::make_unique<Block>(2);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        block->changes.clear();
        block->changes.add(row.id, row.value);
        plugin.log().count = 0;

        ASSERT_EQ(block->run(plugin.processor(), 16), kResultOk);

        EXPECT_EQ(notifications(plugin.log()), std::vector<std::string>{row.expected});
    }
}

TEST(ProcessingParameterChanges, EmptyBlockAppliesChangesButTouchesNoAudio)
{
    Plugin plugin(effectPath("Effect"));
    start(plugin);
    auto block = std::make_unique<Block>(2);
    block->fillInput(64);
    // The output is filled across all kMaxFrames, so a zero-frame call that wrote any sample would
    // be caught below.
    block->fillOutput(kUntouched);
    block->changes.add(kGain, 0.25);
    plugin.log().count = 0;

    ASSERT_EQ(block->run(plugin.processor(), 0), kResultOk);

    // processFrame is collected alongside controlChanged, so any rendering during the empty block
    // shows up as an extra entry.
    EXPECT_EQ(calls(plugin.log(), {TestEffectCall::kControlChanged, TestEffectCall::kProcessFrame}),
              std::vector<std::string>{"controlChanged(11)"});
    EXPECT_EQ(block->meters.count, 0);
    // Zero processed channels and zero passed, so every output sample must still be kUntouched.
    expectGainAndOffset(*block, 64, 0, 1.0f, 0.0f);

    // The gain set by the empty block holds for the next one.
    block->changes.clear();
    ASSERT_EQ(block->run(plugin.processor(), 64), kResultOk);
    // Normalised 0.25 from the empty block gives gain 0.5; offset is still 0.
    expectGainAndOffset(*block, 64, 2, 0.5f, 0.0f);
}

// ---------------------------------------------------------------------------
// Effect mode: channels, bypass, meters

TEST(ProcessingEffectMode, ChannelCountsFollowTheArrangement)
{
    const struct
    {
        const char* name;
        SpeakerArrangement arrangement;
        int32 channels;
        const char* frameCall;
        // With more than two channels only channel 0 gets the left formula. Channels from 1 to the
        // channel count carry their input unchanged.
        int32 produced; // output channels the effect writes
    } cases[] = {
        // Beyond the stereo pair the frame has no room: channel 0 is
        // processed and every other channel carries its input.
        {"Mono", SpeakerArr::kMono, 1, "processFrame(1,1)", 1},
        {"Stereo", SpeakerArr::kStereo, 2, "processFrame(2,2)", 2},
        {"LeftRightCentre", SpeakerArr::k30Cine, 3, "processFrame(3,3)", 1},
        {"Quadro", SpeakerArr::k40Music, 4, "processFrame(4,4)", 1},
        {"Surround51", SpeakerArr::k51, 6, "processFrame(6,6)", 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(effectPath("Effect"));
        start(plugin, row.arrangement);
        auto block = std::make_unique<Block>(row.channels);
        // Gain 1.5 and offset 0.5, set in a separate 16-frame block.
        setGainAndOffset(plugin, *block, 0.75, 0.75);
        block->fillInput(256);
        block->fillOutput(kUntouched);
        plugin.log().count = 0;

        ASSERT_EQ(block->run(plugin.processor(), 256), kResultOk);

        EXPECT_EQ(renders(plugin.log()), std::vector<std::string>{row.frameCall});
        // Example for Surround51: channel 0 is in * 1.5 + 0.5, and channels 1 to 5 equal their
        // input.
        expectGainAndOffset(*block, 256, row.produced, 1.5f, 0.5f, row.channels);
    }
}

TEST(ProcessingEffectMode, BypassCopiesTheBusChannelsAndReportsSilentMeters)
{
    const struct
    {
        const char* name;
        SpeakerArrangement arrangement;
        int32 bufferChannels;
        // The number of channels bypass should copy: the smaller of the bus's and the buffers'
        // channel counts, so a mono bus over stereo buffers leaves channel 1 untouched.
        int32 copied;
    } cases[] = {
        {"StereoBus", SpeakerArr::kStereo, 2, 2},
        {"MonoBus", SpeakerArr::kMono, 1, 1},
        {"MonoBusStereoBuffers", SpeakerArr::kMono, 2, 1},
        {"StereoBusMonoBuffers", SpeakerArr::kStereo, 1, 1},
        {"Surround51Bus", SpeakerArr::k51, 6, 6},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(effectPath("Effect"));
        start(plugin, row.arrangement);
        auto block = std::make_unique<Block>(row.bufferChannels);
        // A processed block first, so the meter variable is not 0 already.
        setGainAndOffset(plugin, *block, 0.25, 0.75);
        // Added after setGainAndOffset has cleared the queues, so bypass arrives alone in the
        // block under test.
        block->changes.add(kBypass, 1.0);
        block->fillInput(300);
        block->fillOutput(kUntouched);
        plugin.log().count = 0;

        ASSERT_EQ(block->run(plugin.processor(), 300), kResultOk);

        // Bypass must skip the effect entirely: no frame or buffer call appears in the log.
        EXPECT_EQ(renders(plugin.log()), std::vector<std::string>{});
        for (int32 c = 0; c < row.bufferChannels; ++c) {
            for (int32 i = 0; i < 300; ++i) {
                const float expected = c < row.copied ? block->buffers.in[c][i] : kUntouched;
                ASSERT_EQ(block->buffers.out[c][i], expected) << "channel " << c << " frame " << i;
            }
        }
        ParamValue meter = -1.0;
        // last() must find a meter point, so bypass still reports the meter, and as 0.
        ASSERT_TRUE(block->meters.last(kMeter, meter));
        EXPECT_EQ(meter, 0.0);
    }
}

TEST(ProcessingEffectMode, MeterReportsTheLastLeftOutputAtOffsetZero)
{
    Plugin plugin(effectPath("Effect"));
    start(plugin);
    auto block = std::make_unique<Block>(2);
    // Normalised 0.5 gives gain 1 and 0.625 gives offset 0.25.
    setGainAndOffset(plugin, *block, 0.5, 0.625); // gain 1, offset 0.25
    block->fillInput(100);
    // The fill pattern would put -0.375 here ((99 * 5) % 17 - 8 = -6 sixteenths). 0.5 makes the
    // expected meter value distinct.
    block->buffers.in[0][99] = 0.5f;

    ASSERT_EQ(block->run(plugin.processor(), 100), kResultOk);

    // 0.5 * 1 + 0.25 from the last frame; one queue, one point.
    ASSERT_EQ(block->meters.count, 1);
    EXPECT_EQ(block->meters.queues[0].id, kMeter);
    ASSERT_EQ(block->meters.queues[0].count, 1);
    EXPECT_EQ(block->meters.queues[0].offsets[0], 0);
    EXPECT_EQ(block->meters.queues[0].values[0], 0.75);
}

TEST(ProcessingEffectMode, BlockProcessingEffectGetsOneBufferCallPerBlock)
{
    const struct
    {
        const char* name;
        SpeakerArrangement arrangement;
        int32 channels;
        const char* expected;
    } cases[] = {
        {"Mono", SpeakerArr::kMono, 1, "processBuffers(1,512)"},
        {"Stereo", SpeakerArr::kStereo, 2, "processBuffers(2,512)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(effectPath("Blocks"));
        start(plugin, row.arrangement);
        auto block = std::make_unique<Block>(row.channels);
        setGainAndOffset(plugin, *block, 0.75, 0.75);
        block->fillInput(512);
        plugin.log().count = 0;

        ASSERT_EQ(block->run(plugin.processor(), 512), kResultOk);

        // The block variant gets the whole 512-frame block in a single buffer call; in effect mode
        // there is no sub-division.
        EXPECT_EQ(renders(plugin.log()), std::vector<std::string>{row.expected});
        expectGainAndOffset(*block, 512, row.channels, 1.5f, 0.5f);
    }
}

TEST(ProcessingEffectMode, ProcessingInPlaceMatchesSeparateBuffers)
{
    const struct
    {
        const char* name;
        double bypass;
    } cases[] = {{"Filtering", 0.0}, {"Bypassed", 1.0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Two separate instances so each starts from the same fresh filter state; sharing one
        // would carry state from the first run into the second.
        Plugin separate(lumenfoldModulePath());
        Plugin inPlace(lumenfoldModulePath());
        start(separate);
        start(inPlace);
        auto a = std::make_unique<Block>(2);
        auto b = std::make_unique<Block>(2);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
        for (int32 c = 0; c < 2; ++c) {
            for (int32 i = 0; i < 1024; ++i) {
                a->buffers.in[c][i] = sample(random);
                // b's input goes into its output buffers because the in-place run reads from
                // there. Both runs therefore see identical samples.
                b->buffers.out[c][i] = a->buffers.in[c][i];
            }
        }
        for (Block* block : {a.get(), b.get()}) {
            block->changes.add(kFrequency, 0.05);
            block->changes.add(kModSource, 1.0); // self-modulation: the input steers the filter
            block->changes.add(kBypass, row.bypass);
        }

        ASSERT_EQ(a->run(separate.processor(), 1024), kResultOk);
        ASSERT_EQ(b->run(inPlace.processor(), 1024, true), kResultOk);

        for (int32 c = 0; c < 2; ++c) {
            for (int32 i = 0; i < 1024; ++i) {
                // Bit-exact agreement, both when filtering and when bypassed.
                ASSERT_EQ(b->buffers.out[c][i], a->buffers.out[c][i]) << "channel " << c << " frame " << i;
            }
        }
    }
}

TEST(ProcessingEffectMode, MissingBuffersRenderNothing)
{
    const struct
    {
        const char* name;
        const char* variant;
        void (*damage)(ProcessData&, AudioBuffers&);
    } cases[] = {
        {"NoBuses", "Effect",
         [](ProcessData& data, AudioBuffers&) {
             data.numInputs = 0;
             data.numOutputs = 0;
             data.inputs = nullptr;
             data.outputs = nullptr;
         }},
        {"NoOutputBus", "Effect",
         [](ProcessData& data, AudioBuffers&) {
             data.numOutputs = 0;
             data.outputs = nullptr;
         }},
        {"NoChannelArrays", "Effect",
         [](ProcessData&, AudioBuffers& buffers) {
             buffers.inputBus.channelBuffers32 = nullptr;
             buffers.outputBus.channelBuffers32 = nullptr;
         }},
        {"ZeroChannels", "Effect",
         [](ProcessData&, AudioBuffers& buffers) {
             buffers.inputBus.numChannels = 0;
             buffers.outputBus.numChannels = 0;
         }},
        {"NullLeftInput", "Effect",
         [](ProcessData&, AudioBuffers& buffers) { buffers.inPointers[0] = nullptr; }},
        {"NullRightOutput", "Effect",
         [](ProcessData&, AudioBuffers& buffers) { buffers.outPointers[1] = nullptr; }},
        {"InstrumentNoOutputBus", "Instrument",
         [](ProcessData& data, AudioBuffers&) {
             data.numOutputs = 0;
             data.outputs = nullptr;
         }},
        {"InstrumentNullRightOutput", "Instrument",
         [](ProcessData&, AudioBuffers& buffers) { buffers.outPointers[1] = nullptr; }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const bool instrument = std::string(row.variant) == "Instrument";
        Plugin plugin(effectPath(row.variant));
        start(plugin, SpeakerArr::kStereo, instrument);
        auto block = std::make_unique<Block>(2, !instrument);
        block->fillOutput(kUntouched);
        // run is not used here: it would reattach the buffers and undo the damage. The block is
        // wired by hand, the buffers are damaged, and process is called directly.
        block->data = ProcessData();
        block->buffers.attach(block->data, 128);
        block->data.inputParameterChanges = &block->changes;
        block->data.outputParameterChanges = &block->meters;
        // Each damage is applied after attach, so it edits the already-attached ProcessData or the
        // bus structures it points into.
        row.damage(block->data, block->buffers);
        plugin.log().count = 0;

        // EXPECT rather than ASSERT, so the render and output checks below still run if the return
        // code is wrong.
        EXPECT_EQ(plugin.processor()->process(block->data), kResultOk);

        EXPECT_EQ(renders(plugin.log()), std::vector<std::string>{});
        for (int32 i = 0; i < 128; ++i) {
            // Only output channel 0 is checked, because in several rows the other channel's
            // pointer is the damaged one.
            ASSERT_EQ(block->buffers.out[0][i], kUntouched) << "frame " << i;
        }
    }
}

TEST(ProcessingEffectMode, ProcessBeforeActivationDoesNotCrash)
{
    const struct
    {
        const char* name;
        bool initialize;
    } cases[] = {{"NotInitialized", false}, {"InitializedOnly", true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // No start call: the processor gets a block without setup or activation, and at most
        // initialize. It only has to return kResultOk without crashing.
        Plugin plugin(lumenfoldModulePath());
        ASSERT_TRUE(plugin.module.loaded()) << plugin.module.error();
        if (row.initialize) {
            ASSERT_EQ(plugin.instance.initialize(), kResultOk);
        }
        auto block = std::make_unique<Block>(2);
        block->fillInput(256);
        block->changes.add(kDryWet, 0.25);

        EXPECT_EQ(block->run(plugin.processor(), 256), kResultOk);
    }
}

// ---------------------------------------------------------------------------
// Lumenfold through the binding, bit for bit

TEST(ProcessingLumenfold, DryWetZeroPassesTheInputExactly)
{
    const struct
    {
        const char* name;
        SpeakerArrangement arrangement;
        int32 channels;
    } cases[] = {{"Mono", SpeakerArr::kMono, 1}, {"Stereo", SpeakerArr::kStereo, 2}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(lumenfoldModulePath());
        start(plugin, row.arrangement);
        auto block = std::make_unique<Block>(row.channels);
        // A fixed seed makes the input, and so any failure, the same on every run.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
        for (auto& channel : block->buffers.in) {
            for (float& x : channel) {
                x = sample(random);
            }
        }
        // The filter is busy (a corner near 1 kHz, steered by the input), but
        // (1 - 0) x + 0 y is x whatever y is.
        block->changes.add(kDryWet, 0.0);
        block->changes.add(kFrequency, 0.05);
        block->changes.add(kModSource, 1.0);

        ASSERT_EQ(block->run(plugin.processor(), 2048), kResultOk);

        for (int32 c = 0; c < row.channels; ++c) {
            for (int32 i = 0; i < 2048; ++i) {
                ASSERT_EQ(block->buffers.out[c][i], block->buffers.in[c][i])
                    << "channel " << c << " frame " << i;
            }
        }
    }
}

TEST(ProcessingLumenfold, FullyWetImpulseGivesTheAllPassResponse)
{
    Plugin plugin(lumenfoldModulePath());
    start(plugin);
    auto block = std::make_unique<Block>(2);
    // Only left sample 0 is set. The existing comment's stream L0 = 1, R0 = 0 relies on everything
    // else being zero.
    block->buffers.in[0][0] = 1.0f;
    block->changes.add(kDryWet, 1.0); // 100 %: the output is the section alone

    ASSERT_EQ(block->run(plugin.processor(), 8), kResultOk);

    // Default corner 1 Hz at 44.1 kHz: the first-order all-pass
    // H(z) = (c + z^-1) / (1 + c z^-1) with K = tan(pi * 1 / 44100) and
    // c = (float)(K - 1) / (float)(K + 1). The left and right samples share one
    // section, so the stream is L0 = 1, R0 = 0, ...: h[0] = c on the left, and
    // h[1] = 1 - c * c (the product rounded to float, then subtracted) on the right.
    const double k = std::tan(kPi * 1.0 / 44100.0);
    const float c = static_cast<float>(k - 1.0) / static_cast<float>(k + 1.0);
    const float cc = c * c;
    // Exact equality holds only because c is rounded through float the same way the section
    // computes it.
    EXPECT_EQ(block->buffers.out[0][0], c);
    EXPECT_EQ(block->buffers.out[1][0], 1.0f - cc);
}

// A 32-bit value of Lumenfold's state, read at its byte offset: Waveform at
// 12, Depth at 24, ORDER at 32, Mod Source at 36.
uint32_t storedBits(IComponent* component, std::size_t offset)
{
    MemoryStream stream;
    EXPECT_EQ(component->getState(&stream), kResultOk);
    uint32_t bits = 0;
    // If the state is shorter than offset + 4 bytes, or has no data, the result is 0. A 0 reads as
    // item 0 of a list.
    if (stream.getData() && static_cast<std::size_t>(stream.getSize()) >= offset + 4) {
        // memcpy rather than a cast avoids alignment and aliasing trouble when reading at an
        // arbitrary byte offset.
        std::memcpy(&bits, stream.getData() + offset, 4); // little-endian, as this machine
    }
    return bits;
}

float storedFloat(IComponent* component, std::size_t offset)
{
    const uint32_t bits = storedBits(component, offset);
    float value;
    // Reinterprets the stored bits as a float without converting the value, so Depth is compared
    // exactly as stored.
    std::memcpy(&value, &bits, 4);
    return value;
}

// What a host shows for a list parameter is what plays, between list
// positions too: generic sliders and smoothed automation send such values.
TEST(ProcessingLumenfold, ListParametersPlayTheItemTheHostShows)
{
    const struct
    {
        ParamID id;
        std::size_t offset;
        std::vector<std::string> items;
    } lists[] = {
        {kWaveform, 12, {"sine", "saw", "tri", "square"}},
        {kOrder, 32, {"FIRST", "SECOND"}},
        {kModSource, 36, {"NONE", "LFO", "SELF"}},
    };
    Plugin plugin(lumenfoldModulePath());
    start(plugin);
    auto block = std::make_unique<Block>(2);
    for (const auto& list : lists) {
        // 41 values from 0 to 1 in steps of 0.025. Most of them fall between list positions, where
        // rounding choices differ.
        for (int step = 0; step <= 40; ++step) {
            const ParamValue value = step / 40.0;
            block->changes.clear();
            block->changes.add(list.id, value);
            ASSERT_EQ(block->run(plugin.processor(), 16), kResultOk);

            // The stored index is what the processor plays. Checking it against the host's text
            // means both map the same normalised value to the same item.
            const uint32_t item = storedBits(plugin.instance.component, list.offset);
            // ASSERT stops the list before list.items[item] could index past its end.
            ASSERT_LT(item, list.items.size());
            EXPECT_EQ(plugin.instance.text(list.id, value), list.items[item])
                << "parameter " << list.id << " at " << value;
        }
    }
}

// Within one block the queues may come in any order; SELF never runs past
// Depth 4 in first order or 0.4 in second.
TEST(ProcessingLumenfold, SelfDepthLimitHoldsWhateverTheQueueOrder)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<ParamID, ParamValue>> queues;
        float depth;
    } cases[] = {
        {"DepthBeforeSource", {{kDepth, 1.0}, {kModSource, 1.0}}, 4.0f},
        {"SourceBeforeDepth", {{kModSource, 1.0}, {kDepth, 1.0}}, 4.0f},
        {"SecondOrderLast", {{kDepth, 1.0}, {kModSource, 1.0}, {kOrder, 1.0}}, 0.4f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(lumenfoldModulePath());
        start(plugin);
        auto block = std::make_unique<Block>(2);
        for (const auto& queue : row.queues) {
            block->changes.add(queue.first, queue.second);
        }
        ASSERT_EQ(block->run(plugin.processor(), 64), kResultOk);
        // Depth is read from the saved state at byte 24, not from the host parameter, so the test
        // sees the limited value.
        EXPECT_EQ(storedFloat(plugin.instance.component, 24), row.depth);
    }
}

TEST(ProcessingLumenfold, AnyBlockSizeWithAutomationGivesFiniteOutput)
{
    Plugin plugin(lumenfoldModulePath());
    start(plugin);
    auto block = std::make_unique<Block>(2);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::uniform_real_distribution<double> normalised(0.0, 1.0);
    // Fixed sizes around 32, powers of two and the 8192 limit, including 0 and 1, plus 48 random
    // sizes below.
    std::vector<int32> sizes = {0, 1, 2, 31, 32, 33, 64, 100, 511, 512, 513, 1024, 4095, 4096, 8191, 8192};
    std::uniform_int_distribution<int32> anySize(0, kMaxFrames);
    for (int n = 0; n < 48; ++n) {
        sizes.push_back(anySize(random));
    }

    // The instance carries its state through every size and through the switch from noise to
    // silence, where a filter fed only zeros must still stay finite.
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silence" : "noise");
        for (int32 frames : sizes) {
            block->changes.clear();
            block->meters.clear();
            // Point offsets are kept within the block; for zero frames the only offset is 0.
            std::uniform_int_distribution<int32> offset(0, frames > 0 ? frames - 1 : 0);
            // Ids 0 to 7 cover Lumenfold's parameters with random values at random offsets.
            for (ParamID id = 0; id < 8; ++id) {
                block->changes.add(id, normalised(random), offset(random));
            }
            // About one block in ten is bypassed, so moving in and out of bypass is exercised
            // along the way.
            block->changes.add(kBypass, normalised(random) < 0.1 ? 1.0 : 0.0);
            for (auto& channel : block->buffers.in) {
                for (int32 i = 0; i < frames; ++i) {
                    channel[i] = silent ? 0.0f : sample(random);
                }
            }

            ASSERT_EQ(block->run(plugin.processor(), frames), kResultOk);

            for (int32 c = 0; c < 2; ++c) {
                for (int32 i = 0; i < frames; ++i) {
                    // Only the first `frames` samples are checked; samples past the block's end
                    // are not the processor's to write.
                    ASSERT_TRUE(std::isfinite(block->buffers.out[c][i]))
                        << frames << " frames, channel " << c << " frame " << i << ": "
                        << block->buffers.out[c][i];
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Instrument mode

TEST(ProcessingInstrumentMode, RendersTheWholeBlockInSubBlocksOfAtMost32)
{
    const struct
    {
        const char* name;
        const char* variant;
        std::vector<std::string> expected;
    } cases[] = {
        {"Frames", "Instrument", {"processFrame(2,2)@0"}},
        {"Blocks",
         "InstrumentBlocks",
         {"processBuffers(2,32)@0", "processBuffers(2,32)@32", "processBuffers(2,6)@64"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(effectPath(row.variant));
        start(plugin, SpeakerArr::kStereo, true);
        auto block = std::make_unique<Block>(2, false);
        // Normalised 0.5 gives gain 1 and 0.75 gives offset 0.5. With no input bus the instrument
        // sees silence, so its output is +0.5 and -0.5.
        setGainAndOffset(plugin, *block, 0.5, 0.75);
        // A value no frame should keep, so any sample left unwritten fails the check.
        block->fillOutput(9.0f);
        block->changes.add(kBypass, 1.0); // an instrument is never bypassed
        plugin.log().count = 0;

        ASSERT_EQ(block->run(plugin.processor(), 70), kResultOk);

        // The block variant gets 70 frames as 32 + 32 + 6, starting at 0, 32 and 64. The frame
        // variant logs one call at 0.
        EXPECT_EQ(renders(plugin.log(), true), row.expected);
        // Silent input: every frame is +offset on the left, -offset on the right.
        for (int32 i = 0; i < 70; ++i) {
            ASSERT_EQ(block->buffers.out[0][i], 0.5f) << "frame " << i;
            ASSERT_EQ(block->buffers.out[1][i], -0.5f) << "frame " << i;
        }
    }
}

TEST(ProcessingInstrumentMode, EventsArriveBeforeTheSubBlockHoldingTheirOffset)
{
    const struct
    {
        const char* name;
        int32 frames;
        std::vector<int32> offsets;
        std::vector<std::string> expected;
    } cases[] = {
        {"SubBlockStarts",
         64,
         {0, 32, 40},
         {"noteOn(0,60,127)@0", "noteOn(0,61,127)@0", "noteOn(0,62,127)@32"}},
        {"AtBlockEnd", 64, {64}, {"noteOn(0,60,127)@32"}},
        {"BeyondBlockEnd", 64, {65}, {}},
        {"InShortLastSubBlock", 70, {65, 70}, {"noteOn(0,60,127)@64", "noteOn(0,61,127)@64"}},
        {"BeyondShortLastSubBlock", 70, {20, 71}, {"noteOn(0,60,127)@0"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Plugin plugin(effectPath("Instrument"));
        start(plugin, SpeakerArr::kStereo, true);
        auto block = std::make_unique<Block>(2, false);
        int16 pitch = 60;
        for (int32 offset : row.offsets) {
            Event event{};
            event.type = Event::kNoteOnEvent;
            event.sampleOffset = offset;
            // Pitch rises with each event, so every logged noteOn identifies which offset it came
            // from.
            event.noteOn.pitch = pitch++;
            event.noteOn.velocity = 1.0f;
            block->events.addEvent(event);
        }
        plugin.log().count = 0;

        ASSERT_EQ(block->run(plugin.processor(), row.frames), kResultOk);

        EXPECT_EQ(calls(plugin.log(), {TestEffectCall::kNoteOn}, true), row.expected);
    }
}

// ---------------------------------------------------------------------------
// Real-time safety

// The module imports operator new dynamically, so its allocations land in
// the counter this executable links in; the check below makes sure of it
// before trusting a zero.
TEST(ProcessingRealTime, ProcessAllocatesNothing)
{
    const struct
    {
        const char* name;
        std::string (*path)();
        bool instrument;
    } cases[] = {
        {"Lumenfold", [] { return lumenfoldModulePath(); }, false},
        {"EffectWithMeter", [] { return effectPath("Effect"); }, false},
        {"InstrumentWithEvents", [] { return effectPath("Instrument"); }, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Module module(row.path());
        ASSERT_TRUE(module.loaded()) << module.error();
        // Counting around the constructor proves the module's allocations reach this executable's
        // counter. Without that, the zero checked at the end would prove nothing.
        const int64_t beforeInstance = AllocationCounter::allocations();
        Instance instance(module);
        ASSERT_NE(instance.component, nullptr);
        ASSERT_GT(AllocationCounter::allocations(), beforeInstance)
            << "the module's allocations are not counted";
        ASSERT_EQ(instance.initialize(), kResultOk);
        if (!row.instrument) {
            ASSERT_EQ(instance.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo), kResultTrue);
        }
        ASSERT_EQ(instance.setup(44100.0), kResultOk);
        ASSERT_EQ(instance.activate(), kResultOk);

        auto block = std::make_unique<Block>(2, !row.instrument);
        block->fillInput(kMaxFrames);
        // Each id gets two points, at offsets 0 and 7, so every queue has more than one point to
        // walk.
        const ParamID ids[] = {0,    1,    2,    3,    4,    5,    6,    7,     2048,
                               2049, 2050, 2051, 2052, 2053, 2054, 2055, 32769, 32770};
        for (ParamID id : ids) {
            block->changes.add(id, 0.5, 0);
            block->changes.add(id, 0.25, 7);
        }
        // Added after the loop, so the bypass queue is the last one; the loop below relies on that
        // position.
        block->changes.add(kBypass, 0.0);
        static const TChar marker[] = u"VIREMIDI";
        for (int32 e = 0; e < 24; ++e) {
            Event event{};
            // Offsets run from 0 to 460 in steps of 20. With sizes such as 1, 33 or 64 many events
            // fall beyond the block, so both delivery and dropping run.
            event.sampleOffset = e * 20;
            if (e % 3 == 2) {
                event.type = Event::kChordEvent;
                event.chord = {0, 176, 1, 64, marker};
            } else {
                event.type = e % 3 == 0 ? Event::kNoteOnEvent : Event::kNoteOffEvent;
                event.noteOn.pitch = static_cast<int16>(40 + e);
                event.noteOn.velocity = 0.75f;
            }
            block->events.addEvent(event);
        }
        // Sizes cycle through these seven, with 0 and 1 among them, so short, empty and long
        // blocks are all measured.
        const int32 sizes[] = {512, 1, 33, 0, 480, 64, 1000};

        bool processed = true;
        const int64_t before = AllocationCounter::allocations();
        for (int n = 0; n < 300; ++n) {
            for (int32 q = 0; q < block->changes.count; ++q) {
                // Each pass writes (n % 11) / 10 into the last point of every queue: values 0 to 1
                // in tenths. Every call then sees changed parameter values.
                block->changes.queues[q].values[block->changes.queues[q].count - 1] = (n % 11) / 10.0;
            }
            // Overwrites the bypass queue's single point after the loop above: 1.0 on every fifth
            // pass, 0.0 otherwise, so bypass switches on and off.
            block->changes.queues[block->changes.count - 1].values[0] = n % 5 == 0 ? 1.0 : 0.0;
            block->meters.clear();
            // Lumenfold may not export the log. Where it does, the log is reset each pass so the
            // call log does not keep growing across 300 calls.
            if (TestEffectLogFunction function =
                    reinterpret_cast<TestEffectLogFunction>(module.symbol("lumenfoldTestEffectLog"))) {
                function()->count = 0;
            }
            // The call comes first in the && expression so that it runs on every pass, even after
            // an earlier failure has made processed false.
            processed = block->run(instance.processor, sizes[n % 7]) == kResultOk && processed;
        }
        const int64_t after = AllocationCounter::allocations();

        EXPECT_TRUE(processed);
        // Everything between the two readings counts, host-side run and list handling included, so
        // none of it may allocate either.
        EXPECT_EQ(after - before, 0);
    }
}

} // namespace
