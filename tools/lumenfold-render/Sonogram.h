#pragma once

#include <string>
#include <vector>

// Draws a spectrogram of a signal into a PNG: time across, log frequency up,
// a dB colour scale with its legend, axis labels and a title line.
bool writeSpectrogramPng(const std::string& path, const std::vector<float>& signal, int sampleRate,
                         const std::string& title, std::string& error);
