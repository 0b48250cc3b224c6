#include "LogScaleMapping.h"

#include <cmath>

namespace Steinberg {
namespace Vst {
namespace Quillon {

LogScaleMapping::LogScaleMapping(float minValue, float maxValue)
{
    const double min = minValue;
    const double max = maxValue;
    plainSpan = max - min;
    plainSpanInverse = 1.0 / (max - min);
    normSpan = 1.0;
    normSpanInverse = 1.0;
    normMin = 0.0;
    // x is a tenth up to rounding; the exponent is then log2(10).
    const float spanInFloat = maxValue - minValue;
    const double x = (0.1 * spanInFloat + min - min) / (max - min);
    exponent = std::log(x) / -0.6931471805599453;
    exponentInverse = 1.0 / exponent;
    plainMin = min;
}

} // namespace Quillon
} // namespace Vst
} // namespace Steinberg
