#pragma once

// The factory presets as the tool offers them: by name, listed, and as the
// component state each stands for (loaded as --state-in loads a file).
#include <cstdio>
#include <string>
#include <vector>

#include "framework/FactoryPreset.h"

// The preset of that name, case aside; null with the names in `error`.
const FactoryPreset* findPreset(const std::string& name, std::string& error);

// One line a preset: its name, two spaces or more, what it does.
void printPresets(std::FILE* out);

// The state a project would hold at the preset's settings.
bool presetState(const FactoryPreset& preset, std::vector<char>& bytes, std::string& error);
