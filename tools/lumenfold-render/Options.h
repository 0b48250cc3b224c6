#pragma once

#include <string>
#include <utility>
#include <vector>

// Exit statuses besides 0: a usage error (nothing written), a failure while running.
constexpr int kUsageError = 2;
constexpr int kRunFailure = 1;

struct Options
{
    std::string plugin;                                           // bundle; empty: search
    std::vector<std::pair<std::string, std::string>> sets;        // title, value text
    std::vector<std::pair<std::string, std::string>> automations; // title, file
    bool list = false;
    bool vst2 = false;
    bool lv2 = false;
    bool help = false;
    bool version = false;
    bool quiet = false;
    std::string preset;
    bool listPresets = false;
    std::string stateIn;
    std::string stateOut;
    int block = 512;
    int rate = 48000;
    bool rateGiven = false;
    std::string demoOut;
    double demoSeconds = 6.0;
    std::string spectrogram;
    std::string presetGallery;
    std::string editorSnapshot;
    std::string input;
    std::string output;
};

// False with a message on a usage error.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

const char* helpText();
