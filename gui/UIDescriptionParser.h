#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UIAttributes.h"

namespace VSTGUI {

// One element of a description file: its name, its attributes as text and
// the elements inside it, in file order.
struct UINode
{
    std::string name;
    UIAttributes attributes;
    std::vector<std::unique_ptr<UINode>> children;
};

// Bounds that keep a hostile file from exhausting the stack or memory; a
// real editor description stays far below them.
constexpr int kMaxDescriptionNesting = 64;
constexpr std::size_t kMaxDescriptionElements = 20000;
constexpr std::size_t kMaxDescriptionBytes = 16 * 1024 * 1024;

// Reads the XML text of a description into its root node, or returns null
// with a one-line error ("name:line: what") when the text is not well
// formed, exceeds the bounds or has another root than vstgui-ui-description.
std::unique_ptr<UINode> parseDescriptionText(const std::string& text, const std::string& sourceName,
                                             std::string& error);

} // namespace VSTGUI
