#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AudioFile.h"

// The same run through the module's VST2 entry, as a VST2 host makes it:
// parameters by index in normalised values, chunks for the state.
struct Vst2Change
{
    long frame;
    int index;
    float normalized;
};

// `entry` is the module's VSTPluginMain. False with a message on failure.
bool renderThroughVst2(void* entry, const AudioData& input, int blockFrames, const std::vector<char>& stateIn,
                       const std::vector<Vst2Change>& changes, AudioData& output, std::vector<char>& stateOut,
                       const std::function<void(long)>& progress, std::string& error);
