#pragma once

// PeerPhaser: a mono LADSPA peer as a stereo phaser, one instance per
// channel, so a stereo frame costs both. Runs on the thread that measures.
#include <string>
#include <vector>

#include "LadspaInstance.h"
#include "StereoPhaser.h"

class PeerPhaser final : public StereoPhaser
{
public:
    PeerPhaser(const LADSPA_Descriptor& d, const std::vector<LadspaControl>& settings,
               const std::vector<LadspaControl>& overrides, std::string& error);

    bool ready() const { return left.ready && right.ready; }

    void process(const float* inL, const float* inR, float* outL, float* outR, int frames) override;

private:
    LadspaInstance left;
    LadspaInstance right;
};
