/*
 * Registers as a dependent of both parameters so their changes repaint the pad, and turns the
 * pad's drags into edits of the two parameters. verifyView finds the pad and becomes its listener.
 * valueChanged unpacks the pad value into an x and a y for the edit controller, and update packs
 * the parameters' normalised values back into the pad. Calls for any other control, or made while
 * a parameter is missing, go to the parent.
 */
#include "PadController.h"

#include "ParameterDependencies.h"

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

PadController::PadController(IController* parent, EditController* editController, Parameter* xParam,
                             Parameter* yParam)
    : DelegationController(parent), editController(editController), xParam(xParam), yParam(yParam)
{
    ensureUpdateHandler();
    if (xParam) {
        xParam->addDependent(this);
    }
    if (yParam) {
        yParam->addDependent(this);
    }
}

PadController::~PadController()
{
    if (xParam) {
        xParam->removeDependent(this);
    }
    if (yParam) {
        yParam->removeDependent(this);
    }
}

CView* PadController::verifyView(CView* view, const UIAttributes&, const IUIDescription*)
{
    // The pad's container is this controller's alone: views are not handed
    // on to the parent.
    if (view && view->isTypeOf("CXYPad")) {
        padControl = static_cast<CXYPad*>(view);
        padControl->setListener(this);
        // Shows the parameters' current values at once; passing xParam's identity gets past
        // update's filter.
        update(xParam ? xParam->unknownCast() : nullptr, kChanged);
    }
    return view;
}

void PadController::valueChanged(CControl* control)
{
    if (control != padControl || !xParam || !yParam) {
        DelegationController::valueChanged(control);
        return;
    }
    float x = 0;
    float y = 0;
    CXYPad::calculateXY(padControl->getValue(), x, y);
    // Each axis is both set locally and sent to the host, x before y.
    editController->performEdit(xParam->getInfo().id, x);
    editController->setParamNormalized(xParam->getInfo().id, x);
    editController->performEdit(yParam->getInfo().id, y);
    editController->setParamNormalized(yParam->getInfo().id, y);
}

void PadController::controlBeginEdit(CControl* control)
{
    if (control != padControl || !xParam || !yParam) {
        DelegationController::controlBeginEdit(control);
        return;
    }
    // The group edit brackets both begins, and controlEndEdit closes it after both ends, so the
    // two edits open and close together inside one group.
    editController->startGroupEdit();
    editController->beginEdit(xParam->getInfo().id);
    editController->beginEdit(yParam->getInfo().id);
}

void PadController::controlEndEdit(CControl* control)
{
    if (control != padControl || !xParam || !yParam) {
        DelegationController::controlEndEdit(control);
        return;
    }
    editController->endEdit(xParam->getInfo().id);
    editController->endEdit(yParam->getInfo().id);
    editController->finishGroupEdit();
}

void PLUGIN_API PadController::update(FUnknown* changedUnknown, int32 message)
{
    if (!padControl || !xParam || !yParam || message != kChanged) {
        return;
    }
    // Changes from other objects are ignored; a change to either axis repacks both.
    if (changedUnknown != xParam->unknownCast() && changedUnknown != yParam->unknownCast()) {
        return;
    }
    const auto x = static_cast<float>(xParam->getNormalized());
    const auto y = static_cast<float>(yParam->getNormalized());
    padControl->setValue(CXYPad::calculateValue(x, y));
    padControl->invalid();
}

} // namespace VSTGUI
