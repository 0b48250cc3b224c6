// The editor description in the bundle against the plug-in it belongs to:
// every parameter has its title, its control and its value text, bound to the
// id the built module publishes; every name used is defined; nothing is laid
// over anything else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ArtFiles.h"
#include "ModuleHost.h"

namespace {

using ArtFiles::Element;
using ArtFiles::PlacedView;
using ArtFiles::Rect;
using Steinberg::Vst::ParamID;

// The id that instance idOf is compared against, taken to mean the plug-in publishes no parameter
// of that title.
constexpr ParamID kAbsent = 0xFFFFFFFF;

// Each test reads the description afresh in SetUp, maps the control-tag table by name and flattens
// the Editor template into views in editor coordinates; a failed ASSERT in SetUp keeps the test
// body from running.
class Description : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(ArtFiles::readXml(ArtFiles::descriptionPath(), root, error)) << error;
        ASSERT_EQ(root.name, "vstgui-ui-description");
        // The four tables are asserted up front, so inTable and the tag loop below can use child()
        // without null checks.
        for (const char* table : {"bitmaps", "fonts", "colors", "control-tags"}) {
            ASSERT_NE(root.child(table), nullptr) << table;
        }
        for (const Element& tag : root.child("control-tags")->children) {
            // atoi turns a non-numeric tag into 0, and a repeated name keeps its last entry.
            tags[tag.attribute("name")] = std::atoi(tag.attribute("tag").c_str());
        }
        editor = root.child("template");
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->attribute("name"), "Editor");
        // Views and editor point into root's tree, so root must not be reassigned after this.
        views = ArtFiles::placedViews(*editor);
    }

    bool inTable(const char* table, const std::string& name) const
    {
        // Searches by each entry's name attribute; only called with tables SetUp has asserted
        // exist.
        for (const Element& entry : root.child(table)->children) {
            if (entry.attribute("name") == name) {
                return true;
            }
        }
        return false;
    }

    // A view's control-tag as an id: a table name, or the number itself that
    // the custom views read.
    long idOf(const Element& view) const
    {
        const std::string text = view.attribute("control-tag");
        // A table name wins over the number: "Rate" gives tags["Rate"], and "7" gives 7 only when
        // no entry is named "7".
        auto named = tags.find(text);
        if (named != tags.end()) {
            return named->second;
        }
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        // end points past the last digit read, so "12a" gives -1, and the empty text gives -1
        // rather than the 0 strtol would return.
        return (text.empty() || *end != '\0') ? -1 : number;
    }

    Element root;
    // Points into root's children.
    const Element* editor = nullptr;
    // Each control-tag name mapped to its numeric tag.
    std::map<std::string, int> tags;
    std::vector<PlacedView> views;
};

TEST_F(Description, EveryControlTagResolvesToATableEntry)
{
    for (const PlacedView& view : views) {
        if (!view.element->has("control-tag")) {
            continue;
        }
        const long id = idOf(*view.element);
        bool known = false;
        // Compares against the tag values, not the names, so a numeric control-tag passes when any
        // entry carries the same number.
        for (const auto& [name, tag] : tags) {
            known = known || tag == id;
        }
        EXPECT_TRUE(known) << view.element->attribute("class") << " control-tag \""
                           << view.element->attribute("control-tag") << "\"";
    }
}

// A misspelt colour or font falls back to the toolkit's default silently.
TEST_F(Description, EveryColourAndFontNamedIsDefined)
{
    // The template itself is included because its own attributes can name colours and fonts too.
    std::vector<const Element*> all = {editor};
    for (const PlacedView& view : views) {
        all.push_back(view.element);
    }
    for (const Element* e : all) {
        for (const char* key : {"background-color", "back-color", "font-color", "frame-color"}) {
            const std::string colour = e->attribute(key);
            // Values starting with '#' are literal colours needing no table entry; an absent
            // attribute reads as empty and is skipped.
            if (!colour.empty() && colour[0] != '#') {
                EXPECT_TRUE(inTable("colors", colour)) << key << "=\"" << colour << "\"";
            }
        }
        if (e->has("font")) {
            EXPECT_TRUE(inTable("fonts", e->attribute("font"))) << "font=\"" << e->attribute("font") << "\"";
        }
        if (e->has("bitmap")) {
            EXPECT_TRUE(inTable("bitmaps", e->attribute("bitmap"))) << e->attribute("bitmap");
        }
    }
}

bool inside(const Rect& inner, const Rect& outer)
{
    // Touching edges count as inside.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

bool overlap(const Rect& a, const Rect& b)
{
    // Strict comparisons, so rectangles that only share an edge do not overlap: left 0 width 10
    // against left 10 fails on 10 < 10.
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

TEST_F(Description, EveryViewLiesInsideItsParent)
{
    Rect whole;
    // The editor's origin stays 0,0, the same start place() uses for top-level views.
    ASSERT_TRUE(ArtFiles::readPair(editor->attribute("size"), whole.width, whole.height));
    // Lets a child's placed rectangle be looked up from its parent's children list.
    std::map<const Element*, Rect> frames;
    for (const PlacedView& view : views) {
        frames[view.element] = view.frame;
    }
    for (const PlacedView& view : views) {
        EXPECT_GT(view.frame.width, 0);
        EXPECT_GT(view.frame.height, 0);
        for (const Element& child : view.element->children) {
            EXPECT_TRUE(inside(frames[&child], view.frame))
                << child.attribute("class") << " " << child.attribute("title")
                << child.attribute("control-tag") << " sticks out of its container";
        }
    }
    // Top-level views have no parent view, so they are checked against the editor's whole
    // rectangle here.
    for (const Element& child : editor->children) {
        if (child.name == "view") {
            EXPECT_TRUE(inside(frames[&child], whole))
                << child.attribute("class") << " sticks out of the editor";
        }
    }
}

// Containers hold the others; among the rest a view laid over another would
// hide it or steal its clicks.
TEST_F(Description, NoViewIsLaidOverAnother)
{
    // Only non-container views are compared, since every child lies over its container by design.
    std::vector<const PlacedView*> leaves;
    for (const PlacedView& view : views) {
        if (view.element->attribute("class") != "CViewContainer") {
            leaves.push_back(&view);
        }
    }
    // Each pair is checked once; 20 leaves give 190 checks.
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        for (std::size_t j = i + 1; j < leaves.size(); ++j) {
            const Element& a = *leaves[i]->element;
            const Element& b = *leaves[j]->element;
            EXPECT_FALSE(overlap(leaves[i]->frame, leaves[j]->frame))
                << a.attribute("class") << " " << a.attribute("title") << a.attribute("control-tag")
                << " and " << b.attribute("class") << " " << b.attribute("title")
                << b.attribute("control-tag");
        }
    }
}

TEST_F(Description, TheEditorGrowsToTwiceItsSize)
{
    // An editor of 400 x 300, for example, must have minSize 400 x 300 and maxSize 800 x 600.
    double width = 0, height = 0, minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    ASSERT_TRUE(ArtFiles::readPair(editor->attribute("size"), width, height));
    ASSERT_TRUE(ArtFiles::readPair(editor->attribute("minSize"), minWidth, minHeight));
    ASSERT_TRUE(ArtFiles::readPair(editor->attribute("maxSize"), maxWidth, maxHeight));
    EXPECT_EQ(minWidth, width);
    EXPECT_EQ(minHeight, height);
    // The images have a second scale for exactly this.
    EXPECT_EQ(maxWidth, 2 * width);
    EXPECT_EQ(maxHeight, 2 * height);
}

// The pad is named for the parameters it moves, "TrackPad_X<id>_Y<id>":
// Frequency across, Depth up and down.
TEST_F(Description, ThePadIsNamedForFrequencyAndDepth)
{
    // The built module is loaded so the expected name uses the ids the plug-in really publishes.
    TestHost::Module module(TestHost::lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    TestHost::Instance instance(module);
    ASSERT_EQ(instance.initialize(), Steinberg::kResultOk);
    const std::string expected = "TrackPad_X" + std::to_string(instance.idOf("Frequency")) + "_Y" +
                                 std::to_string(instance.idOf("Depth"));
    int pads = 0;
    for (const PlacedView& view : views) {
        // rfind from position 0 is a prefix test.
        if (view.element->attribute("sub-controller").rfind("TrackPad", 0) == 0) {
            ++pads;
            EXPECT_EQ(view.element->attribute("sub-controller"), expected);
            // The first view inside the sub-controller container must be the pad itself.
            const Element* pad = view.element->child("view");
            ASSERT_NE(pad, nullptr);
            EXPECT_EQ(pad->attribute("class"), "CXYPad");
        }
    }
    EXPECT_EQ(pads, 1);
}

// The stepped parameters are switch knobs, one frame per item: Waveform has
// sine, saw, tri and square; ORDER first and second; Mod Source none, LFO
// and self.
TEST_F(Description, SteppedParametersAreSwitchKnobsWithAFramePerItem)
{
    TestHost::Module module(TestHost::lumenfoldModulePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    TestHost::Instance instance(module);
    ASSERT_EQ(instance.initialize(), Steinberg::kResultOk);
    // Each published title paired with its item count.
    const std::pair<const char*, int> stepped[] = {{"Waveform", 4}, {"ORDER", 2}, {"Mod Source", 3}};
    for (const auto& [title, items] : stepped) {
        int switches = 0;
        for (const PlacedView& view : views) {
            const Element& e = *view.element;
            // The value text shares the control's tag, so CTextEdit views are left out; only the
            // control must be a switch.
            if (e.has("control-tag") && idOf(e) == static_cast<long>(instance.idOf(title)) &&
                e.attribute("class") != "CTextEdit") {
                ++switches;
                EXPECT_EQ(e.attribute("custom-view-name"), "KnobSwitchView") << title;
                // The strip must hold one frame per item.
                EXPECT_EQ(std::atoi(e.attribute("sub-pixmaps").c_str()), items) << title;
            }
        }
        EXPECT_EQ(switches, 1) << title;
    }
}

// Each parameter by its title as the module publishes it, the tag name the
// description gives it, and whether a value text to type into shows under it (the bypass
// switch shows its state in its own picture).
struct ParameterCase
{
    // The published parameter name, used both to look up its id and to find the label showing that
    // text.
    const char* title;
    // The key in the control-tag table.
    const char* tagName;
    // False only for a parameter that shows no value text under its control.
    bool showsValue;
};

void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.title; }

// Adds the per-parameter cases to the Description fixture; one module and instance serve every
// case of the suite.
class ParameterView : public Description, public testing::WithParamInterface<ParameterCase>
{
protected:
    static void SetUpTestSuite()
    {
        // If the module does not load, instance stays null and each case stops at its first assert
        // with module->error().
        module = new TestHost::Module(TestHost::lumenfoldModulePath());
        if (module->loaded()) {
            instance = new TestHost::Instance(*module);
            instance->initialize();
        }
    }
    static void TearDownTestSuite()
    {
        // The instance is deleted before the module it was constructed from.
        delete instance;
        instance = nullptr;
        delete module;
        module = nullptr;
    }

    static TestHost::Module* module;
    static TestHost::Instance* instance;
};

TestHost::Module* ParameterView::module = nullptr;
TestHost::Instance* ParameterView::instance = nullptr;

TEST_P(ParameterView, HasItsTitleControlAndValueBoundToThePublishedId)
{
    const ParameterCase& c = GetParam();
    ASSERT_NE(instance, nullptr) << module->error();
    const ParamID id = instance->idOf(c.title);
    ASSERT_NE(id, kAbsent) << "the plug-in publishes no \"" << c.title << "\"";
    ASSERT_EQ(tags.count(c.tagName), 1u) << c.tagName;
    // The description's table must bind the tag name to exactly the published id.
    EXPECT_EQ(tags[c.tagName], static_cast<int>(id));

    const PlacedView* title = nullptr;
    const PlacedView* control = nullptr;
    const PlacedView* value = nullptr;
    int controls = 0;
    for (const PlacedView& view : views) {
        const Element& e = *view.element;
        const std::string kind = e.attribute("class");
        // Labels are matched by their text; among views carrying the id, a CTextEdit is the value
        // text and any other is the control.
        if (kind == "CTextLabel" && e.attribute("title") == c.title) {
            title = &view;
        } else if (kind == "CTextEdit" && idOf(e) == static_cast<long>(id)) {
            value = &view;
        } else if (e.has("control-tag") && idOf(e) == static_cast<long>(id)) {
            control = &view;
            // Counted so a second control bound to the same id is caught.
            ++controls;
        }
    }
    ASSERT_NE(title, nullptr) << "no label \"" << c.title << "\"";
    ASSERT_NE(control, nullptr) << "no control bound to " << c.tagName;
    EXPECT_EQ(controls, 1);
    // The title and value must span the control's horizontal middle: a control at left 100, width
    // 64 has middle 132, so a title from 90 to 170 passes.
    const double middle = control->frame.left + control->frame.width / 2;
    // The title's bottom may touch the control's top but not pass it.
    EXPECT_LE(title->frame.bottom(), control->frame.top) << "the title sits above its control";
    EXPECT_TRUE(title->frame.left <= middle && middle <= title->frame.right()) << "and over it";
    if (!c.showsValue) {
        // Bypass must have no value text bound to its id.
        EXPECT_EQ(value, nullptr);
        return;
    }
    ASSERT_NE(value, nullptr) << "no value text bound to " << c.tagName;
    EXPECT_GE(value->frame.top, control->frame.bottom()) << "the value sits below its control";
    EXPECT_TRUE(value->frame.left <= middle && middle <= value->frame.right()) << "and under it";
}

// Titles and tag names differ where the title holds a slash or space.
const ParameterCase kParameters[] = {
    {"Rate", "Rate", true},           {"Waveform", "Waveform", true},    {"Frequency", "Frequency", true},
    {"Resonance", "Resonance", true}, {"Depth", "Depth", true},          {"Dry/Wet", "DryWet", true},
    {"ORDER", "ORDER", true},         {"Mod Source", "ModSource", true}, {"Bypass", "Bypass", false},
};

INSTANTIATE_TEST_SUITE_P(Lumenfold, ParameterView, testing::ValuesIn(kParameters),
                         [](const testing::TestParamInfo<ParameterCase>& info) {
                             // Cases are named by tagName, since titles such as "Dry/Wet" and "Mod
                             // Source" hold characters gtest does not allow in test names.
                             return std::string(info.param.tagName);
                         });

} // namespace
