// The editor's controls and the plug-in's parameters: the one place where a
// control is tied to the parameter whose id is its tag, where edits leave
// for the host, and where the host's parameter menu is asked for.
#include <cstdint>

#include "CControl.h"
#include "ParameterChangeListener.h"
#include "VST3Editor.h"
#include "VST3EditorDelegate.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

// All edit callbacks go through here, so a control is ignored unless its tag is non-negative and
// the binding for that id holds this very control. Sharing the tag is not enough.
ParameterChangeListener* VST3Editor::bindingFor(CControl* control) const
{
    if (!control || control->getTag() < 0) {
        return nullptr;
    }
    auto it = bindings.find(static_cast<ParamID>(control->getTag()));
    if (it == bindings.end() || !it->second->containsControl(control)) {
        return nullptr;
    }
    return it->second;
}

void VST3Editor::bindControl(CControl* control)
{
    // A negative tag names no parameter, so the control stays unbound.
    if (control->getTag() < 0) {
        return;
    }
    const auto id = static_cast<ParamID>(control->getTag());
    auto it = bindings.find(id);
    // The first control with a given id creates the listener, but only if the controller has that
    // parameter. Later controls with the same tag join the same listener. destroyFrame releases
    // each listener.
    if (it == bindings.end()) {
        Parameter* parameter = getController()->getParameterObject(id);
        if (!parameter) {
            return;
        }
        it = bindings.emplace(id, new ParameterChangeListener(getController(), parameter)).first;
    }
    it->second->addControl(control);
}

void VST3Editor::unbindControl(CControl* control)
{
    if (ParameterChangeListener* binding = bindingFor(control)) {
        binding->removeControl(control);
    }
}

void VST3Editor::valueChanged(CControl* control)
{
    if (ParameterChangeListener* binding = bindingFor(control)) {
        binding->performEdit(binding->normalizedFromControl(control), control->isEditing());
    }
}

void VST3Editor::controlBeginEdit(CControl* control)
{
    if (ParameterChangeListener* binding = bindingFor(control)) {
        binding->beginEdit();
    }
}

void VST3Editor::controlEndEdit(CControl* control)
{
    if (ParameterChangeListener* binding = bindingFor(control)) {
        binding->endEdit();
    }
}

void VST3Editor::controlTagWillChange(CControl* control)
{
    // The control is removed under its old tag before the change and re-added under its new one
    // afterwards. Only controls whose listener is this editor are rebound.
    if (control->getListener() == static_cast<IControlListener*>(this)) {
        unbindControl(control);
    }
}

void VST3Editor::controlTagDidChange(CControl* control)
{
    if (control->getListener() == static_cast<IControlListener*>(this)) {
        bindControl(control);
    }
}

CControl* VST3Editor::boundControlAt(const CPoint& where) const
{
    if (!frame) {
        return nullptr;
    }
    // Down through the containers to the deepest view under the point.
    const CViewContainer* container = frame;
    CPoint local = where;
    CControl* found = nullptr;
    // Each level replaces found, so the deepest bound control under the point wins. The point is
    // moved into each view's coordinates; for example, (50,40) inside a view at (10,10) becomes
    // (40,30).
    while (container) {
        CView* view = container->getViewAt(local);
        if (!view) {
            break;
        }
        if (view->isTypeOf("CControl") && bindingFor(static_cast<CControl*>(view))) {
            found = static_cast<CControl*>(view);
        }
        local = local - view->getViewSize().getTopLeft();
        container = view->isTypeOf("CViewContainer") ? static_cast<CViewContainer*>(view) : nullptr;
    }
    return found;
}

CMouseEventResult VST3Editor::onMouseDown(CFrame*, const CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isRightButton()) {
        return kMouseEventNotHandled;
    }
    CControl* control = boundControlAt(where);
    if (!control) {
        return kMouseEventNotHandled;
    }
    // A host without IComponentHandler3 offers no parameter menu, so the click is left to other
    // handlers.
    FUnknownPtr<IComponentHandler3> handler(getController()->getComponentHandler());
    if (!handler) {
        return kMouseEventNotHandled;
    }
    ParamID id = static_cast<ParamID>(control->getTag());
    if (IContextMenu* menu = handler->createContextMenu(this, &id)) {
        // where is in frame coordinates, but the host wants window pixels. With content scale 2
        // and user zoom 1.5 the factor is 3, so (10,20) pops up at (30,60).
        const double zoom = contentScale * userZoom;
        menu->popup(static_cast<UCoord>(where.x * zoom), static_cast<UCoord>(where.y * zoom));
        menu->release();
    }
    // The click counts as handled once a bound control was hit and the handler exists, even if the
    // host returned no menu.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

tresult PLUGIN_API VST3Editor::findParameter(int32 xPos, int32 yPos, ParamID& resultTag)
{
    // This is the inverse of the scaling in onMouseDown: host pixels are divided by scale times
    // zoom to get frame coordinates.
    const double zoom = contentScale * userZoom;
    const CPoint where(xPos / zoom, yPos / zoom);
    uint32_t id = 0;
    // The delegate is asked first; the control under the point is used only when the delegate
    // claims no parameter there.
    if (delegate && delegate->findParameter(where, id, this)) {
        resultTag = id;
        return kResultTrue;
    }
    if (CControl* control = boundControlAt(where)) {
        resultTag = static_cast<ParamID>(control->getTag());
        return kResultTrue;
    }
    return kResultFalse;
}

} // namespace VSTGUI
