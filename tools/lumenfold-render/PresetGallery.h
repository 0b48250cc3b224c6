#pragma once

// --preset-gallery: the demo rendered through every factory preset, each in
// a fresh instance as a host would load it, and their spectrograms as small
// pictures on one page, titled with the presets' names.
#include <cstdio>
#include <string>

#include "Options.h"

// 0, or the exit status with a message; one line per preset on `messages`.
int writePresetGallery(const Options& options, std::FILE* messages, std::string& error);
