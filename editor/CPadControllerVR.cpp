// The pad's value unpacked into its two parameters; packing, edits' group
// and the binding to the pad are the base's.
#include "CPadControllerVR.h"

#include <cmath>

namespace VSTGUI {

using namespace Steinberg::Vst;

namespace {

// x fills the value's first three decimals, y sits below at a scale of 1e-7.
constexpr float kXSteps = 1000.f;
constexpr float kXStep = 0.001f;
constexpr float kYScale = 10000.f;

} // namespace

CPadControllerVR::CPadControllerVR(IController* parent, EditController* editController, Parameter* xParam,
                                   Parameter* yParam)
    : PadController(parent, editController, xParam, yParam)
{
}

CPadControllerVR::~CPadControllerVR() = default;

void CPadControllerVR::valueChanged(CControl* control)
{
    if (!padControl || control != padControl || !xParam || !yParam) {
        DelegationController::valueChanged(control);
        return;
    }
    // Read once: setting x writes the repacked value back to the pad.
    const float value = padControl->getValue();
    // Single precision on purpose, so that values unpack as they were packed.
    const float x = std::floor(kXSteps * value) * kXStep;
    const ParamID xId = xParam->getInfo().id;
    editController->performEdit(xId, x);
    editController->setParamNormalized(xId, x);
    const float y = (value - x) * kYScale;
    const ParamID yId = yParam->getInfo().id;
    editController->performEdit(yId, y);
    editController->setParamNormalized(yId, y);
}

} // namespace VSTGUI
