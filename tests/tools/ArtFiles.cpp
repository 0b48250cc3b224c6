/*
 * Reads the editor description into an Element tree through Expat's start and end callbacks,
 * flattens its views into editor coordinates, decodes PNGs through cairo into straight-alpha
 * pixels, runs the art tool through the shell and makes a temporary directory. readXml must fill
 * the tree before placedViews is called, and the PlacedView pointers stay valid only while that
 * tree is left unchanged.
 */
#include "ArtFiles.h"

#include <expat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ArtFiles {

// LUMENFOLD_RESOURCE_DIR and LUMENFOLD_ART_PATH are macros the build must define; this file does
// not compile without them.
std::string resourceDir() { return LUMENFOLD_RESOURCE_DIR; }
std::string descriptionPath() { return resourceDir() + "/Vireo.uidesc"; }
std::string toolPath() { return LUMENFOLD_ART_PATH; }

std::string Element::attribute(const std::string& key) const
{
    auto it = attributes.find(key);
    // An absent key and an empty value both give the empty string; use has() to tell them apart.
    return it == attributes.end() ? std::string() : it->second;
}

const Element* Element::child(const std::string& childName) const
{
    // Returns a pointer into children, so it stays valid only while that vector does not grow.
    for (const Element& c : children) {
        if (c.name == childName) {
            return &c;
        }
    }
    return nullptr;
}

namespace {

// open is the stack of elements whose end tag has not come yet; its back is the parent of the next
// start tag.
struct TreeBuilder
{
    Element root;
    std::vector<Element*> open;
};

void onStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* builder = static_cast<TreeBuilder*>(data);
    Element* parent = builder->open.empty() ? nullptr : builder->open.back();
    // The first start tag fills root itself; every later one becomes a child of the innermost open
    // element.
    Element* element = &builder->root;
    if (parent) {
        // Growing the list moves only closed siblings; the open elements are
        // ancestors, held in lists that do not grow until they close.
        parent->children.emplace_back();
        element = &parent->children.back();
    }
    element->name = name;
    // Expat passes attributes as name, value pairs in one array ending in a null name.
    for (int i = 0; attributes[i]; i += 2) {
        element->attributes[attributes[i]] = attributes[i + 1];
    }
    builder->open.push_back(element);
}

// Expat checks nesting, so each end tag pops the element its start tag pushed.
void onEnd(void* data, const XML_Char*) { static_cast<TreeBuilder*>(data)->open.pop_back(); }

// Recurses depth-first, adding each view's origin to its parent's; a container at 10,20 holding a
// child at origin 5,5 puts the child at 15,25. Non-view children are skipped together with
// everything under them.
void place(const Element& element, double left, double top, std::vector<PlacedView>& views)
{
    for (const Element& child : element.children) {
        if (child.name != "view") {
            continue;
        }
        Rect frame;
        // A missing origin or size leaves the Rect's zeros.
        readPair(child.attribute("origin"), frame.left, frame.top);
        readPair(child.attribute("size"), frame.width, frame.height);
        frame.left += left;
        frame.top += top;
        views.push_back({&child, frame});
        place(child, frame.left, frame.top, views);
    }
}

} // namespace

bool readXml(const std::string& path, Element& root, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TreeBuilder builder;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, onStart, onEnd);
    // A single call with isFinal set parses the whole buffer at once.
    const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    if (!ok) {
        error = path + ":" + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                XML_ErrorString(XML_GetErrorCode(parser));
    }
    XML_ParserFree(parser);
    // The partly built tree is moved out even when parsing failed.
    root = std::move(builder.root);
    return ok;
}

bool readPair(const std::string& text, double& x, double& y)
{
    char rest = 0;
    // The space before the comma skips blanks and the trailing %c catches leftovers, so "10, 20"
    // gives 2 and true, while "10, 20px" gives 3 and false.
    return std::sscanf(text.c_str(), "%lf ,%lf %c", &x, &y, &rest) == 2;
}

std::vector<PlacedView> placedViews(const Element& editorTemplate)
{
    std::vector<PlacedView> views;
    place(editorTemplate, 0, 0, views);
    return views;
}

Image::Image(const std::string& path)
{
    // cairo reports failure through an error surface rather than null, and that surface must still
    // be destroyed.
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    // Flushing is required before reading the surface's pixel data directly.
    cairo_surface_flush(image);
    // Copies of an Image share one surface, released by cairo_surface_destroy when the last copy
    // goes.
    surface.reset(image, cairo_surface_destroy);
}

int Image::width() const { return surface ? cairo_image_surface_get_width(surface.get()) : 0; }
int Image::height() const { return surface ? cairo_image_surface_get_height(surface.get()) : 0; }

Pixel Image::at(int x, int y) const
{
    // Points outside the image, or an unloaded image, read as transparent black.
    if (!surface || x < 0 || y < 0 || x >= width() || y >= height()) {
        return {0, 0, 0, 0};
    }
    const unsigned char* row =
        cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
    // ARGB32: one native-endian word per pixel, colour premultiplied by alpha.
    const uint32_t word = reinterpret_cast<const uint32_t*>(row)[x];
    const int alpha = (word >> 24) & 0xff;
    auto straight = [alpha](uint32_t channel) {
        // Undoes premultiplication: alpha 128 with a stored red of 64 gives 64 * 255 / 128 = 127.
        return alpha == 0 ? 0 : static_cast<int>((channel & 0xff) * 255 / alpha);
    };
    return {straight(word >> 16), straight(word >> 8), straight(word), alpha};
}

ToolRun runTool(const std::string& arguments)
{
    // The tool path is quoted so a path with spaces survives the shell; the arguments go in as
    // shell text.
    return TestSupport::runCommand("'" + toolPath() + "' " + arguments);
}

ScratchDir::ScratchDir()
{
    // mkdtemp replaces the XXXXXX in place; if it fails, dir stays empty and path() returns empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "lumenfold-art-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
        dir = pattern;
    }
}

ScratchDir::~ScratchDir()
{
    if (!dir.empty()) {
        // The error_code overload keeps the destructor from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

} // namespace ArtFiles
