#pragma once

namespace Steinberg {
namespace Vst {
namespace Quillon {

// Power curve of a log-scale control: the plain value at the normalised
// midpoint is min + 0.1 (max - min).
struct LogScaleMapping
{
    LogScaleMapping(float minValue, float maxValue);

    double plainSpan;
    double plainSpanInverse;
    double normSpan;
    double normSpanInverse;
    double normMin;
    double exponent;
    double exponentInverse;
    double plainMin;
};

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
