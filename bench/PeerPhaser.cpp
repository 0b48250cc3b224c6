// PeerPhaser: left and right through their own instances.
#include "PeerPhaser.h"

#include "PeerPhaserCases.h"

// Both instances use one descriptor, the same settings and overrides, and one error string. That
// string holds the message of whichever failed, the right one's if both did.
PeerPhaser::PeerPhaser(const LADSPA_Descriptor& d, const std::vector<LadspaControl>& settings,
                       const std::vector<LadspaControl>& overrides, std::string& error)
    : left(d, kSampleRate, settings, overrides, error), right(d, kSampleRate, settings, overrides, error)
{
}

void PeerPhaser::process(const float* inL, const float* inR, float* outL, float* outR, int frames)
{
    // Each channel keeps its own filter state, so a stereo block costs two runs.
    left.run(inL, outL, frames);
    right.run(inR, outR, frames);
}
