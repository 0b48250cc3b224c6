#pragma once

#include "AudioFile.h"

// A few seconds of a sustained chord with a bed of noise: harmonics and noise
// make a moving notch plain to see and hear. Deterministic.
AudioData makeDemoSignal(int sampleRate, double seconds);
