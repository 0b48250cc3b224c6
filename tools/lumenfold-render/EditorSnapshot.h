#pragma once

#include <string>

#include "Vst3Module.h"

// A picture of the plug-in's window at the instance's current settings,
// drawn by the plug-in itself without a display. False with a message when
// the plug-in has no window or the file cannot be written.
bool writeEditorSnapshot(Vst3Host::Instance& plugin, const std::string& path, std::string& error);
