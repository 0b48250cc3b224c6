/*
 * A parameter whose normalized value is a linear peak level, shown in decibels to three decimals,
 * and set to full scale once constructed.
 */
#include "PeakParameter.h"

#include <cmath>
#include <cstdio>

#include "TextConversion.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

PeakParameter::PeakParameter(int32 flags, ParamID id, const TChar* title)
    : Parameter(title, id, nullptr, 0.5, 0, flags, kRootUnitId)
{
    setNormalized(1.0);
}

void PeakParameter::toString(ParamValue valueNormalized, String128 string) const
{
    char text[128];
    // At 0.0001 (-80 dB) and below, the level shows as minus infinity, which also avoids taking
    // the log of zero.
    if (valueNormalized > 0.0001) {
        std::snprintf(text, sizeof text, "%.3f", 20.0f * std::log10(static_cast<float>(valueNormalized)));
    } else {
        std::snprintf(text, sizeof text, "-\xE2\x88\x9E"); // minus infinity
    }
    utf8ToString128(text, string);
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
