#pragma once

#include <cstdint>

#include "IControlListener.h"

namespace VSTGUI {

class CView;
class IUIDescription;
class UIAttributes;

// Takes charge of a part of a description: builds custom views, checks each
// view built, listens to its controls, and may hand a part on to a
// sub-controller. Owned by the view it is attached to.
class IController : public IControlListener
{
public:
    virtual int32_t getTagForName(const char* name, int32_t registeredTag) const
    {
        (void)name;
        return registeredTag;
    }
    virtual IControlListener* getControlListener(const char* controlTagName)
    {
        (void)controlTagName;
        return this;
    }
    virtual CView* createView(const UIAttributes& attributes, const IUIDescription* description)
    {
        (void)attributes;
        (void)description;
        return nullptr;
    }
    virtual CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* description)
    {
        (void)attributes;
        (void)description;
        return view;
    }
    virtual IController* createSubController(const char* name, const IUIDescription* description)
    {
        (void)name;
        (void)description;
        return nullptr;
    }
};

} // namespace VSTGUI
