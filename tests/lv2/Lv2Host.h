#pragma once

// A small LV2 host for the tests: lilv reads a built bundle as a host does,
// and one instance runs with buffers of the test's own. Every port's buffer
// is made before the first run, so running allocates nothing on this side.
#include <lilv/lilv.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lv2/urid/urid.h"

namespace Lv2Test {

constexpr const char* kPluginUri = "urn:lumenfold:phaser";

// lilv's world with the one bundle loaded, and the plug-in it describes.
class World
{
public:
    explicit World(const std::string& bundleDir);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const LilvPlugin* plugin() const { return found; }
    LilvWorld* world() const { return lilv; }
    LilvNode* uri(const char* text); // owned by the world

private:
    LilvWorld* lilv = nullptr;
    const LilvPlugin* found = nullptr;
    std::vector<LilvNode*> nodes;
};

struct MidiMessage
{
    int64_t frame;
    std::vector<unsigned char> bytes;
};

class Instance
{
public:
    // maxBlock > 0 is announced as bufsz:maxBlockLength through the options
    // feature; without `mapUris` the host gives no features at all.
    Instance(World& world, double sampleRate, int maxBlock = 0, bool mapUris = true);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool made() const { return instance != nullptr; }
    // The port's index by symbol; -1 for none.
    int port(const std::string& symbol) const;
    void set(const std::string& symbol, float value);
    float value(const std::string& symbol) const;
    void activate();
    void deactivate();
    // Runs `frames` of stereo input into `out`, with MIDI at frames of this block.
    void run(const float* const* in, float* const* out, int frames, const std::vector<MidiMessage>& midi = {});

    LV2_URID map(const char* uri);

private:
    LilvInstance* instance = nullptr;
    std::vector<float> controls;
    std::vector<int> audioInputs;
    std::vector<int> audioOutputs;
    int midiPort = -1;
    std::vector<uint64_t> sequence; // 8-byte aligned atom sequence
    std::map<std::string, LV2_URID> uris;
    LV2_URID_Map uridMap{};
    int32_t maxBlockLength = 0;
    LV2_URID sequenceType = 0;
    LV2_URID midiEventType = 0;
    std::vector<uint8_t> options;
    std::vector<std::string> symbols;
    bool active = false;
};

} // namespace Lv2Test
