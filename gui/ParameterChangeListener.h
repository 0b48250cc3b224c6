#pragma once

#include <vector>

#include "CControl.h"
#include "base/source/fobject.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace VSTGUI {

// Ties the controls of one parameter to it, both ways. The parameter tells
// it of every change through the SDK's dependency mechanism; edits go out
// through the edit controller.
class ParameterChangeListener : public Steinberg::FObject
{
public:
    ParameterChangeListener(Steinberg::Vst::EditController* editController,
                            Steinberg::Vst::Parameter* parameter);
    ~ParameterChangeListener() override;

    void addControl(CControl* control);
    void removeControl(CControl* control);
    bool containsControl(CControl* control) const;
    bool empty() const { return controls.empty(); }
    Steinberg::Vst::ParamID getParameterID() const { return parameter->getInfo().id; }

    void beginEdit();
    // Sets the parameter and tells the host; wraps a lone change in an edit.
    void performEdit(Steinberg::Vst::ParamValue normalized, bool withinEdit);
    void endEdit();
    // The parameter's value as the control's normalised value.
    Steinberg::Vst::ParamValue normalizedFromControl(const CControl* control) const;

    void PLUGIN_API update(FUnknown* changedUnknown, Steinberg::int32 message) override;

    OBJ_METHODS(ParameterChangeListener, FObject)

private:
    void updateControlValue(CControl* control, Steinberg::Vst::ParamValue normalized);
    // A normalised value on the controls' scale: whole items for a stepped parameter.
    float controlValueOf(Steinberg::Vst::ParamValue normalized) const;
    void installTextConversions(CControl* control);
    Steinberg::int32 stepCount() const { return parameter->getInfo().stepCount; }

    Steinberg::Vst::EditController* editController;
    Steinberg::IPtr<Steinberg::Vst::Parameter> parameter;
    std::vector<CControl*> controls;
};

} // namespace VSTGUI
