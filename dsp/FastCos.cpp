/*
 * Fills cos(k/64) and sin(k/64) from the C library before default-priority statics are built.
 */
#include "FastCos.h"

FastCos::Table::Table()
{
    for (int k = 0; k < kPoints; ++k) {
        const double x = k * (1.0 / kStepsPerRadian);
        points[k] = {std::cos(x), std::sin(x)};
    }
}

const FastCos::Table FastCos::table __attribute__((init_priority(101)));
