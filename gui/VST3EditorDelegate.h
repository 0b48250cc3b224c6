#pragma once

#include <cstdint>

#include "CPoint.h"

namespace VSTGUI {

class COptionMenu;
class CView;
class IController;
class IUIDescription;
class UIAttributes;
class VST3Editor;

// What an edit controller may add to its editor. The editor finds it by a
// dynamic cast of the edit controller it was given.
class VST3EditorDelegate
{
public:
    virtual ~VST3EditorDelegate() = default;
    virtual CView* createCustomView(const char* name, const UIAttributes& attributes,
                                    const IUIDescription* description, VST3Editor* editor)
    {
        (void)name, (void)attributes, (void)description, (void)editor;
        return nullptr;
    }
    virtual bool findParameter(const CPoint& pos, uint32_t& paramID, VST3Editor* editor)
    {
        (void)pos, (void)paramID, (void)editor;
        return false;
    }
    virtual bool isPrivateParameter(uint32_t paramID)
    {
        (void)paramID;
        return false;
    }
    virtual void didOpen(VST3Editor* editor) { (void)editor; }
    virtual void willClose(VST3Editor* editor) { (void)editor; }
    // Menus of the plug-in's own are not built here; the host's serves.
    virtual COptionMenu* createContextMenu(const CPoint& pos, VST3Editor* editor)
    {
        (void)pos, (void)editor;
        return nullptr;
    }
    virtual IController* createSubController(const char* name, const IUIDescription* description,
                                             VST3Editor* editor)
    {
        (void)name, (void)description, (void)editor;
        return nullptr;
    }
};

} // namespace VSTGUI
