#pragma once

// Audio moves between the files and the plug-in in large pieces: a system
// call, or a hand-off between threads, per processing block would cost more
// than the processing. Larger pieces than these (64 KB of stereo) write no
// faster, and each fresh page of them costs a page fault, dearest on a
// virtual machine.
constexpr long kPieceFrames = 8192;
