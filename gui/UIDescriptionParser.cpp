// Expat reading of description text into a node tree; knows nothing of views.
#include "UIDescriptionParser.h"

#include <expat.h>

namespace VSTGUI {

namespace {

constexpr const char* kRootElement = "vstgui-ui-description";
constexpr const char* kSupportedVersion = "1";

// Collects expat's element events into a UINode tree. open mirrors expat's stack of unclosed
// elements with raw pointers into nodes owned by root, and refusal holds the first reason the text
// was rejected.
class TreeBuilder
{
public:
    explicit TreeBuilder(XML_Parser parser) : parser(parser) {}

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<TreeBuilder*>(self)->start(name, attributes);
    }
    static void XMLCALL onEnd(void* self, const XML_Char*) { static_cast<TreeBuilder*>(self)->end(); }
    // Entities are never needed in a description and are how expansion
    // bombs start, so a file declaring one is refused.
    static void XMLCALL onEntityDecl(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                     const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*>(self)->refuse("entity declarations are not allowed");
    }

    std::unique_ptr<UINode> takeRoot() { return std::move(root); }
    const std::string& getRefusal() const { return refusal; }

private:
    void start(const XML_Char* name, const XML_Char** attributes)
    {
        // Once refused, any further start event is ignored so nothing is added.
        if (!refusal.empty()) {
            return;
        }
        if (open.empty() && std::string(name) != kRootElement) {
            refuse(std::string("root element is not ") + kRootElement);
            return;
        }
        // Checked before adding, so the stack never grows past kMaxDescriptionNesting.
        if (open.size() >= static_cast<std::size_t>(kMaxDescriptionNesting)) {
            refuse("elements nested too deeply");
            return;
        }
        if (++elementCount > kMaxDescriptionElements) {
            refuse("too many elements");
            return;
        }
        auto node = std::make_unique<UINode>();
        node->name = name;
        // expat passes attributes as name, value pairs ending in a null.
        for (int i = 0; attributes[i] && attributes[i + 1]; i += 2) {
            node->attributes.setAttribute(attributes[i], attributes[i + 1]);
        }
        // Only the root is versioned, and a root without a version attribute is accepted.
        if (open.empty()) {
            const std::string* version = node->attributes.getAttributeValue("version");
            if (version && *version != kSupportedVersion) {
                refuse("unsupported version \"" + *version + "\"");
                return;
            }
        }
        // The raw pointer is taken before the node is moved into its owner.
        UINode* added = node.get();
        if (open.empty()) {
            root = std::move(node);
        } else {
            open.back()->children.push_back(std::move(node));
        }
        open.push_back(added);
    }

    void end()
    {
        // The guard keeps pop_back off an empty stack.
        if (!open.empty()) {
            open.pop_back();
        }
    }

    void refuse(const std::string& why)
    {
        // Only the first reason is kept; XML_FALSE stops the parser for good rather than
        // suspending it.
        if (refusal.empty()) {
            refusal = why;
            XML_StopParser(parser, XML_FALSE);
        }
    }

    XML_Parser parser;
    std::unique_ptr<UINode> root;
    std::vector<UINode*> open;
    std::size_t elementCount = 0;
    std::string refusal;
};

std::string located(const std::string& sourceName, unsigned long line, const std::string& what)
{
    return sourceName + ":" + std::to_string(line) + ": " + what;
}

} // namespace

std::unique_ptr<UINode> parseDescriptionText(const std::string& text, const std::string& sourceName,
                                             std::string& error)
{
    if (text.size() > kMaxDescriptionBytes) {
        error = sourceName + ": file too large";
        return nullptr;
    }
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) {
        error = sourceName + ": out of memory";
        return nullptr;
    }
    TreeBuilder builder(parser);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, TreeBuilder::onStart, TreeBuilder::onEnd);
    XML_SetEntityDeclHandler(parser, TreeBuilder::onEntityDecl);

    // The whole text goes in one call marked final.
    const XML_Status status = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    // Read before the parser is freed, so errors can name the line where parsing stopped.
    const unsigned long line = XML_GetCurrentLineNumber(parser);
    std::unique_ptr<UINode> root;
    // A refusal is checked first because stopping the parser also makes XML_Parse fail, and its
    // own reason is the more useful one.
    if (!builder.getRefusal().empty()) {
        error = located(sourceName, line, builder.getRefusal());
    } else if (status != XML_STATUS_OK) {
        error = located(sourceName, line, XML_ErrorString(XML_GetErrorCode(parser)));
    } else {
        root = builder.takeRoot();
        if (!root) {
            error = located(sourceName, line, "no root element");
        }
    }
    // Freed on every path once created; a tree not taken from builder is destroyed with it.
    XML_ParserFree(parser);
    return root;
}

} // namespace VSTGUI
