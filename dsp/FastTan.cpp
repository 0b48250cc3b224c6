/*
 * Fills tan(k/64) from the C library before default-priority statics are built.
 */
#include "FastTan.h"

FastTan::Table::Table()
{
    for (int k = 0; k < kPoints; ++k) {
        values[k] = std::tan(k * (1.0 / kStepsPerRadian));
    }
}

const FastTan::Table FastTan::points __attribute__((init_priority(101)));
