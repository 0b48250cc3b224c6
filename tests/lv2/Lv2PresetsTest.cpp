// The factory presets in the LV2 bundle as hosts find them: listed from the
// manifest under the plug-in (as lilv's hosts build their preset menus),
// labelled and described as in the preset table, and recalling every control
// port at the table's value, or its default where the table names none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "Lv2Host.h"
#include "framework/FactoryPreset.h"
#include "lv2/core/lv2.h"
#include "lv2/presets/presets.h"
#include "lv2/urid/urid.h"

namespace {

// URIDs for lilv's state reader; nothing here runs the plug-in.
struct UridMap
{
    // If the URI is already present, emplace inserts nothing and the existing id is returned.
    // Otherwise the new id is the size before insertion plus 1, so the first URI gets 1 and no id
    // is 0.
    static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& ids = static_cast<UridMap*>(handle)->ids;
        const auto found = ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1));
        return found.first->second;
    }
    std::map<std::string, LV2_URID> ids;
    // The handle is this object's address, so the UridMap must stay where it is while lilv uses
    // the feature.
    LV2_URID_Map feature{this, map};
};

// Callback for lilv_state_emit_port_values. It keeps only 4-byte values, as floats keyed by port
// symbol, and ignores the value type. A symbol emitted twice keeps the later value.
void collect(const char* symbol, void* values, const void* value, uint32_t size, uint32_t)
{
    if (size == sizeof(float)) {
        (*static_cast<std::map<std::string, float>*>(values))[symbol] = *static_cast<const float*>(value);
    }
}

// Reads the preset's rdfs:label; a preset without one yields an empty string, and the node lilv
// returns is freed here.
std::string labelOf(Lv2Test::World& world, const LilvNode* preset)
{
    LilvNode* label = lilv_world_get(world.world(), preset, world.uri(LILV_NS_RDFS "label"), nullptr);
    const std::string text = label ? lilv_node_as_string(label) : "";
    lilv_node_free(label);
    return text;
}

TEST(Lv2Presets, EveryPresetOfTheTableIsListedWithItsNameAndDescription)
{
    Lv2Test::World world(LUMENFOLD_LV2_BUNDLE_DIR);
    ASSERT_NE(world.plugin(), nullptr);
    // Presets are found as resources related to the plug-in, the link hosts follow from the
    // manifest to build a menu.
    LilvNodes* presets = lilv_plugin_get_related(world.plugin(), world.uri(LV2_PRESETS__Preset));
    ASSERT_NE(presets, nullptr);
    std::vector<std::string> labels;
    LILV_FOREACH (nodes, i, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        // Loads the preset's own data so its label can be read.
        lilv_world_load_resource(world.world(), preset);
        labels.push_back(labelOf(world, preset));
    }
    lilv_nodes_free(presets);
    // Equal counts plus every table name being found means the listed labels are exactly the
    // table's names, as long as no label repeats.
    ASSERT_EQ(labels.size(), factoryPresets().size());
    for (const FactoryPreset& preset : factoryPresets()) {
        EXPECT_NE(std::find(labels.begin(), labels.end(), preset.name), labels.end()) << preset.name;
    }
}

TEST(Lv2Presets, EachRecallsEveryControlAtTheTablesValueOrItsDefault)
{
    Lv2Test::World world(LUMENFOLD_LV2_BUNDLE_DIR);
    const LilvPlugin* plugin = world.plugin();
    ASSERT_NE(plugin, nullptr);
    UridMap uris;
    LilvNodes* presets = lilv_plugin_get_related(plugin, world.uri(LV2_PRESETS__Preset));
    ASSERT_NE(presets, nullptr);
    int checked = 0;
    LILV_FOREACH (nodes, i, presets) {
        const LilvNode* node = lilv_nodes_get(presets, i);
        lilv_world_load_resource(world.world(), node);
        const std::string label = labelOf(world, node);
        SCOPED_TRACE(label);
        const FactoryPreset* preset = nullptr;
        for (const FactoryPreset& candidate : factoryPresets()) {
            // Keeps the last candidate whose name equals the label; if none does, preset stays
            // null and the assertion stops this test.
            preset = label == candidate.name ? &candidate : preset;
        }
        ASSERT_NE(preset, nullptr);
        LilvNode* comment = lilv_world_get(world.world(), node, world.uri(LILV_NS_RDFS "comment"), nullptr);
        ASSERT_NE(comment, nullptr);
        EXPECT_STREQ(lilv_node_as_string(comment), preset->description);
        lilv_node_free(comment);

        // Builds the preset's state from the loaded world, giving lilv's reader this test's URID
        // map.
        LilvState* state = lilv_state_new_from_world(world.world(), &uris.feature, node);
        ASSERT_NE(state, nullptr);
        std::map<std::string, float> values;
        lilv_state_emit_port_values(state, collect, &values);
        lilv_state_free(state);

        // Every control input but the host's own bypass port.
        const uint32_t ports = lilv_plugin_get_num_ports(plugin);
        int controls = 0;
        for (uint32_t index = 0; index < ports; ++index) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
            // Skips non-control ports, output ports and toggled ports such as the bypass, which
            // the preset does not store.
            if (!lilv_port_is_a(plugin, port, world.uri(LV2_CORE__ControlPort)) ||
                !lilv_port_is_a(plugin, port, world.uri(LV2_CORE__InputPort)) ||
                lilv_port_has_property(plugin, port, world.uri(LV2_CORE__toggled))) {
                continue;
            }
            ++controls;
            const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
            LilvNode* name = lilv_port_get_name(plugin, port);
            const std::string title = lilv_node_as_string(name);
            lilv_node_free(name);
            LilvNode* def = nullptr;
            lilv_port_get_range(plugin, port, &def, nullptr, nullptr);
            // The expected value starts at the port's default, or 0 when it has none. It is
            // replaced by any table entry whose title equals the port's name, and the last match
            // wins.
            float expected = def ? lilv_node_as_float(def) : 0.0f;
            lilv_node_free(def);
            for (const FactoryPreset::Value& value : preset->values) {
                if (title == value.title) {
                    expected = static_cast<float>(value.plain);
                }
            }
            // Each counted port must appear in the preset exactly once, and its value must match
            // as an exact float.
            ASSERT_EQ(values.count(symbol), 1u) << symbol;
            EXPECT_EQ(values[symbol], expected) << title;
        }
        // The preset stores no values beyond the counted ports, so no output or toggled port is
        // saved.
        EXPECT_EQ(static_cast<int>(values.size()), controls);
        ++checked;
    }
    lilv_nodes_free(presets);
    // The loop ran once per listed preset, and that count must equal the table's size.
    EXPECT_EQ(checked, static_cast<int>(factoryPresets().size()));
}

// lilv's own tool lists them as a host's preset menu would.
TEST(Lv2Presets, Lv2infoListsThemUnderThePlugIn)
{
    // mkdtemp replaces the X's to create a new directory. A symlink named like the bundle lets
    // LV2_PATH point lv2info at this bundle alone.
    char name[] = "/tmp/lv2-presets-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string dir = name;
    ASSERT_EQ(symlink(LUMENFOLD_LV2_BUNDLE_DIR, (dir + "/Lumenfold.lv2").c_str()), 0);
    // stderr is merged into the output, so a failing expectation prints lv2info's messages.
    const auto run = TestSupport::runCommand("LV2_PATH='" + dir + "' lv2info " + Lv2Test::kPluginUri + " 2>&1");
    // The directory is removed before the expectations, so failing checks do not leave it behind.
    TestSupport::runCommand("rm -rf '" + dir + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Presets:"), std::string::npos) << run.output;
    for (const FactoryPreset& preset : factoryPresets()) {
        EXPECT_NE(run.output.find(preset.name), std::string::npos) << preset.name;
    }
}

} // namespace
