// The LV2 bundle as hosts read it: lv2info as a process, lilv in this one,
// and the bundle where an installation puts it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "Lv2Host.h"
#include "lv2/atom/atom.h"
#include "lv2/core/lv2.h"
#include "lv2/midi/midi.h"
#include "lv2/port-props/port-props.h"
#include "lv2/units/units.h"

namespace {

using TestSupport::runCommand;

// A folder of the test's own, removed afterwards.
class TempDir
{
public:
    TempDir()
    {
        // mkdtemp rewrites the XXXXXX in place. On failure, path stays empty, and every test
        // asserts against that before using it.
        char name[] = "/tmp/lv2-test-XXXXXX";
        path = mkdtemp(name) ? name : "";
    }
    ~TempDir()
    {
        // An empty path is skipped, so rm never runs on an empty quoted path.
        if (!path.empty()) {
            runCommand("rm -rf '" + path + "'");
        }
    }
    std::string path;
};

// lilv tries every entry of an LV2_PATH folder as a bundle, and the build
// folder holds much else: the path given is a folder with the bundle alone.
TEST(Lv2Bundle, Lv2infoReadsItWithoutAWarning)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // A symlink makes the LV2_PATH folder hold this bundle alone, which is what the comment above
    // the test calls for.
    ASSERT_EQ(symlink(LUMENFOLD_LV2_BUNDLE_DIR, (dir.path + "/Lumenfold.lv2").c_str()), 0);
    // Two runs split the streams. The first keeps stdout only. In the second, 2>&1 >/dev/null
    // points stderr at the pipe before stdout is discarded, so only stderr is captured; reversing
    // the redirections would lose it.
    const auto stdoutRun = runCommand("LV2_PATH='" + dir.path + "' lv2info " + Lv2Test::kPluginUri + " 2>/dev/null");
    const auto stderrRun = runCommand("LV2_PATH='" + dir.path + "' lv2info " + Lv2Test::kPluginUri + " 2>&1 >/dev/null");
    EXPECT_EQ(stdoutRun.status, 0);
    EXPECT_NE(stdoutRun.output.find("Name:              Lumenfold"), std::string::npos) << stdoutRun.output;
    EXPECT_NE(stdoutRun.output.find("Lumenfold_dsp.so"), std::string::npos) << stdoutRun.output;
    EXPECT_EQ(stderrRun.status, 0);
    // Any warning or error from lilv would make stderr non-empty.
    EXPECT_EQ(stderrRun.output, "");

    // The build folder itself: lilv complains of the entries that are no
    // bundles (CMakeFiles, ...), never of ours, and warns of nothing.
    const auto fromBuild =
        runCommand(std::string("LV2_PATH='") + LUMENFOLD_BUILD_DIR + "' lv2info " + Lv2Test::kPluginUri + " 2>&1 >/dev/null");
    EXPECT_EQ(fromBuild.status, 0);
    EXPECT_EQ(fromBuild.output.find("warning"), std::string::npos) << fromBuild.output;
    // lilv may complain about other build entries, but the bundle's own name must never appear in
    // the output.
    EXPECT_EQ(fromBuild.output.find("Lumenfold.lv2"), std::string::npos) << fromBuild.output;
}

TEST(Lv2Bundle, LilvFindsTheDspModuleAndNoOtherPlugIn)
{
    Lv2Test::World world(LUMENFOLD_LV2_BUNDLE_DIR);
    const LilvPlugin* plugin = world.plugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_TRUE(lilv_plugin_verify(plugin));
    // Only this bundle's directory is loaded, so exactly one plug-in must be found.
    EXPECT_EQ(lilv_plugins_size(lilv_world_get_all_plugins(world.world())), 1u);
    const std::string binary = lilv_node_as_uri(lilv_plugin_get_library_uri(plugin));
    // The library URI is the file URI of the module path the build defines.
    EXPECT_EQ(binary, std::string("file://") + LUMENFOLD_LV2_MODULE_PATH);
    LilvNode* name = lilv_plugin_get_name(plugin);
    EXPECT_STREQ(lilv_node_as_string(name), "Lumenfold");
    lilv_node_free(name);
    // A host need give nothing: without urid:map only MIDI goes unheard.
    LilvNodes* required = lilv_plugin_get_required_features(plugin);
    // No required features, so any host may load the plug-in.
    EXPECT_EQ(lilv_nodes_size(required), 0u);
    lilv_nodes_free(required);
    LilvNodes* optional = lilv_plugin_get_optional_features(plugin);
    EXPECT_TRUE(lilv_nodes_contains(optional, world.uri(LV2_URID__map)));
    lilv_nodes_free(optional);
    // A null feature list is the strictest case: instantiation must still succeed.
    LilvInstance* withoutFeatures = lilv_plugin_instantiate(plugin, 48000.0, nullptr);
    EXPECT_NE(withoutFeatures, nullptr);
    if (withoutFeatures) {
        lilv_instance_free(withoutFeatures);
    }
}

// Golden values from the effect's control table (effect/Lumenfold.cpp).
TEST(Lv2Bundle, ControlPortsAreTheEffectControlsInPlainUnits)
{
    // Each row's items are listed in scale-point order, so item k must carry the value k.
    const struct
    {
        const char* symbol;
        const char* name;
        float minimum, maximum, defaultValue;
        const char* unit; // nullptr for none
        bool logarithmic;
        std::vector<std::string> items;
    } rows[] = {
        {"rate", "Rate", 0.01f, 10.0f, 0.01f, LV2_UNITS__hz, true, {}}, // three decades
        {"waveform", "Waveform", 0.0f, 3.0f, 0.0f, nullptr, false, {"sine", "saw", "tri", "square"}},
        {"frequency", "Frequency", 1.0f, 20000.0f, 1.0f, LV2_UNITS__hz, true, {}},
        {"resonance", "Resonance", 0.0f, 100.0f, 0.1f, nullptr, false, {}},
        {"depth", "Depth", 0.0f, 100.0f, 0.0f, nullptr, false, {}},
        {"dry_wet", "Dry/Wet", 0.0f, 100.0f, 50.0f, nullptr, false, {}},
        {"order", "ORDER", 0.0f, 1.0f, 0.0f, nullptr, false, {"FIRST", "SECOND"}},
        {"mod_source", "Mod Source", 0.0f, 2.0f, 0.0f, nullptr, false, {"NONE", "LFO", "SELF"}},
    };
    Lv2Test::World world(LUMENFOLD_LV2_BUNDLE_DIR);
    const LilvPlugin* plugin = world.plugin();
    ASSERT_NE(plugin, nullptr);
    LilvNode* control = world.uri(LV2_CORE__ControlPort);
    LilvNode* input = world.uri(LV2_CORE__InputPort);
    LilvNode* output = world.uri(LV2_CORE__OutputPort);
    LilvNode* integer = world.uri(LV2_CORE__integer);
    LilvNode* enumeration = world.uri(LV2_CORE__enumeration);
    LilvNode* logarithmic = world.uri(LV2_PORT_PROPS__logarithmic);
    LilvNode* unitPredicate = world.uri(LV2_UNITS__unit);
    // The eight controls and the enabled port; no meter in this effect.
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, control, input, nullptr), 9u);
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, control, output, nullptr), 0u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.symbol);
        LilvNode* symbol = lilv_new_string(world.world(), row.symbol);
        const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin, symbol);
        lilv_node_free(symbol);
        ASSERT_NE(port, nullptr);
        EXPECT_TRUE(lilv_port_is_a(plugin, port, control) && lilv_port_is_a(plugin, port, input));
        LilvNode* name = lilv_port_get_name(plugin, port);
        EXPECT_STREQ(lilv_node_as_string(name), row.name);
        lilv_node_free(name);
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        lilv_port_get_range(plugin, port, &def, &min, &max);
        ASSERT_TRUE(def && min && max);
        // Compared exactly, so the ttl's numbers must parse to the same floats as these literals.
        EXPECT_EQ(lilv_node_as_float(min), row.minimum);
        EXPECT_EQ(lilv_node_as_float(max), row.maximum);
        EXPECT_EQ(lilv_node_as_float(def), row.defaultValue);
        lilv_node_free(def);
        lilv_node_free(min);
        lilv_node_free(max);
        EXPECT_EQ(lilv_port_has_property(plugin, port, logarithmic), row.logarithmic);
        // Only rows with items are integer enumerations, and each of them must be both.
        EXPECT_EQ(lilv_port_has_property(plugin, port, integer), !row.items.empty());
        EXPECT_EQ(lilv_port_has_property(plugin, port, enumeration), !row.items.empty());
        LilvNodes* units = lilv_port_get_value(plugin, port, unitPredicate);
        // Rows with a unit must carry that unit; the others must carry none at all.
        if (row.unit) {
            EXPECT_TRUE(units && lilv_nodes_contains(units, world.uri(row.unit)));
        } else {
            EXPECT_EQ(lilv_nodes_size(units), 0u);
        }
        lilv_nodes_free(units);
        LilvScalePoints* points = lilv_port_get_scale_points(plugin, port);
        // Sized to the expected count and filled by each scale point's value. For example, the
        // waveform point with value 2 writes items[2] = "tri"; any value missing from the ttl
        // leaves an empty string, which then fails the comparison.
        std::vector<std::string> items(row.items.size());
        LILV_FOREACH(scale_points, i, points)
        {
            const LilvScalePoint* point = lilv_scale_points_get(points, i);
            const float value = lilv_node_as_float(lilv_scale_point_get_value(point));
            // Rejects negative, fractional or too-large values before they are used as an index.
            ASSERT_TRUE(value >= 0.0f && value < items.size() && value == std::floor(value));
            items[static_cast<std::size_t>(value)] = lilv_node_as_string(lilv_scale_point_get_label(point));
        }
        lilv_scale_points_free(points);
        EXPECT_EQ(items, row.items);
    }
}

TEST(Lv2Bundle, AudioMidiAndEnabledPorts)
{
    Lv2Test::World world(LUMENFOLD_LV2_BUNDLE_DIR);
    const LilvPlugin* plugin = world.plugin();
    ASSERT_NE(plugin, nullptr);
    LilvNode* audio = world.uri(LV2_CORE__AudioPort);
    LilvNode* input = world.uri(LV2_CORE__InputPort);
    LilvNode* output = world.uri(LV2_CORE__OutputPort);
    LilvNode* atom = world.uri(LV2_ATOM__AtomPort);
    // Stereo in and out, and one atom input with no atom output.
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, audio, input, nullptr), 2u);
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, audio, output, nullptr), 2u);
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, atom, input, nullptr), 1u);
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, atom, output, nullptr), 0u);

    // The MIDI input is found by its lv2:control designation, not by its symbol.
    const LilvPort* midi = lilv_plugin_get_port_by_designation(plugin, input, world.uri(LV2_CORE__control));
    ASSERT_NE(midi, nullptr);
    EXPECT_TRUE(lilv_port_is_a(plugin, midi, atom));
    EXPECT_TRUE(lilv_port_supports_event(plugin, midi, world.uri(LV2_MIDI__MidiEvent)));
    LilvNodes* buffer = lilv_port_get_value(plugin, midi, world.uri(LV2_ATOM__bufferType));
    EXPECT_TRUE(buffer && lilv_nodes_contains(buffer, world.uri(LV2_ATOM__Sequence)));
    lilv_nodes_free(buffer);
    // Hosts without MIDI (lv2apply among them) leave it unconnected.
    EXPECT_TRUE(lilv_port_has_property(plugin, midi, world.uri(LV2_CORE__connectionOptional)));

    // The bypass control is found through the lv2:enabled designation, as hosts look it up.
    const LilvPort* enabled = lilv_plugin_get_port_by_designation(plugin, input, world.uri(LV2_CORE__enabled));
    ASSERT_NE(enabled, nullptr);
    EXPECT_TRUE(lilv_port_has_property(plugin, enabled, world.uri(LV2_CORE__toggled)));
    LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
    lilv_port_get_range(plugin, enabled, &def, &min, &max);
    ASSERT_TRUE(def && min && max);
    EXPECT_EQ(lilv_node_as_float(def), 1.0f); // processing, not bypassed
    EXPECT_EQ(lilv_node_as_float(min), 0.0f);
    EXPECT_EQ(lilv_node_as_float(max), 1.0f);
    lilv_node_free(def);
    lilv_node_free(min);
    lilv_node_free(max);
}

// Hosts that only process never load the window's libraries: the DSP module
// needs none of them, directly or through another library.
TEST(Lv2Bundle, DspModuleLoadsNoWindowLibrary)
{
    // readelf -d lists only the module's own needed libraries, while ldd lists everything loaded,
    // including libraries pulled in through others.
    const auto needed = runCommand(std::string("readelf -d '") + LUMENFOLD_LV2_MODULE_PATH + "'");
    const auto loaded = runCommand(std::string("ldd '") + LUMENFOLD_LV2_MODULE_PATH + "'");
    ASSERT_EQ(needed.status, 0) << needed.output;
    ASSERT_EQ(loaded.status, 0) << loaded.output;
    // Finding libstdc++ shows the listing was produced, so the absence of the names below is
    // meaningful.
    EXPECT_NE(needed.output.find("libstdc++"), std::string::npos) << needed.output; // the listing is read
    // A substring search, so "xcb" also catches libraries such as libxcb-shm.
    for (const char* library : {"cairo", "pango", "xcb", "xkbcommon", "expat", "gobject", "X11"}) {
        EXPECT_EQ(needed.output.find(library), std::string::npos) << library << "\n" << needed.output;
        EXPECT_EQ(loaded.output.find(library), std::string::npos) << library << "\n" << loaded.output;
    }
}

TEST(Lv2Bundle, InstallPutsTheBundleInLibLv2)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // Installs into the temporary prefix; 2>&1 puts any failure text into the assertion message.
    const auto run = runCommand(std::string("cmake --install '") + LUMENFOLD_BUILD_DIR + "' --prefix '" + dir.path +
                                "' 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string bundle = dir.path + "/lib/lv2/Lumenfold.lv2";
    for (const char* file : {"manifest.ttl", "Lumenfold.ttl", "Lumenfold_dsp.so"}) {
        // Each installed file must exist and be readable.
        EXPECT_EQ(access((bundle + "/" + file).c_str(), R_OK), 0) << file;
    }
    // Installed, the bundle is read from its new place as it was from the build.
    Lv2Test::World world(bundle);
    ASSERT_NE(world.plugin(), nullptr);
    const std::string binary = lilv_node_as_uri(lilv_plugin_get_library_uri(world.plugin()));
    // The library URI follows the bundle to its installed place rather than pointing back into the
    // build.
    EXPECT_EQ(binary, "file://" + bundle + "/Lumenfold_dsp.so");
}

} // namespace
