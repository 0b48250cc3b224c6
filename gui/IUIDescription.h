#pragma once

#include <cstdint>
#include <string>

#include "CColor.h"
#include "CFontDesc.h"

namespace VSTGUI {

class CBitmap;
class IControlListener;
class IController;

// What a view factory may ask of the description it builds from.
class IUIDescription
{
public:
    virtual ~IUIDescription() = default;
    // By the colour table's name, or "#RRGGBB" / "#RRGGBBAA"; false if neither.
    virtual bool getColor(const char* name, CColor& color) const = 0;
    // By the bitmap table's name; not a new reference; null if none.
    virtual CBitmap* getBitmap(const char* name) const = 0;
    // A PNG of the resource directory, as a new reference; null if unreadable.
    virtual CBitmap* loadBitmapFile(const std::string& fileName) const = 0;
    virtual bool getFont(const char* name, CFontDesc& font) const = 0;
    // The control-tag table's tag for a name, or -1.
    virtual int32_t getTagForName(const char* name) const = 0;
    // The listener that the controller now in charge gives for a tag name.
    virtual IControlListener* getControlListener(const char* name) const = 0;
    virtual IController* getController() const = 0;
};

} // namespace VSTGUI
