#pragma once

// The plug-in's processor built in this process on the factory tests'
// effect, with what the tests ask of it: descriptions read from text beside
// images made for the test, the editor opened offscreen on them, and the
// views of a built frame found by their class.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "EditorHost.h"
#include "FactoryEffect.h"
#include "GuiTestSupport.h"
#include "binding/Processor.h"
#include "editor/VST3EditorVR.h"
#include "gui/CViewContainer.h"
#include "gui/UIAttributes.h"
#include "gui/UIDescription.h"

namespace FactoryTests {

using Steinberg::Vst::Quillon::Processor;
using Steinberg::Vst::Quillon::VST3EditorVR;
using namespace VSTGUI;

// The processor as the plug-in's factory makes it, initialised as a host
// would, its edits recorded.
class ProcessorHolder
{
public:
    explicit ProcessorHolder(const FactoryEffectOptions& options = {});
    ~ProcessorHolder();
    ProcessorHolder(const ProcessorHolder&) = delete;
    ProcessorHolder& operator=(const ProcessorHolder&) = delete;

    Processor* get() const { return processor; }
    Processor* operator->() const { return processor; }

    TestHost::RecordingComponentHandler handler;

private:
    Processor* processor = nullptr;
};

// A node's attributes, written as a list.
UIAttributes attributesOf(std::initializer_list<std::pair<const char*, const char*>> values);

// A solid image of the given size, written as <name>.png into the directory.
void writeImage(const GuiTest::TempDirectory& directory, const std::string& name, int width, int height,
                const CColor& colour);
// A vertical strip of solid frames in the given colours.
void writeStrip(const GuiTest::TempDirectory& directory, const std::string& name, int width, int frameHeight,
                const std::vector<CColor>& colours);

// A description read from text; its images load from the directory of its
// path. Records the names the factory asks listeners and image files for,
// and answers every listener request with its own recording listener.
class RecordingDescription : public UIDescription
{
public:
    RecordingDescription(const GuiTest::TempDirectory& directory, const std::string& text);

    IControlListener* getControlListener(const char* name) const override;
    CBitmap* loadBitmapFile(const std::string& fileName) const override;

    IControlListener* listener() const { return &recorder; }
    mutable std::vector<std::string> listenerNames;
    mutable std::vector<std::string> bitmapFiles;

private:
    mutable GuiTest::RecordingListener recorder;
};

// The plug-in's own editor class on a description written for the test,
// opened offscreen.
class OffscreenEditor
{
public:
    OffscreenEditor(Processor* processor, const GuiTest::TempDirectory& directory, const std::string& text);
    ~OffscreenEditor();
    OffscreenEditor(const OffscreenEditor&) = delete;
    OffscreenEditor& operator=(const OffscreenEditor&) = delete;

    bool open();
    void close();
    VST3EditorVR* editor() const { return editorView; }
    CFrame* frame() const { return editorView ? editorView->getFrame() : nullptr; }

private:
    VST3EditorVR* editorView = nullptr;
};

// Every view of the tree below (and including) root that is a T, in
// drawing order.
template <class T> std::vector<T*> findViews(CView* root)
{
    std::vector<T*> found;
    std::function<void(CView*)> visit = [&](CView* view) {
        if (auto* match = dynamic_cast<T*>(view)) {
            found.push_back(match);
        }
        if (auto* container = dynamic_cast<CViewContainer*>(view)) {
            for (CView* child : container->getChildren()) {
                visit(child);
            }
        }
    };
    if (root) {
        visit(root);
    }
    return found;
}

// The description's frame: one template "Editor" of the given size around
// the given views (text of <view> elements).
std::string descriptionText(const std::string& views, const std::string& size = "400, 300");

} // namespace FactoryTests
