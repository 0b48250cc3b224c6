/*
 * Converts between normalised and plain values of a log-scale control with the power curve of a
 * shared LogScaleMapping, and formats and parses its text. toPlain raises the normalised value to
 * the mapping's exponent; toNormalized uses the inverse exponent, so the two undo each other.
 */
#include "LogScaleParameter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "TextConversion.h"

namespace Steinberg {
namespace Vst {
namespace Quillon {

LogScaleParameter::LogScaleParameter(const TChar* title, ParamID tag, const TChar* units,
                                     ParamValue defaultNormalized, const LogScaleMapping* mapping)
    : Parameter(title, tag, units, defaultNormalized, 0, ParameterInfo::kCanAutomate, kRootUnitId),
      mapping(mapping)
{
}

void LogScaleParameter::toString(ParamValue valueNormalized, String128 string) const
{
    char text[128];
    // The base Parameter's precision sets the digits after the decimal point.
    std::snprintf(text, sizeof text, "%.*lf", precision, toPlain(valueNormalized));
    asciiToString128(text, string);
}

bool LogScaleParameter::fromString(const TChar* string, ParamValue& valueNormalized) const
{
    char text[128];
    if (!string128ToAscii(string, text, sizeof text)) {
        return false;
    }
    // Text without a number stands for 0; the curve is only defined on the
    // control's range, so typed values are brought into it.
    double plain = std::strtod(text, nullptr);
    const double min = mapping->plainMin;
    const double max = mapping->plainMin + mapping->plainSpan;
    // Written as a negation so a NaN from strtod also falls to min.
    if (!(plain >= min)) {
        plain = min;
    } else if (plain > max) {
        plain = max;
    }
    valueNormalized = toNormalized(plain);
    return true;
}

ParamValue LogScaleParameter::toPlain(ParamValue valueNormalized) const
{
    const float base = static_cast<float>((valueNormalized - mapping->normMin) * mapping->normSpanInverse);
    // Example with range 0 to 100: the exponent is log2(10), about 3.32, so normalised 0.5 gives
    // 0.5^3.32 × 100 = 10.
    return std::pow(base, static_cast<float>(mapping->exponent)) * mapping->plainSpan + mapping->plainMin;
}

ParamValue LogScaleParameter::toNormalized(ParamValue plainValue) const
{
    const float base = static_cast<float>((plainValue - mapping->plainMin) * mapping->plainSpanInverse);
    return std::pow(base, static_cast<float>(mapping->exponentInverse)) * mapping->normSpan +
           mapping->normMin;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
