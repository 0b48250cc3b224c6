#pragma once

#include <string>

#include "Options.h"

// What the run's files must be before anything is read or written: every
// file written is no other file of the run (writing it would destroy an
// input, or one output would replace another), outputs have a known type and
// a folder that takes them. 0, or the exit status with a message.
int checkFiles(const Options& options, std::string& error);
