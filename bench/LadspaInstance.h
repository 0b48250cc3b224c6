#pragma once

// LadspaInstance: one instance of a mono LADSPA plug-in (one audio input, one
// audio output) with every control input set by port name, activated and
// run block by block. Runs on the thread that measures.
#include <ladspa.h>

#include <string>
#include <vector>

struct LadspaControl
{
    const char* port;
    float value;
};

class LadspaInstance
{
public:
    // `overrides` replace some of `settings`; `ready` says whether it started,
    // `error` why not.
    LadspaInstance(const LADSPA_Descriptor& descriptor, unsigned long sampleRate,
                   const std::vector<LadspaControl>& settings, const std::vector<LadspaControl>& overrides,
                   std::string& error);
    ~LadspaInstance();
    LadspaInstance(const LadspaInstance&) = delete;
    LadspaInstance& operator=(const LadspaInstance&) = delete;

    void run(const float* in, float* out, int frames);

    bool ready = false;

private:
    static constexpr unsigned long kNone = ~0ul;

    const LADSPA_Descriptor& d;
    LADSPA_Handle handle = nullptr;
    std::vector<LADSPA_Data> controls; // sized once: ports hold pointers into it
    unsigned long input = kNone;
    unsigned long output = kNone;
};
