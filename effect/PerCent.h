#pragma once

#include <limits>

// value / 100.0 in double for a control read on every frame: the division is
// done again only when the value changes, whoever changed it.
class PerCent
{
public:
    double of(float value)
    {
        if (value != from) {
            from = value;
            share = value / 100.0;
        }
        return share;
    }

private:
    float from = std::numeric_limits<float>::quiet_NaN();
    double share = std::numeric_limits<double>::quiet_NaN();
};
