#pragma once

#include "CXYPad.h"
#include "DelegationController.h"
#include "base/source/fobject.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace VSTGUI {

// Ties an XY pad to two parameters, one per axis: the pad's one value packs
// both (see CXYPad::calculateValue). Edits of the pad are one group edit of
// both parameters, x before y. Requests for other views and controls go to
// the parent controller.
class PadController : public Steinberg::FObject, public DelegationController
{
public:
    PadController(IController* parent, Steinberg::Vst::EditController* editController,
                  Steinberg::Vst::Parameter* xParam, Steinberg::Vst::Parameter* yParam);
    ~PadController() override;

    // IController
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;

    // The parameters changed: the pad shows them.
    void PLUGIN_API update(FUnknown* changedUnknown, Steinberg::int32 message) override;

    OBJ_METHODS(PadController, FObject)

protected:
    Steinberg::Vst::EditController* editController;
    Steinberg::IPtr<Steinberg::Vst::Parameter> xParam;
    Steinberg::IPtr<Steinberg::Vst::Parameter> yParam;
    CXYPad* padControl = nullptr;
};

} // namespace VSTGUI
