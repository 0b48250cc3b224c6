#pragma once

// A VST3 preset file (.vstpreset) read back to the component state it holds,
// checked to be Lumenfold's before anything of it is used.
#include <string>
#include <vector>

// The file's first bytes mark it as a VST3 preset file.
bool isVst3PresetFile(const std::vector<char>& bytes);

// The component state inside; false with the reason ("is ...": another plug-in's
// preset, a damaged file, one without a component state).
bool componentStateOfPreset(const std::vector<char>& file, std::vector<char>& state, std::string& error);
