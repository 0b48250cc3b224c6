// The two-way tie between one parameter and the controls bound to it. A
// stepped parameter's controls run from 0 to its step count, so a film strip
// or a switch shows whole steps; every other control runs over 0..1. A
// control resets to its parameter's default.
#include "ParameterChangeListener.h"

#include <algorithm>
#include <cmath>

#include "CParamDisplay.h"
#include "ParameterDependencies.h"
#include "CTextEdit.h"
#include "base/source/fstring.h"
#include "text/Utf8.h"

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

void toUtf16(const std::string& text, String128 out)
{
    String converted(text.c_str());
    converted.toWideString(kCP_Utf8);
    converted.copyTo16(out, 0, 127);
}

} // namespace

ParameterChangeListener::ParameterChangeListener(EditController* editController, Parameter* parameter)
    : editController(editController), parameter(parameter)
{
    ensureUpdateHandler();
    parameter->addDependent(this);
}

ParameterChangeListener::~ParameterChangeListener()
{
    parameter->removeDependent(this);
    for (CControl* control : controls) {
        control->forget();
    }
}

void ParameterChangeListener::addControl(CControl* control)
{
    if (containsControl(control)) {
        return;
    }
    control->remember();
    controls.push_back(control);
    installTextConversions(control);
    updateControlValue(control, parameter->getNormalized());
    control->offerDefaultValue(controlValueOf(parameter->getInfo().defaultNormalizedValue));
    if (stepCount() > 0) {
        // One wheel notch or arrow key is one item.
        control->setWheelInc(1);
    }
}

void ParameterChangeListener::removeControl(CControl* control)
{
    auto it = std::find(controls.begin(), controls.end(), control);
    if (it != controls.end()) {
        controls.erase(it);
        control->forget();
    }
}

bool ParameterChangeListener::containsControl(CControl* control) const
{
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

void ParameterChangeListener::beginEdit() { editController->beginEdit(getParameterID()); }

void ParameterChangeListener::performEdit(ParamValue normalized, bool withinEdit)
{
    const ParamID id = getParameterID();
    if (!withinEdit) {
        editController->beginEdit(id);
    }
    editController->setParamNormalized(id, normalized);
    editController->performEdit(id, normalized);
    if (!withinEdit) {
        editController->endEdit(id);
    }
}

void ParameterChangeListener::endEdit() { editController->endEdit(getParameterID()); }

ParamValue ParameterChangeListener::normalizedFromControl(const CControl* control) const
{
    const float range = control->getMax() - control->getMin();
    if (range <= 0) {
        return 0;
    }
    return std::clamp<ParamValue>((control->getValue() - control->getMin()) / range, 0.0, 1.0);
}

void PLUGIN_API ParameterChangeListener::update(FUnknown* changedUnknown, int32 message)
{
    // Registered with its one parameter only, so any change is that one's.
    (void)changedUnknown;
    if (message != kChanged) {
        return;
    }
    const ParamValue normalized = parameter->getNormalized();
    // A control may drop its binding while being told; work on a copy.
    const std::vector<CControl*> current = controls;
    for (CControl* control : current) {
        updateControlValue(control, normalized);
    }
}

float ParameterChangeListener::controlValueOf(ParamValue normalized) const
{
    const int32 steps = stepCount();
    return steps > 0 ? static_cast<float>(std::floor(normalized * steps + 0.5))
                     : static_cast<float>(normalized);
}

void ParameterChangeListener::updateControlValue(CControl* control, ParamValue normalized)
{
    const int32 steps = stepCount();
    control->setMin(0);
    control->setMax(steps > 0 ? static_cast<float>(steps) : 1.f);
    control->setValue(controlValueOf(normalized));
    control->invalid();
}

void ParameterChangeListener::installTextConversions(CControl* control)
{
    const bool isTextEdit = control->isTypeOf("CTextEdit");
    // A label shows its own text; a display or a text edit the parameter's.
    if (!control->isTypeOf("CParamDisplay") || (control->isTypeOf("CTextLabel") && !isTextEdit)) {
        return;
    }
    auto* display = static_cast<CParamDisplay*>(control);
    display->setValueToStringFunction([this](float value, std::string& text, CParamDisplay* view) {
        String128 string{};
        const float range = view->getMax() - view->getMin();
        const ParamValue normalized = range > 0 ? (value - view->getMin()) / range : 0.0;
        if (editController->getParamStringByValue(getParameterID(), normalized, string) != kResultOk) {
            return false;
        }
        text = utf16ToUtf8(string);
        // A musician reads "2.00 Hz", not a bare number.
        std::string units = utf16ToUtf8(parameter->getInfo().units);
        units.erase(units.find_last_not_of(' ') + 1);
        if (!units.empty() && !text.empty()) {
            text += " " + units;
        }
        return true;
    });
    if (!isTextEdit) {
        return;
    }
    auto* edit = static_cast<CTextEdit*>(control);
    edit->setStringToValueFunction([this](const std::string& text, float& value, CTextEdit* view) {
        String128 string{};
        toUtf16(text, string);
        ParamValue normalized = 0;
        if (editController->getParamValueByString(getParameterID(), string, normalized) != kResultOk) {
            return false;
        }
        const int32 steps = stepCount();
        value = steps > 0
                    ? static_cast<float>(std::floor(normalized * steps + 0.5))
                    : static_cast<float>(view->getMin() + normalized * (view->getMax() - view->getMin()));
        return true;
    });
}

} // namespace VSTGUI
