#pragma once

// A test effect's recorded calls as the texts the tests compare:
// "noteOn(0,60,100)", "pitchBend(0,8192,0.5)", "midiClock", ...
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "TestEffectLog.h"

namespace TestHost {

inline std::string describe(const TestEffectCall& call)
{
    const std::string a = std::to_string(call.a);
    const std::string b = std::to_string(call.b);
    const std::string c = std::to_string(call.c);
    const std::string d = std::to_string(call.d);
    switch (call.kind) {
    case TestEffectCall::kPrepare:
        return "prepare(" + a + ")";
    case TestEffectCall::kActivate:
        return "activate";
    case TestEffectCall::kControlChanged:
        return "controlChanged(" + a + ")";
    case TestEffectCall::kProcessFrame:
        return "processFrame(" + a + "," + b + ")";
    case TestEffectCall::kProcessBuffers:
        return "processBuffers(" + a + "," + b + ")";
    case TestEffectCall::kNoteOn:
        return "noteOn(" + a + "," + b + "," + c + ")";
    case TestEffectCall::kNoteOff:
        return "noteOff(" + a + "," + b + "," + c + "," + d + ")";
    case TestEffectCall::kModWheel:
        return "modWheel(" + a + "," + b + ")";
    case TestEffectCall::kPitchBend: {
        // %.9g reproduces a float exactly: -1, 0.5, ...
        char bend[32];
        std::snprintf(bend, sizeof bend, "%.9g", static_cast<double>(call.f));
        return "pitchBend(" + a + "," + b + "," + bend + ")";
    }
    case TestEffectCall::kMidiClock:
        return "midiClock";
    case TestEffectCall::kMidiMessage:
        return "midiMessage(" + a + "," + b + "," + c + "," + d + ")";
    default:
        return "call" + std::to_string(call.kind) + "(" + a + "," + b + "," + c + "," + d + ")";
    }
}

// The calls of the given kinds, in order; with `frames`, each tagged with the
// frames rendered before it since the log began (the first call of a block
// comes before any of its frames).
inline std::vector<std::string> calls(const TestEffectLog& log, const std::vector<int>& kinds,
                                      bool frames = false)
{
    std::vector<std::string> result;
    const int base = log.count > 0 ? log.calls[0].frame : 0;
    for (int i = 0; i < log.count; ++i) {
        const TestEffectCall& call = log.calls[i];
        if (std::find(kinds.begin(), kinds.end(), call.kind) != kinds.end()) {
            result.push_back(describe(call) + (frames ? "@" + std::to_string(call.frame - base) : ""));
        }
    }
    return result;
}

} // namespace TestHost
