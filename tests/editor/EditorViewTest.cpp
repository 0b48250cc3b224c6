// The plug-in's window as a host meets it before it has a screen: which
// views exist, their size and limits, and what they draw at the parameters'
// values (drawn offscreen through the view's own snapshot interface).
#include <cstdio>

#include "EditorFixture.h"

namespace EditorTests {
namespace {

struct CreateViewCase
{
    const char* name;
    const char* variant; // test effect module
    const char* viewType;
    bool editorExpected;
};

void PrintTo(const CreateViewCase& c, std::ostream* os) { *os << c.name; }

class CreateView : public testing::TestWithParam<CreateViewCase>
{
};

TEST_P(CreateView, AnswersOnlyTheEditorTypeOfEffectsThatHaveOne)
{
    TestHost::Module module(TestHost::testEffectModulePath(GetParam().variant));
    ASSERT_TRUE(module.loaded()) << module.error();
    TestHost::Instance instance(module);
    ASSERT_EQ(instance.initialize(), kResultOk);
    IPtr<IPlugView> view = owned(instance.controller->createView(GetParam().viewType));
    EXPECT_EQ(view != nullptr, GetParam().editorExpected);
}

INSTANTIATE_TEST_SUITE_P(Editor, CreateView,
                         testing::Values(CreateViewCase{"Editor", "Effect", "editor", true},
                                         CreateViewCase{"CapitalisedName", "Effect", "Editor", false},
                                         CreateViewCase{"TrailingSpace", "Effect", "editor ", false},
                                         CreateViewCase{"OtherType", "Effect", "help", false},
                                         CreateViewCase{"EffectWithoutEditor", "Bare", "editor", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class EditorView : public EditorFixture
{
};

TEST_F(EditorView, EachCallBuildsAnEditorOfItsOwn)
{
    IPtr<IPlugView> first = createEditor();
    IPtr<IPlugView> second = createEditor();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
}

TEST_F(EditorView, TakesOnlyAnX11WindowAndOnlyWithTheHostsRunLoop)
{
    IPtr<IPlugView> view = createEditor();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_NE(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);

    // A frame that lends no run loop: the window could never draw or answer.
    struct FrameWithoutLoop : IPlugFrame
    {
        tresult PLUGIN_API resizeView(IPlugView*, ViewRect*) override { return kResultFalse; }
        tresult PLUGIN_API queryInterface(const TUID, void** obj) override
        {
            *obj = nullptr;
            return kNoInterface;
        }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
    } bareFrame;
    view->setFrame(&bareFrame);
    void* someWindow = reinterpret_cast<void*>(static_cast<uintptr_t>(0x400001));
    EXPECT_NE(view->attached(someWindow, kPlatformTypeX11EmbedWindowID), kResultTrue);
    view->setFrame(&plugFrame);
    EXPECT_NE(view->attached(someWindow, kPlatformTypeHWND), kResultTrue);
    EXPECT_EQ(runLoop.timerCount(), 0u);
    view->setFrame(nullptr);
}

TEST_F(EditorView, SizeComesFromTheTemplateAndResizingKeepsItsShapeWithinItsLimits)
{
    IPtr<IPlugView> view = createEditor();
    ASSERT_TRUE(view);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 300); // the template: size 300, 200; limits 300, 200 to 600, 400
    EXPECT_EQ(size.getHeight(), 200);
    EXPECT_EQ(view->canResize(), kResultTrue);

    struct Case
    {
        int32 width, height, expectedWidth, expectedHeight;
    };
    // The width asks; the height follows at 3:2; both stay within the limits.
    const Case cases[] = {
        {450, 100, 450, 300}, {1000, 1000, 600, 400}, {100, 100, 300, 200}, {600, 10, 600, 400}};
    for (const Case& c : cases) {
        ViewRect asked(0, 0, c.width, c.height);
        ASSERT_EQ(view->checkSizeConstraint(&asked), kResultTrue);
        EXPECT_EQ(asked.getWidth(), c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(asked.getHeight(), c.expectedHeight) << c.width << " x " << c.height;
    }
}

TEST_F(EditorView, ContentScaleDoublesTheSizeAndThePicture)
{
    IPtr<IPlugView> view = createEditor();
    FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
    ASSERT_TRUE(scaling);
    ASSERT_EQ(scaling->setContentScaleFactor(2.0f), kResultTrue);
    ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(size.getWidth(), 600);
    EXPECT_EQ(size.getHeight(), 400);

    Image picture = snapshot(view, 2.0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(cairo_image_surface_get_width(picture.get()), 600);
    EXPECT_EQ(cairo_image_surface_get_height(picture.get()), 400);
}

// A knob's strip has 101 frames, frame i showing i/100; a value v shows
// frame round(100 v). The switch's strip has one frame per item.
TEST_F(EditorView, ControlsShowTheParametersValuesAndFollowHostChanges)
{
    IPtr<IPlugView> view = createEditor();
    ASSERT_TRUE(view);
    Image knob = resourceImage("knob.png");
    Image switches = resourceImage("switch-4.png");
    ASSERT_TRUE(knob && switches);

    // Defaults: Gain 1 of 0..2 (0.5, frame 50), Mode item 0.
    Image before = snapshot(view);
    EXPECT_TRUE(showsStripFrame(before.get(), kGainKnobX, kGainKnobY, knob.get(), kKnobSize, 50));
    EXPECT_TRUE(showsStripFrame(before.get(), kModeSwitchX, kModeSwitchY, switches.get(), kSwitchSize, 0));

    // The host moves Gain to 0.25 (frame 25) and Mode to item 2 of 0..3.
    instance.controller->setParamNormalized(kGain, 0.25);
    instance.controller->setParamNormalized(kMode, 2.0 / 3.0);
    Image after = snapshot(view);
    EXPECT_TRUE(showsStripFrame(after.get(), kGainKnobX, kGainKnobY, knob.get(), kKnobSize, 25));
    EXPECT_TRUE(showsStripFrame(after.get(), kModeSwitchX, kModeSwitchY, switches.get(), kSwitchSize, 2));
}

TEST_F(EditorView, AnUnknownCustomViewNameGetsItsDeclaredClass)
{
    IPtr<IPlugView> view = createEditor();
    instance.controller->setParamNormalized(kGain, 0.75); // frame 75
    Image picture = snapshot(view);
    EXPECT_TRUE(showsStripFrame(picture.get(), kStandInKnobX, kStandInKnobY, resourceImage("knob.png").get(),
                                kKnobSize, 75));
}

// Hosts unload a plug-in when its last instance goes and load it again later.
// Text drawing must survive that: its libraries register types that outlive
// the module.
TEST(EditorModule, DrawsTextAgainAfterTheModuleWasUnloadedAndLoadedAgain)
{
    for (int load = 0; load < 2; ++load) {
        TestHost::Module module(TestHost::testEffectModulePath("Effect"));
        ASSERT_TRUE(module.loaded()) << module.error();
        TestHost::Instance instance(module);
        ASSERT_EQ(instance.initialize(), kResultOk);
        IPtr<IPlugView> view = owned(instance.controller->createView(ViewType::kEditor));
        FUnknownPtr<VSTGUI::IEditorSnapshot> snapshot(view);
        ASSERT_TRUE(snapshot);
        const std::string path = testing::TempDir() + "/lumenfold-reload.png";
        EXPECT_EQ(snapshot->writeSnapshot(path.c_str(), 1.0), kResultOk) << "load " << load;
        std::remove(path.c_str());
    }
}

} // namespace
} // namespace EditorTests
