// Reading a description and answering its tables: bitmaps, fonts, colours,
// control tags and templates. Building views lives in UIDescriptionBuild.cpp.
#include "UIDescription.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "IController.h"
#include "UIAttributeReaders.h"
#include "UIDescriptionParser.h"

namespace VSTGUI {

namespace {

// For errors when the description came from memory with no file name.
constexpr const char* kUnnamedSource = "description";

std::string directoryOf(const std::string& path)
{
    // Only '/' separates: "ui/main.xml" gives "ui", "main.xml" gives "." and "/main.xml" gives
    // "/".
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path ending in '/' or an empty path leaves no name, so errors fall back to kUnnamedSource.
    return name.empty() ? kUnnamedSource : name;
}

const std::string* attribute(const UINode& node, const char* name)
{
    return node.attributes.getAttributeValue(name);
}

// Each table entry that lacks a name or a readable value is skipped.
template <class Read> void readTable(const UINode& table, const char* entryName, Read read)
{
    for (const auto& entry : table.children) {
        const std::string* name = attribute(*entry, "name");
        // Children of other element names, or without a name attribute, never reach read; read may
        // still skip an entry whose value does not parse.
        if (entry->name == entryName && name) {
            read(*name, *entry);
        }
    }
}

CFontDesc readFont(const UINode& node)
{
    // Starts from CFontDesc's defaults; each attribute only overrides when it reads well, so a bad
    // or non-positive size keeps the default size.
    CFontDesc font;
    if (const std::string* family = attribute(node, "font-name"); family && !family->empty()) {
        font.name = *family;
    }
    double size = 0;
    if (const std::string* text = attribute(node, "size"); text && parseNumber(*text, size) && size > 0) {
        font.size = size;
    }
    bool flag = false;
    // Bold and italic only ever add a style bit; "false" or unreadable text leaves the style as it
    // was.
    if (const std::string* text = attribute(node, "bold"); text && parseBool(*text, flag) && flag) {
        font.style |= kBoldFace;
    }
    if (const std::string* text = attribute(node, "italic"); text && parseBool(*text, flag) && flag) {
        font.style |= kItalicFace;
    }
    return font;
}

} // namespace

// Source name and resource directory are fixed here from the path, and parseText keeps using them.
UIDescription::UIDescription(const std::string& filePath)
    : filePath(filePath), sourceName(baseNameOf(filePath)), resourceDirectory(directoryOf(filePath))
{
}

UIDescription::~UIDescription() = default;

bool UIDescription::parse()
{
    // Clearing first means every failing path below leaves the description empty with only the
    // error set.
    clear();
    std::error_code ec;
    const auto size = std::filesystem::file_size(filePath, ec);
    // Only a regular file: a pipe or device could block or never end.
    if (ec || !std::filesystem::is_regular_file(filePath, ec)) {
        error = sourceName + ": cannot be read";
        return false;
    }
    // Checked before reading so an oversized file is never loaded into memory;
    // parseDescriptionText repeats the check for text given directly.
    if (size > kMaxDescriptionBytes) {
        error = sourceName + ": file too large";
        return false;
    }
    std::ifstream file(filePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) {
        error = sourceName + ": cannot be read";
        return false;
    }
    return parseText(text.str());
}

bool UIDescription::parseText(const std::string& text)
{
    clear();
    return adopt(parseDescriptionText(text, sourceName, error));
}

void UIDescription::clear()
{
    error.clear();
    // templates holds raw pointers into the tree owned by root; both are emptied together so none
    // is left pointing at freed nodes.
    templates.clear();
    templateOrder.clear();
    bitmaps.clear();
    fonts.clear();
    colors.clear();
    controlTags.clear();
    root.reset();
}

bool UIDescription::adopt(std::unique_ptr<UINode> parsed)
{
    // A null tree means parsing failed and the parser already set error.
    if (!parsed) {
        return false;
    }
    root = std::move(parsed);
    // Only the root's direct children are scanned; a table section may appear more than once, and
    // its entries merge into the same map.
    for (const auto& section : root->children) {
        if (section->name == "bitmaps") {
            readTable(*section, "bitmap", [this](const std::string& name, const UINode& entry) {
                if (const std::string* path = attribute(entry, "path")) {
                    // A later entry of the same name overwrites an earlier one, here and in the
                    // other tables.
                    bitmaps[name].path = *path;
                }
            });
        } else if (section->name == "fonts") {
            readTable(*section, "font", [this](const std::string& name, const UINode& entry) {
                fonts[name] = readFont(entry);
            });
        } else if (section->name == "colors") {
            readTable(*section, "color", [this](const std::string& name, const UINode& entry) {
                const std::string* rgba = attribute(entry, "rgba");
                const std::string* rgb = attribute(entry, "rgb");
                CColor color;
                // rgba is tried before rgb, and either accepts both the six- and eight-digit
                // forms; an entry with neither readable is dropped.
                if ((rgba && parseHexColor(*rgba, color)) || (rgb && parseHexColor(*rgb, color))) {
                    colors[name] = color;
                }
            });
        } else if (section->name == "control-tags") {
            readTable(*section, "control-tag", [this](const std::string& name, const UINode& entry) {
                int32_t tag = -1;
                if (const std::string* text = attribute(entry, "tag"); text && parseInteger(*text, tag)) {
                    controlTags[name] = tag;
                }
            });
        } else if (section->name == "template") {
            const std::string* name = attribute(*section, "name");
            // Unlike the tables, the first template of a name wins; a duplicate is neither stored
            // nor listed in templateOrder.
            if (name && templates.emplace(*name, section.get()).second) {
                templateOrder.push_back(*name);
            }
        }
    }
    return true;
}

bool UIDescription::getColor(const char* name, CColor& color) const
{
    if (!name) {
        return false;
    }
    // The table is searched first, then the name itself is read as hex, so "#FF000080" works
    // without a table entry.
    if (const auto it = colors.find(name); it != colors.end()) {
        color = it->second;
        return true;
    }
    return parseHexColor(name, color);
}

CBitmap* UIDescription::getBitmap(const char* name) const
{
    if (!name) {
        return nullptr;
    }
    const auto it = bitmaps.find(name);
    if (it == bitmaps.end()) {
        return nullptr;
    }
    // The map is mutable so this const lookup can cache; tried is set before loading, so a failed
    // load is remembered and not retried.
    BitmapEntry& entry = it->second;
    if (!entry.tried) {
        entry.tried = true;
        // adopt takes the reference that CBitmap::load returns without adding another.
        entry.bitmap.adopt(loadBitmapFile(entry.path));
    }
    return entry.bitmap.get();
}

CBitmap* UIDescription::loadBitmapFile(const std::string& fileName) const
{
    // The file name is resolved against the description file's directory, even after parseText.
    return CBitmap::load(resourceDirectory, fileName);
}

bool UIDescription::getFont(const char* name, CFontDesc& font) const
{
    const auto it = name ? fonts.find(name) : fonts.end();
    if (it == fonts.end()) {
        return false;
    }
    font = it->second;
    return true;
}

int32_t UIDescription::getTagForName(const char* name) const
{
    const auto it = name ? controlTags.find(name) : controlTags.end();
    // -1 stands for no tag, for a null or unknown name alike.
    return it == controlTags.end() ? -1 : it->second;
}

IControlListener* UIDescription::getControlListener(const char* name) const
{
    // currentController is set only while a build runs, so this is null outside one.
    return currentController && name ? currentController->getControlListener(name) : nullptr;
}

std::vector<std::string> UIDescription::getTemplateNames() const { return templateOrder; }

bool UIDescription::getTemplateAttributes(const std::string& name, UIAttributes& out) const
{
    const auto it = templates.find(name);
    if (it == templates.end()) {
        return false;
    }
    out = it->second->attributes;
    return true;
}

bool UIDescription::getTemplateSize(const std::string& name, CPoint& size, CPoint& minSize,
                                    CPoint& maxSize) const
{
    const auto it = templates.find(name);
    CPoint templateSize;
    const std::string* text = it == templates.end() ? nullptr : attribute(*it->second, "size");
    // Outputs are untouched unless the template exists and its size reads as a point.
    if (!text || !parsePoint(*text, templateSize)) {
        return false;
    }
    size = templateSize;
    minSize = templateSize;
    maxSize = templateSize;
    // A malformed minSize or maxSize leaves that output at the template size, since parsePoint
    // changes nothing on failure: size "400,300" with minSize "x" gives minSize 400,300.
    if (const std::string* minText = attribute(*it->second, "minSize")) {
        parsePoint(*minText, minSize);
    }
    if (const std::string* maxText = attribute(*it->second, "maxSize")) {
        parsePoint(*maxText, maxSize);
    }
    return true;
}

} // namespace VSTGUI
