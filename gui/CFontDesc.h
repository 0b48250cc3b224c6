#pragma once

#include <string>

namespace VSTGUI {

enum CTxtFace { kNormalFace = 0, kBoldFace = 1 << 1, kItalicFace = 1 << 2 };

// A font by family name, size in points at scale 1, and face bits.
struct CFontDesc
{
    std::string name = "Sans";
    double size = 12;
    int style = kNormalFace;

    bool operator==(const CFontDesc& f) const { return name == f.name && size == f.size && style == f.style; }
};

enum CHoriTxtAlign { kLeftText = 0, kCenterText, kRightText };

} // namespace VSTGUI
