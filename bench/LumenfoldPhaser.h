#pragma once

// LumenfoldPhaser: Lumenfold from its built VST3 module, stereo, set up as a
// host does and then driven block by block through the process call, which
// hands each block whole to the effect's block path. Runs on the thread that
// measures.
#include <memory>
#include <string>
#include <vector>

#include "PeerPhaserCases.h"
#include "StereoPhaser.h"
#include "Vst3Module.h"
#include "Vst3ProcessData.h"

class LumenfoldPhaser final : public StereoPhaser
{
public:
    LumenfoldPhaser();

    // False with a message when the module will not load or start, or refuses a setting.
    bool start(const std::vector<Setting>& settings, std::string& error);

    void process(const float* inL, const float* inR, float* outL, float* outR, int frames) override;

private:
    Vst3Host::Instance plugin;
    Vst3Host::AudioBuffers buffers{2, kBlockFrames};
    // Large fixed-capacity objects: on the heap, set up before timing.
    std::unique_ptr<Vst3Host::ParameterChanges> inputChanges = std::make_unique<Vst3Host::ParameterChanges>();
    std::unique_ptr<Vst3Host::ParameterChanges> outputChanges =
        std::make_unique<Vst3Host::ParameterChanges>();
    Steinberg::Vst::ProcessData data{};
};
