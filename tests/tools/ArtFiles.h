#pragma once

// The editor's files as the build leaves them in the bundle, read without the
// toolkit: the description as a plain element tree (Expat), the images as
// pixels (cairo's PNG reader), and lumenfold-art run as a separate process.
#include <cairo.h>

#include <map>
#include <memory>
#include <string>

#include "CommandRun.h"
#include <vector>

namespace ArtFiles {

std::string resourceDir();
std::string descriptionPath();
std::string toolPath();

struct Element
{
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<Element> children;

    // Empty when absent.
    std::string attribute(const std::string& key) const;
    bool has(const std::string& key) const { return attributes.count(key) != 0; }
    // The first child of that name, or null.
    const Element* child(const std::string& childName) const;
};

// False, with Expat's message and line, when the file is not well-formed.
bool readXml(const std::string& path, Element& root, std::string& error);

struct Rect
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// "x, y" as the description writes origins and sizes; false if it is not.
bool readPair(const std::string& text, double& x, double& y);

// A <view> with its rectangle in the editor's coordinates.
struct PlacedView
{
    const Element* element;
    Rect frame;
};

// Every view under the template, parents before their children.
std::vector<PlacedView> placedViews(const Element& editorTemplate);

// A colour without cairo's premultiplication.
struct Pixel
{
    int red;
    int green;
    int blue;
    int alpha;
};

class Image
{
public:
    explicit Image(const std::string& path);
    bool loaded() const { return surface != nullptr; }
    int width() const;
    int height() const;
    Pixel at(int x, int y) const;

private:
    std::shared_ptr<cairo_surface_t> surface;
};

using ToolRun = TestSupport::CommandRun;

ToolRun runTool(const std::string& arguments);

// A fresh directory, removed with everything in it when this goes.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return dir; }

private:
    std::string dir;
};

} // namespace ArtFiles
