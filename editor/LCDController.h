#pragma once

#include <string>

#include "base/source/fobject.h"
#include "controls/AlphaWheelListener.h"
#include "gui/DelegationController.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "public.sdk/source/vst/vstparameters.h"

namespace VSTGUI {

class CAnimKnob;
class CTextEdit;
class CTextLabel;

// The LCD panel: one parameter of the LCD list at a time, chosen by the
// alpha wheel's plain value. Shows its title and position k/N, binds the
// panel's text edit to it, moves the panel's knob with it and turns the
// knob's movements into group edits of it. Everything else goes to the
// parent controller.
class LCDController : public Steinberg::FObject, public DelegationController, public AlphaWheelListener
{
public:
    LCDController(IController* parent, Steinberg::Vst::ParameterContainer* parameterList,
                  Steinberg::Vst::Parameter* wheelParameter, Steinberg::Vst::EditController* editController);
    ~LCDController() override;

    // Re-reads the wheel and switches to the parameter it selects.
    void selectTarget();

    // AlphaWheelListener: the knob this controller is registered with (the
    // destructor unregisters from it) selects anew after each redraw.
    void attachToKnob(CKnobVR* knob) override;
    void knobRedrawn(CKnobVR*) override { selectTarget(); }
    void knobDestroyed(CKnobVR* knob) override;

    // The target's value changed: the panel shows it.
    void PLUGIN_API update(FUnknown* changedUnknown, Steinberg::int32 message) override;

    // IController
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;

    OBJ_METHODS(LCDController, FObject)

    // The texts by which the description marks the panel's two labels.
    static constexpr const char* kNameLabelText = "LCD Control Name";
    static constexpr const char* kIndexLabelText = "1/N";

private:
    // The list's parameter at the wheel's position; null when the list is
    // absent or the position lies outside it. index is -1 then.
    Steinberg::Vst::Parameter* parameterAtWheel(Steinberg::int32& index) const;
    void setIndexText(Steinberg::int32 index);
    void bindValueEdit();
    // Shows the target, or the empty panel when there is none.
    void refresh();
    bool isPanelKnob(const CControl* control) const;

    Steinberg::Vst::Parameter* wheelParameter;
    Steinberg::Vst::EditController* editController;
    Steinberg::Vst::ParameterContainer* parameterList;
    Steinberg::Vst::Parameter* target = nullptr;
    std::string indexText;
    std::string countText;
    CAnimKnob* valueKnob = nullptr;
    CTextLabel* nameLabel = nullptr;
    CTextLabel* indexLabel = nullptr;
    CTextEdit* valueEdit = nullptr;
    CKnobVR* knob = nullptr;
};

} // namespace VSTGUI
