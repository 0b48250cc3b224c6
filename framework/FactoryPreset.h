#pragma once

// A named setting of an effect's controls, shipped with it: every format the
// effect is published in lists the same presets from one table.
#include <vector>

struct FactoryPreset
{
    struct Value
    {
        const char* title; // the control's title, as hosts show it
        double plain;      // in the control's own unit; a list's item number
    };

    const char* name;        // what a host's preset menu shows
    const char* description; // one line: what it does to the sound
    // Controls not named here take their defaults.
    std::vector<Value> values;
};

// Provided by the effect build beside createEffect(): its presets, in the
// order menus list them.
const std::vector<FactoryPreset>& factoryPresets();
