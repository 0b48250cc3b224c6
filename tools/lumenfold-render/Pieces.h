#pragma once

// Audio moves between the files and the plug-in in large pieces: a system
// call, or a hand-off between threads, per processing block would cost more
// than the processing.
constexpr long kPieceFrames = 16384;
