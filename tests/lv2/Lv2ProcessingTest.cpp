// The LV2 entry's sound against the VST3 module's, loaded by the test host:
// the same settings and block boundaries give the same samples, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "HostProcessData.h"
#include "Lv2Host.h"

namespace {

using Signal = std::vector<std::vector<float>>;
constexpr double kSampleRate = 48000.0;
// VST3 parameter id that renderVst3 sends in place of the LV2 "enabled" port.
constexpr int kBypassId = 2056;

// One setting, given as an LV2 port symbol and the plain value that port holds.
struct PortValue
{
    const char* symbol;
    float value;
};

// The VST3 title of a port: the description names ports by their parameter's title.
std::string titleOf(const std::string& symbol)
{
    // Maps LV2 symbols to VST3 parameter titles; a symbol not in this table gives an empty title.
    static const std::pair<const char*, const char*> kTitles[] = {
        {"rate", "Rate"},   {"waveform", "Waveform"}, {"frequency", "Frequency"}, {"resonance", "Resonance"},
        {"depth", "Depth"}, {"dry_wet", "Dry/Wet"},   {"order", "ORDER"},         {"mod_source", "Mod Source"},
    };
    for (const auto& title : kTitles) {
        if (symbol == title.first) {
            return title.second;
        }
    }
    return "";
}

Signal noise(int frames, unsigned seed)
{
    // A fixed seed gives the same signal on every call, so both renders get identical input; each
    // frame draws left, then right.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    Signal signal(2, std::vector<float>(static_cast<std::size_t>(frames)));
    for (int i = 0; i < frames; ++i) {
        signal[0][static_cast<std::size_t>(i)] = sample(random);
        signal[1][static_cast<std::size_t>(i)] = sample(random);
    }
    return signal;
}

// The VST3 module in blocks of the given lengths; `later` changes at the start of block `laterBlock`.
Signal renderVst3(const Signal& input, const std::vector<int>& blocks, const std::vector<PortValue>& settings,
                  int laterBlock = -1, const std::vector<PortValue>& later = {})
{
    using namespace Steinberg::Vst;
    // If the module yields no component, the test fails and the output stays silent.
    TestHost::Module module(TestHost::lumenfoldModulePath());
    TestHost::Instance instance(module);
    Signal output(2, std::vector<float>(input[0].size(), 0.0f));
    if (!instance.component) {
        ADD_FAILURE() << "no VST3 instance: " << module.error();
        return output;
    }
    // The longest block is both the maximum passed to setup and the size of the shared buffers.
    const int longest = *std::max_element(blocks.begin(), blocks.end());
    EXPECT_EQ(instance.initialize(), Steinberg::kResultOk);
    EXPECT_EQ(instance.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo), Steinberg::kResultTrue);
    EXPECT_EQ(instance.setup(kSampleRate, longest), Steinberg::kResultOk);
    EXPECT_EQ(instance.activate(), Steinberg::kResultOk);

    // Builds one set of parameter changes. The "enabled" port is inverted into the bypass
    // parameter, so enabled 0 sends 1 and any positive value sends 0. Other ports are converted
    // from plain to normalized by the controller.
    auto changesFor = [&](const std::vector<PortValue>& values) {
        auto changes = std::make_unique<TestHost::ParameterChanges>();
        for (const PortValue& setting : values) {
            if (std::string(setting.symbol) == "enabled") {
                changes->add(kBypassId, setting.value > 0.0f ? 0.0 : 1.0);
                continue;
            }
            const ParamID id = instance.idOf(titleOf(setting.symbol));
            EXPECT_NE(id, 0xFFFFFFFFu) << setting.symbol;
            // The processor's own conversion from the plain value a port holds.
            changes->add(id, instance.controller->plainParamToNormalized(id, setting.value));
        }
        return changes;
    };
    // Both change sets are made before processing. First goes with block 0 and second with
    // laterBlock, so a laterBlock of 0 would use first only.
    auto first = changesFor(settings);
    auto second = changesFor(later);
    TestHost::AudioBuffers buffers(2, longest);
    std::size_t start = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const int length = blocks[b];
        for (int c = 0; c < 2; ++c) {
            // Each block's frames are copied into the start of the fixed buffers and copied back
            // out at the same offset.
            std::copy_n(input[c].begin() + static_cast<long>(start), length, buffers.in[c].begin());
        }
        ProcessData data;
        buffers.attach(data, length);
        data.inputParameterChanges =
            b == 0 ? first.get() : static_cast<int>(b) == laterBlock ? second.get() : nullptr;
        EXPECT_EQ(instance.processor->process(data), Steinberg::kResultOk);
        for (int c = 0; c < 2; ++c) {
            std::copy_n(buffers.out[c].begin(), length, output[c].begin() + static_cast<long>(start));
        }
        // start is the running frame offset; for example, with blocks 512, 1 and 700, the fourth
        // block starts at 1213.
        start += static_cast<std::size_t>(length);
    }
    return output;
}

// The LV2 bundle through lilv in the same blocks, the ports set before the first run.
Signal renderLv2(const Signal& input, const std::vector<int>& blocks, const std::vector<PortValue>& settings,
                 int laterBlock = -1, const std::vector<PortValue>& later = {}, int announcedMaxBlock = 0)
{
    Signal output(2, std::vector<float>(input[0].size(), 0.0f));
    Lv2Test::World world(LUMENFOLD_LV2_BUNDLE_DIR);
    // An announcedMaxBlock of 0 means no block-length option reaches the plug-in.
    Lv2Test::Instance instance(world, kSampleRate, announcedMaxBlock);
    if (!instance.made()) {
        ADD_FAILURE() << "no LV2 instance";
        return output;
    }
    // All settings are written before activate and the first run, as a restoring host does.
    for (const PortValue& setting : settings) {
        EXPECT_GE(instance.port(setting.symbol), 0) << setting.symbol;
        instance.set(setting.symbol, setting.value);
    }
    instance.activate();
    std::size_t start = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        // Later values are set just before laterBlock runs, matching the VST3 changes that arrive
        // at the start of that block.
        if (static_cast<int>(b) == laterBlock) {
            for (const PortValue& setting : later) {
                instance.set(setting.symbol, setting.value);
            }
        }
        // Pointers into the whole signals, offset by start, so the plug-in reads and writes in
        // place without copies.
        const float* in[2] = {input[0].data() + start, input[1].data() + start};
        float* out[2] = {output[0].data() + start, output[1].data() + start};
        instance.run(in, out, blocks[b]);
        start += static_cast<std::size_t>(blocks[b]);
    }
    return output;
}

// Sum of the block lengths, which is the frame count the input must cover.
int total(const std::vector<int>& blocks)
{
    int frames = 0;
    for (int length : blocks) {
        frames += length;
    }
    return frames;
}

TEST(Lv2Processing, EqualsTheVst3ModuleBitForBitInEveryMode)
{
    // These sum to 2048 frames and include a one-frame block. Block 3 starts at frame 1213, and
    // the rows announcing 128 get blocks of 512 and 700 that exceed it.
    const std::vector<int> blocks = {512, 1, 700, 512, 323};
    const struct
    {
        const char* name;
        std::vector<PortValue> settings;
        std::vector<PortValue> later; // at the start of the fourth block
        int announcedMaxBlock;
    } rows[] = {
        {"Defaults", {}, {}, 0},
        {"LfoSineFirstOrder", {{"mod_source", 1}, {"depth", 80}, {"rate", 2}}, {}, 0},
        {"LfoSawSecondOrder",
         {{"mod_source", 1}, {"waveform", 1}, {"order", 1}, {"resonance", 40}, {"depth", 60}, {"rate", 0.5f}},
         {},
         0},
        {"LfoTri", {{"mod_source", 1}, {"waveform", 2}, {"depth", 100}, {"rate", 7}}, {}, 0},
        {"LfoSquare", {{"mod_source", 1}, {"waveform", 3}, {"depth", 50}, {"rate", 3}, {"dry_wet", 100}}, {}, 0},
        {"SelfSweep", {{"mod_source", 2}, {"depth", 70}, {"order", 1}, {"resonance", 20}}, {}, 0},
        {"FixedNotch", {{"frequency", 800}, {"order", 1}, {"resonance", 40}, {"dry_wet", 50}}, {}, 0},
        {"BypassOn", {{"enabled", 0}, {"mod_source", 1}, {"depth", 80}}, {}, 0},
        {"ChangedBetweenBlocks",
         {{"mod_source", 1}, {"depth", 80}},
         {{"depth", 20}, {"frequency", 2500}, {"mod_source", 0}, {"enabled", 0}},
         0},
        {"BypassSwitchedOff", {{"enabled", 0}, {"frequency", 300}}, {{"enabled", 1}}, 0},
        // Blocks longer than the host announced are processed in pieces.
        {"LongBlocksSliced", {{"mod_source", 1}, {"depth", 90}, {"rate", 5}}, {}, 128},
    };
    // One input serves every row. Each row renders both formats with its later changes at block 3,
    // and the whole signals must be equal as floats, bit for bit.
    const Signal input = noise(total(blocks), 11);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Signal expected = renderVst3(input, blocks, row.settings, 3, row.later);
        const Signal output = renderLv2(input, blocks, row.settings, 3, row.later, row.announcedMaxBlock);
        EXPECT_TRUE(output == expected);
    }
    // The settings are heard: a sweep is neither the input nor the defaults' output.
    const Signal defaults = renderVst3(input, blocks, {});
    // Renders from the VST3 module only, to show that the settings change the sound, so the
    // equalities above compare distinct results.
    const Signal sweep = renderVst3(input, blocks, rows[1].settings);
    EXPECT_FALSE(sweep == input);
    EXPECT_FALSE(sweep == defaults);
    // Bypass passes the input exactly.
    EXPECT_TRUE(renderLv2(input, blocks, {{"enabled", 0}}) == input);
}

// A host restoring a project sets every port, then runs: the first block
// already sounds as saved.
TEST(Lv2Processing, FirstBlockAfterPortsAreSetSoundsAsSaved)
{
    // Sets every port that titleOf knows, in one 512-frame block.
    const std::vector<PortValue> saved = {{"mod_source", 1}, {"waveform", 2}, {"order", 1}, {"rate", 3},
                                          {"frequency", 2000}, {"resonance", 40}, {"depth", 80}, {"dry_wet", 70}};
    const Signal input = noise(512, 5);
    const Signal expected = renderVst3(input, {512}, saved);
    EXPECT_TRUE(renderLv2(input, {512}, saved) == expected);
    // The saved settings must sound different from the defaults, or the equality above would prove
    // nothing.
    EXPECT_FALSE(renderVst3(input, {512}, {}) == expected);
}

TEST(Lv2Processing, RunAllocatesNothing)
{
    Lv2Test::World world(LUMENFOLD_LV2_BUNDLE_DIR);
    // Announces 256 frames, so a 1024-frame run is processed in pieces.
    Lv2Test::Instance instance(world, kSampleRate, 256);
    ASSERT_TRUE(instance.made());
    const Signal input = noise(1024, 3);
    Signal output(2, std::vector<float>(1024));
    const float* in[2] = {input[0].data(), input[1].data()};
    float* out[2] = {output[0].data(), output[1].data()};
    // The MIDI list is built before counting starts, so its own allocations fall outside the
    // measured span.
    const std::vector<Lv2Test::MidiMessage> midi = {
        {0, {0xB0, 1, 64}}, {10, {0xE0, 0, 64}}, {300, {0x90, 60, 100}}, {900, {0x80, 60, 0}}, {950, {0xF8}}};
    // Activation may allocate, but the count of live allocations must not drop below the count
    // taken before it.
    const int64_t live = AllocationCounter::live();
    instance.activate(); // allocating here is allowed; the runs below must not
    ASSERT_GE(AllocationCounter::live(), live);
    // Only allocations made after activation count; set and run alike must add none.
    const int64_t before = AllocationCounter::allocations();
    // A hundred runs alternate 1024 and 100 frames. They cycle depth, move mod_source through 0 to
    // 2 and bypass on every seventh run.
    for (int n = 0; n < 100; ++n) {
        instance.set("depth", static_cast<float>(n % 100));
        instance.set("mod_source", static_cast<float>(n % 3));
        instance.set("enabled", n % 7 == 0 ? 0.0f : 1.0f);
        instance.run(in, out, n % 2 == 0 ? 1024 : 100, midi); // 1024: sliced into four pieces
    }
    EXPECT_EQ(AllocationCounter::allocations() - before, 0);
}

} // namespace
