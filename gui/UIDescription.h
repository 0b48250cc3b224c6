#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CBaseObject.h"
#include "CBitmap.h"
#include "CPoint.h"
#include "IUIDescription.h"
#include "UIAttributes.h"
#include "UIViewFactory.h"

namespace VSTGUI {

class CView;
struct UINode;

// An editor description read from an XML file: its tables of bitmaps, fonts,
// colours and control tags, and its templates, from which it builds views.
// A file that cannot be read leaves the description empty with an error;
// within a good file, whatever names something unknown is skipped.
class UIDescription : public IUIDescription, public CBaseObject
{
public:
    explicit UIDescription(const std::string& filePath);
    ~UIDescription() override;
    UIDescription(const UIDescription&) = delete;
    UIDescription& operator=(const UIDescription&) = delete;

    // Reads the file; false, with nothing kept, if it is missing, malformed
    // or not a description.
    bool parse();
    // The same from text in memory; bitmaps still load beside the file path.
    bool parseText(const std::string& text);
    // One line, "name:line: what", after a failed parse.
    const std::string& getError() const { return error; }
    const std::string& getResourceDirectory() const { return resourceDirectory; }

    bool getColor(const char* name, CColor& color) const override;
    // Loaded on first use and kept; null (and not retried) if unreadable.
    CBitmap* getBitmap(const char* name) const override;
    CBitmap* loadBitmapFile(const std::string& fileName) const override;
    bool getFont(const char* name, CFontDesc& font) const override;
    int32_t getTagForName(const char* name) const override;
    // Both ask the controller in charge of the node being built; outside a
    // build there is none.
    IControlListener* getControlListener(const char* name) const override;
    IController* getController() const override { return currentController; }

    std::vector<std::string> getTemplateNames() const;
    bool getTemplateAttributes(const std::string& name, UIAttributes& out) const;
    // minSize and maxSize are the size where the template does not give them.
    bool getTemplateSize(const std::string& name, CPoint& size, CPoint& minSize, CPoint& maxSize) const;

    // The template's root view as a new reference, or null if there is no
    // such template. The controller (may be null) takes charge of the
    // template: it may make custom views, hand parts to sub-controllers
    // (each owned by the view of the node that named it) and verify every
    // view. A view that verifyView replaces is released; the replacement is
    // taken as a new reference.
    CView* createView(const std::string& templateName, IController* controller);

    // The creators this description builds with; an editor may add its own.
    UIViewFactory& getViewFactory() { return factory; }

private:
    struct BitmapEntry
    {
        std::string path;
        bool tried = false;
        SharedPointer<CBitmap> bitmap;
    };

    bool adopt(std::unique_ptr<UINode> root);
    void clear();
    CView* buildNode(const UINode& node, IController* controller, const std::string& defaultClass);
    CView* buildDeclaredView(const UINode& node, IController* controller, const std::string& className);
    void buildChildren(CView* view, const UINode& node, IController* controller);

    std::string filePath;
    std::string sourceName;
    std::string resourceDirectory;
    std::string error;
    UIViewFactory factory;

    std::unique_ptr<UINode> root;
    mutable std::map<std::string, BitmapEntry> bitmaps;
    std::map<std::string, CFontDesc> fonts;
    std::map<std::string, CColor> colors;
    std::map<std::string, int32_t> controlTags;
    std::map<std::string, const UINode*> templates;
    std::vector<std::string> templateOrder;

    IController* currentController = nullptr;
    int buildDepth = 0;
};

} // namespace VSTGUI
