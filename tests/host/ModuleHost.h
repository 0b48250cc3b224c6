#pragma once

// The host the tests drive modules with, and where the build puts them.
#include <string>

#include "Vst3Module.h"

namespace TestHost {

using namespace Vst3Host;

std::string lumenfoldModulePath();
std::string testEffectModulePath(const std::string& variant); // "Effect", "Instrument", ...
std::string factoryPresetDir(); // the build's .vstpreset files

} // namespace TestHost
