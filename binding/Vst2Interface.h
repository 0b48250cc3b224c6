#pragma once

// The VST2 binary interface, from Debian's fst-dev headers. They carry
// #warning lines and mark opcodes of unknown origin deprecated; files that
// include this build with -Wno-cpp -Wno-deprecated-declarations.
#include <pluginterfaces/fst/fst.h>
