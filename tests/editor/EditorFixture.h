#pragma once

// A loaded module with one initialised instance, the host's run loop,
// frame and component handler, and helpers to reach its window.
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>

#include "EditorHost.h"
#include "ModuleHost.h"
#include "gui/IEditorSnapshot.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

namespace EditorTests {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Parameter ids of the test effect (list positions).
constexpr ParamID kGain = 1;   // float 0..2
constexpr ParamID kMode = 3;   // list of 4 items
constexpr ParamID kCutoff = 4; // 20..20020 Hz
constexpr ParamID kLearnA = 8; // float 0..1, moved by the effect on "Tap"
constexpr ParamID kTap = 32769;

// Where the test description puts things (scale 1).
constexpr int kGainKnobX = 10, kGainKnobY = 10, kKnobSize = 64;
constexpr int kStandInKnobX = 10, kStandInKnobY = 80;
constexpr int kModeSwitchX = 170, kModeSwitchY = 10, kSwitchSize = 48;
constexpr int kTextEditX = 10, kTextEditY = 160;

struct SurfaceDeleter
{
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Image = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

class EditorFixture : public testing::Test
{
protected:
    explicit EditorFixture(const std::string& modulePath = TestHost::testEffectModulePath("Effect"))
        : modulePath(modulePath), module(modulePath), instance(module)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(module.loaded()) << module.error();
        ASSERT_EQ(instance.initialize(), kResultOk);
        instance.controller->setComponentHandler(&handler);
    }

    void TearDown() override { instance.controller->setComponentHandler(nullptr); }

    IPtr<IPlugView> createEditor() { return owned(instance.controller->createView(ViewType::kEditor)); }

    // The editor drawn offscreen at the parameters' current values.
    Image snapshot(IPlugView* view, double scale = 1.0);
    // The module's bundle's own image file, read with cairo alone.
    Image resourceImage(const std::string& fileName) const;
    std::string resourceDirectory() const;

    // One block whose only change is a press of the effect's "Tap" button.
    void pressTap();

    std::string modulePath;
    TestHost::Module module;
    TestHost::Instance instance;
    TestHost::RecordingComponentHandler handler;
    TestHost::HostRunLoop runLoop;
    TestHost::HostPlugFrame plugFrame{&runLoop};
};

// True when the picture at (x, y) shows rows sourceTop .. sourceTop + height
// of the image, pixel for pixel, where the image is opaque (the panel shows
// through the rest). Both at scale 1.
::testing::AssertionResult showsImageRows(cairo_surface_t* picture, int x, int y, cairo_surface_t* image,
                                          int sourceTop, int height);

// The same for frame `frame` of a vertical strip of square frames.
::testing::AssertionResult showsStripFrame(cairo_surface_t* picture, int x, int y, cairo_surface_t* strip,
                                           int frameSize, int frame);

} // namespace EditorTests
