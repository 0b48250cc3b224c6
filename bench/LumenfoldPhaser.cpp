// LumenfoldPhaser: the module loaded once, an instance per phaser.
#include "LumenfoldPhaser.h"

#include "pluginterfaces/vst/vstspeaker.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

const Vst3Host::Module& lumenfoldModule()
{
    // A function-local static: it is loaded on first use and shared by every LumenfoldPhaser, so
    // each new instance reuses the one loaded module.
    static const Vst3Host::Module module(std::string(LUMENFOLD_MODULE_PATH));
    return module;
}

} // namespace

LumenfoldPhaser::LumenfoldPhaser() : plugin(lumenfoldModule()) {}

bool LumenfoldPhaser::start(const std::vector<Setting>& settings, std::string& error)
{
    if (!lumenfoldModule().loaded() || !lumenfoldModule().factory()) {
        error = std::string(LUMENFOLD_MODULE_PATH) + ": not loadable (" + lumenfoldModule().error() + ")";
        return false;
    }
    // Follows a host's order: initialize, bus arrangement, setup with the sample rate and largest
    // block, then activate. It stops at the first failure.
    if (!plugin.component || !plugin.processor || !plugin.controller || plugin.initialize() != kResultOk ||
        plugin.setArrangement(SpeakerArr::kStereo, SpeakerArr::kStereo) != kResultOk ||
        plugin.setup(kSampleRate, kBlockFrames) != kResultOk || plugin.activate(true) != kResultOk) {
        error = "Lumenfold would not start";
        return false;
    }
    plugin.processor->setProcessing(true);

    for (const Setting& setting : settings) {
        // idOf gives 0xFFFFFFFF for a name it does not know. parse turns the setting's text into a
        // normalized value.
        const ParamID id = plugin.idOf(setting.first);
        ParamValue normalized = 0.0;
        if (id == 0xFFFFFFFF || !plugin.parse(id, setting.second, normalized)) {
            error = std::string("Lumenfold refused ") + setting.first + " = " + setting.second;
            return false;
        }
        // Each value is queued for the processor in the list's order and also set on the
        // controller, so the two stay in step as in a host.
        inputChanges->add(id, normalized);
        plugin.controller->setParamNormalized(id, normalized);
    }
    ProcessData flush{};
    flush.processMode = kRealtime;
    flush.symbolicSampleSize = kSample32;
    flush.numSamples = 0;
    flush.inputParameterChanges = inputChanges.get();
    // A zero-frame process call delivers the queued changes before any audio. Clearing afterwards
    // stops them being resent with every block.
    plugin.processor->process(flush);
    inputChanges->clear();

    buffers.attach(data, kBlockFrames);
    data.inputParameterChanges = inputChanges.get();
    data.outputParameterChanges = outputChanges.get();
    return true;
}

void LumenfoldPhaser::process(const float* inL, const float* inR, float* outL, float* outR, int frames)
{
    // A host hands the plug-in its own buffers; no copies on either side.
    buffers.inPointers[0] = const_cast<float*>(inL);
    buffers.inPointers[1] = const_cast<float*>(inR);
    buffers.outPointers[0] = outL;
    buffers.outPointers[1] = outR;
    data.numSamples = frames;
    // Cleared each block so that changes the plug-in reports do not pile up across blocks. frames
    // must not exceed kBlockFrames, the largest block given to setup.
    outputChanges->clear();
    plugin.processor->process(data);
}
