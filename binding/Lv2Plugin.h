#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "BlockSlices.h"
#include "HostChanges.h"
#include "Lv2PortList.h"
#include "ReportedValues.h"
#include "lv2/core/lv2.h"
#include "lv2/urid/urid.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

// Presents one VST3 processor, made by class id through the module's factory,
// to an LV2 host: control ports in plain units become parameter changes at
// the start of the block in which they changed, the enabled port drives the
// processor's bypass, the atom port's MIDI becomes what the VST2 entry makes
// of the same bytes, and meters are shown on control outputs.
//
// Threads: the host's main thread makes, activates, deactivates and ends the
// instance; the audio thread runs it and connects ports. run() allocates,
// locks and logs nothing: its changes and events are made beforehand.
class Lv2Plugin final
{
public:
    // Null when the class cannot be made.
    static Lv2Plugin* create(IPluginFactory* factory, const TUID classId, double sampleRate,
                             const LV2_Feature* const* features);
    ~Lv2Plugin();
    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    void connectPort(uint32_t index, void* data);
    void activate();
    void run(uint32_t frames);
    void deactivate();

private:
    Lv2Plugin(double sampleRate, int32 maxBlock, LV2_URID midiEvent);
    bool start(IPluginFactory* factory, const TUID classId);
    void takePortChanges();
    void takeMidi();
    void processPiece(const BlockSlice& slice);
    void showMeters();

    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    IMidiMapping* midiMapping = nullptr;

    std::vector<Lv2Port> ports;
    std::vector<void*> connections;  // by port index
    std::vector<float> appliedValues; // by port index; NaN until the first run applies it
    float* audio[4] = {};             // in left, in right, out left, out right
    const void* midiInput = nullptr;

    std::unique_ptr<BlockParameterChanges> changes;
    std::unique_ptr<BlockEventList> events;
    std::unique_ptr<BlockEventList> pieceEvents;
    std::unique_ptr<ReportedValues> reported;

    double sampleRate;
    int32 maxBlock; // the longest piece handed to the processor
    LV2_URID midiEventType;
    bool active = false;
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
