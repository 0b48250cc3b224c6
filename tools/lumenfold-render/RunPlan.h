#pragma once

#include <string>
#include <vector>

#include "Options.h"
#include "PluginSession.h"
#include "Renderer.h"

// Everything a run sends the plug-in, resolved and checked before the first
// block: settings, the state to load, automation at its frames.
struct RunPlan
{
    std::vector<TimedChange> initial;
    std::vector<TimedChange> changes; // in frame order
    std::vector<char> stateIn; // empty: none to load
    std::string stateSource;   // the file or preset it came from, for messages
};

// The demo's settings and --set, and the state file or preset. 0, or the
// exit status with a message.
int resolveSettings(PluginSession& session, const Options& options, RunPlan& plan, std::string& error);

// The automation files, each change at the frame nearest its time.
int resolveAutomation(PluginSession& session, const Options& options, int sampleRate, RunPlan& plan,
                      std::string& error);
