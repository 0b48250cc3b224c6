#pragma once

// What the peer benchmark and the peer notes share: the rate, the block, the
// signal, Lumenfold's settings and the LADSPA peers with theirs.
#include <utility>
#include <vector>

#include "LadspaInstance.h"

constexpr int kSampleRate = 48000;
constexpr int kBlockFrames = 512;
// Several blocks, so the peers do not see one block's numbers over and over.
constexpr int kSignalBlocks = 16;
constexpr int kSignalFrames = kBlockFrames * kSignalBlocks;

struct StereoSignal
{
    std::vector<float> left;
    std::vector<float> right;
};

// A minor chord with a little noise, as in ProcessFrameBench: what a phaser
// usually gets.
const StereoSignal& chordSignal();

using Setting = std::pair<const char*, const char*>; // title, text

struct LumenfoldCase
{
    const char* name;
    std::vector<Setting> settings;
};

constexpr int kLumenfoldCaseCount = 5;
extern const LumenfoldCase kLumenfoldCases[kLumenfoldCaseCount];

struct Peer
{
    const char* name;
    const char* package;
    const char* path;
    const char* label;
    std::vector<LadspaControl> settings; // every control input, by port name
    std::vector<LadspaControl> frozen;   // overrides that stop the sweep and the feedback
    const char* choice;
};

extern const Peer kPeers[2];
