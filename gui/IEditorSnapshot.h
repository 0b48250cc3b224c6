#pragma once

#include "pluginterfaces/base/funknown.h"

namespace VSTGUI {

// A picture of an editor at its parameters' current values, without a
// window: asked of the IPlugView by tools that have no display.
class IEditorSnapshot : public Steinberg::FUnknown
{
public:
    // Writes a PNG at the given scale; kResultOk once the file is complete.
    virtual Steinberg::tresult PLUGIN_API writeSnapshot(const char* pngPath, double scale) = 0;
    static const Steinberg::FUID iid;
};

inline const Steinberg::FUID IEditorSnapshot::iid(0x1A7E3C55, 0x4F0B4D21, 0x9E6C2A8B, 0x53D0F417);

} // namespace VSTGUI
