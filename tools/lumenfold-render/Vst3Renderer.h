#pragma once

#include <memory>
#include <vector>

#include "Renderer.h"
#include "Vst3Module.h"
#include "Vst3ProcessData.h"

// The plug-in through its VST3 interface, as a workstation plays it offline.
class Vst3Renderer : public BlockRenderer
{
public:
    Vst3Renderer(Vst3Host::Instance& plugin, int channels);

    void change(const TimedChange& change) override;
    void process(const float* const* in, float* const* out, int frames) override;

private:
    Vst3Host::Instance& plugin;
    Vst3Host::AudioBuffers buffers;
    std::unique_ptr<Vst3Host::ParameterChanges> changes;
};

// Sends changes at once through a block without samples, as hosts do to set
// parameters before playing.
void applyChangesNow(Vst3Host::Instance& plugin, const std::vector<TimedChange>& changes);
