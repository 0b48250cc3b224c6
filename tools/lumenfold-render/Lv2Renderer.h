#pragma once

#include <lilv/lilv.h>

#include <map>
#include <string>
#include <vector>

#include "Renderer.h"
#include "StereoPorts.h"
#include "lv2/urid/urid.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

// The plug-in through the LV2 bundle beside the VST3 bundle, loaded by lilv as
// an LV2 host does: parameters become control ports in plain units (the
// VST3 instance converts), bypass the enabled port. LV2 is two in, two out:
// a mono source plays on the left with a silent right.
class Lv2Renderer : public BlockRenderer
{
public:
    // Check opened() and error() afterwards.
    Lv2Renderer(const std::string& bundleDir, Steinberg::Vst::IEditController& controller, int channels,
                int sampleRate, int blockFrames);
    ~Lv2Renderer() override;

    bool opened() const { return instance != nullptr; }
    const std::string& error() const { return failure; }

    void change(const TimedChange& change) override;
    void process(const float* const* in, float* const* out, int frames) override;

private:
    LilvWorld* world = nullptr;
    LilvInstance* instance = nullptr;
    Steinberg::Vst::IEditController& controller;
    std::map<Steinberg::Vst::ParamID, int> portOf; // control port by parameter id
    std::vector<float> controls;                   // by port index
    StereoPorts ports;
    // The audio ports' indexes, inputs then outputs; -1 where there is none.
    int audioPorts[4] = {-1, -1, -1, -1};
    std::map<std::string, LV2_URID> uris;
    LV2_URID_Map uridMap{};
    std::string failure;
};
