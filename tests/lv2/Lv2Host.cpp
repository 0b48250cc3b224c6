/*
 * Hosts one LV2 plug-in for tests through lilv. World loads a single bundle and looks up the
 * plug-in by its URI. Instance instantiates it with a URID map and, when asked, a block-length
 * option. It connects control ports to its own float array and atom ports to one sequence buffer,
 * and reconnects the caller's audio on each run. Controls are written and read by symbol; activate
 * comes before run, and destruction deactivates first.
 */
#include "Lv2Host.h"

#include <cstring>

#include "lv2/atom/util.h"
#include "lv2/buf-size/buf-size.h"
#include "lv2/midi/midi.h"
#include "lv2/options/options.h"

namespace Lv2Test {

namespace {

// Size of the atom sequence buffer in 8-byte words; each run's events plus the 16-byte sequence
// header must fit in it.
constexpr std::size_t kSequenceWords = 4096; // 32 KiB of MIDI per block

// Maps a URI through the std::map passed as handle. A known URI returns its id, and a new one gets
// size+1, so ids start at 1 and 0 is never handed out. For example, the first two distinct URIs
// get 1 and 2, and asking for the first again returns 1.
LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri)
{
    auto& uris = *static_cast<std::map<std::string, LV2_URID>*>(handle);
    const auto found = uris.find(uri);
    if (found != uris.end()) {
        return found->second;
    }
    const auto id = static_cast<LV2_URID>(uris.size() + 1);
    uris.emplace(uri, id);
    return id;
}

} // namespace

// Appends a slash because lilv loads a bundle from a directory URI. If the bundle does not
// describe kPluginUri, found stays null.
World::World(const std::string& bundleDir) : lilv(lilv_world_new())
{
    std::string dir = bundleDir;
    if (dir.back() != '/') {
        dir += '/';
    }
    LilvNode* bundle = lilv_new_file_uri(lilv, nullptr, dir.c_str());
    lilv_world_load_bundle(lilv, bundle);
    lilv_node_free(bundle);
    found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(lilv), uri(kPluginUri));
}

World::~World()
{
    for (LilvNode* node : nodes) {
        lilv_node_free(node);
    }
    lilv_world_free(lilv);
}

// Each call makes a new node, even for repeated text, and keeps it until the World is destroyed,
// so callers must not free the result.
LilvNode* World::uri(const char* text)
{
    nodes.push_back(lilv_new_uri(lilv, text));
    return nodes.back();
}

// A null plugin or a failed instantiation leaves instance null, which made() reports, and skips
// all port setup.
Instance::Instance(World& world, double sampleRate, int maxBlock, bool mapUris)
{
    const LilvPlugin* plugin = world.plugin();
    if (!plugin) {
        return;
    }
    // The handle points at the uris member, so the feature given to the plug-in and map() share
    // one table.
    uridMap.handle = &uris;
    uridMap.map = mapUri;
    const LV2_Feature mapFeature = {LV2_URID__map, &uridMap};
    maxBlockLength = maxBlock;
    sequenceType = map(LV2_ATOM__Sequence);
    midiEventType = map(LV2_MIDI__MidiEvent);
    // The option's value points at the maxBlockLength member rather than a local; the all-zero
    // entry terminates the list.
    LV2_Options_Option optionList[] = {
        {LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), map(LV2_ATOM__Int),
         &maxBlockLength},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    const LV2_Feature optionsFeature = {LV2_OPTIONS__options, optionList};
    // With maxBlock of 0 or less the middle slot is null, which ends the list after urid:map; with
    // mapUris false no feature array is passed at all.
    const LV2_Feature* features[] = {&mapFeature, maxBlock > 0 ? &optionsFeature : nullptr, nullptr};
    instance = lilv_plugin_instantiate(plugin, sampleRate, mapUris ? features : nullptr);
    if (!instance) {
        return;
    }
    const uint32_t count = lilv_plugin_get_num_ports(plugin);
    // Sized once to the port count and never resized, so the addresses handed to connect_port stay
    // valid; indices match port numbers, and non-control slots go unused.
    controls.assign(count, 0.0f);
    symbols.resize(count);
    sequence.assign(kSequenceWords, 0);
    LilvNode* audio = world.uri(LILV_URI_AUDIO_PORT);
    LilvNode* control = world.uri(LILV_URI_CONTROL_PORT);
    LilvNode* input = world.uri(LILV_URI_INPUT_PORT);
    LilvNode* atom = world.uri(LV2_ATOM__AtomPort);
    std::vector<float> defaults(count, 0.0f);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    for (uint32_t i = 0; i < count; ++i) {
        const LilvPort* p = lilv_plugin_get_port_by_index(plugin, i);
        symbols[i] = lilv_node_as_string(lilv_port_get_symbol(plugin, p));
        // Audio ports are only recorded here, in index order, because run connects them to the
        // caller's buffers on each block.
        if (lilv_port_is_a(plugin, p, audio)) {
            (lilv_port_is_a(plugin, p, input) ? audioInputs : audioOutputs).push_back(static_cast<int>(i));
        } else if (lilv_port_is_a(plugin, p, control)) {
            controls[i] = defaults[i];
            lilv_instance_connect_port(instance, i, &controls[i]);
        } else if (lilv_port_is_a(plugin, p, atom)) {
            // Every atom port shares the one sequence buffer; midiPort keeps the last such index.
            midiPort = static_cast<int>(i);
            lilv_instance_connect_port(instance, i, sequence.data());
        }
    }
}

Instance::~Instance()
{
    if (instance) {
        deactivate();
        lilv_instance_free(instance);
    }
}

// Linear search in port order; the first match wins, and an uninstantiated Instance has no
// symbols, so it returns -1.
int Instance::port(const std::string& symbol) const
{
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i] == symbol) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An unknown symbol is ignored; since the port points into controls, the plug-in sees the value at
// its next run.
void Instance::set(const std::string& symbol, float value)
{
    const int index = port(symbol);
    if (index >= 0) {
        controls[static_cast<std::size_t>(index)] = value;
    }
}

// Returns 0 for an unknown symbol; for an output control port this is what the plug-in wrote
// during the last run.
float Instance::value(const std::string& symbol) const
{
    const int index = port(symbol);
    return index >= 0 ? controls[static_cast<std::size_t>(index)] : 0.0f;
}

void Instance::activate()
{
    // The active flag makes repeated activate or deactivate calls no-ops, and lets the destructor
    // deactivate only when needed.
    if (!active) {
        lilv_instance_activate(instance);
        active = true;
    }
}

void Instance::deactivate()
{
    if (active) {
        lilv_instance_deactivate(instance);
        active = false;
    }
}

void Instance::run(const float* const* in, float* const* out, int frames, const std::vector<MidiMessage>& midi)
{
    // Buffer pointers differ per block, so audio ports are reconnected every run; at most the
    // first two inputs and outputs are connected, matching the stereo arrays.
    for (std::size_t c = 0; c < audioInputs.size() && c < 2; ++c) {
        lilv_instance_connect_port(instance, static_cast<uint32_t>(audioInputs[c]), const_cast<float*>(in[c]));
    }
    for (std::size_t c = 0; c < audioOutputs.size() && c < 2; ++c) {
        lilv_instance_connect_port(instance, static_cast<uint32_t>(audioOutputs[c]), out[c]);
    }
    // The sequence is rebuilt from empty each run, so an earlier block's events are never
    // repeated; size starts as the 8-byte body header of unit and pad.
    auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(sequence.data());
    seq->atom.type = sequenceType;
    seq->atom.size = sizeof(LV2_Atom_Sequence_Body);
    seq->body.unit = 0;
    seq->body.pad = 0;
    auto* bytes = reinterpret_cast<uint8_t*>(sequence.data());
    for (const MidiMessage& message : midi) {
        // Each event goes right after the current contents, at the 8-byte atom header plus
        // atom.size; frame times are written as given, in the caller's order.
        auto* event = reinterpret_cast<LV2_Atom_Event*>(bytes + sizeof(LV2_Atom) + seq->atom.size);
        event->time.frames = message.frame;
        event->body.type = midiEventType;
        event->body.size = static_cast<uint32_t>(message.bytes.size());
        std::memcpy(event + 1, message.bytes.data(), message.bytes.size());
        // Advances by the 8-byte padded event size. For example, a 3-byte message takes 16 bytes
        // of event header plus 3, padded to 24, so after one event size is 32.
        seq->atom.size += static_cast<uint32_t>(lv2_atom_pad_size(sizeof(LV2_Atom_Event) + message.bytes.size()));
    }
    lilv_instance_run(instance, static_cast<uint32_t>(frames));
}

LV2_URID Instance::map(const char* uri) { return mapUri(&uris, uri); }

} // namespace Lv2Test
