/*
 * Forwards each listener and controller request to a parent given at construction, so a subclass
 * overrides only what it handles itself. With no parent, every call falls back to a neutral
 * answer: notices are dropped, the registered tag and the given view come back unchanged, and
 * lookups and creations give null.
 */
#pragma once

#include "IController.h"

namespace VSTGUI {

// Passes every request it does not handle itself on to its parent; the
// parent is not owned.
class DelegationController : public IController
{
public:
    explicit DelegationController(IController* controller) : controller(controller) {}

    void valueChanged(CControl* control) override
    {
        if (controller) {
            controller->valueChanged(control);
        }
    }
    void controlBeginEdit(CControl* control) override
    {
        if (controller) {
            controller->controlBeginEdit(control);
        }
    }
    void controlEndEdit(CControl* control) override
    {
        if (controller) {
            controller->controlEndEdit(control);
        }
    }
    void controlTagWillChange(CControl* control) override
    {
        if (controller) {
            controller->controlTagWillChange(control);
        }
    }
    void controlTagDidChange(CControl* control) override
    {
        if (controller) {
            controller->controlTagDidChange(control);
        }
    }
    int32_t getTagForName(const char* name, int32_t registeredTag) const override
    {
        // Without a parent, a name maps to the tag the description registered for it.
        return controller ? controller->getTagForName(name, registeredTag) : registeredTag;
    }
    IControlListener* getControlListener(const char* name) override
    {
        return controller ? controller->getControlListener(name) : nullptr;
    }
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override
    {
        return controller ? controller->createView(attributes, description) : nullptr;
    }
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* description) override
    {
        // Without a parent, the view is kept as built rather than dropped.
        return controller ? controller->verifyView(view, attributes, description) : view;
    }
    IController* createSubController(const char* name, const IUIDescription* description) override
    {
        return controller ? controller->createSubController(name, description) : nullptr;
    }

protected:
    IController* controller;
};

} // namespace VSTGUI
