// The value display and the label: back and frame colours at pixels for
// each style bit, the background bitmap instead of them, the text drawn or
// left out, and no mouse handling.
#include <string>
#include <vector>

#include "CParamDisplay.h"
#include "CTextLabel.h"
#include "ControlTestFrame.h"

namespace GuiTest {
namespace {

const CColor kBack = kBlueCColor;
const CColor kFrame = kRedCColor;
const CColor kFont = kWhiteCColor;
const CColor kNothing(0, 0, 0, 0);
// The display spans (10, 10)..(70, 40) in an 80 x 50 frame, framed 2 wide.
const CRect kDisplayRect(10, 10, 70, 40);

struct Probe
{
    int x;
    int y;
    CColor colour;
};

struct StyleCase
{
    const char* name;
    int32_t style;
    std::vector<Probe> probes;
};

// Frame and round-rect bits as stored descriptions give them: 0x4000 and 0x8000.
const StyleCase kStyles[] = {
    // The 2-wide frame covers columns 10 and 11 and the corners.
    {"RectFrameAndBack",
     kNoTextStyle,
     {{10, 10, kFrame}, {11, 25, kFrame}, {12, 25, kBack}, {40, 25, kBack}}},
    {"NoFrame", kNoTextStyle | 0x4000, {{10, 10, kBack}, {11, 25, kBack}, {40, 25, kBack}}},
    // A round corner of radius 6 leaves the corner pixel out; the edge's
    // middle is still framed.
    {"RoundRect", kNoTextStyle | 0x8000, {{10, 10, kNothing}, {40, 10, kFrame}, {40, 25, kBack}}},
    {"RoundRectNoFrame",
     kNoTextStyle | 0x8000 | 0x4000,
     {{10, 10, kNothing}, {40, 10, kBack}, {40, 25, kBack}}},
    {"NoDraw", kNoDrawStyle, {{10, 10, kNothing}, {40, 25, kNothing}}},
};

class ParamDisplayStyleTest : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(ParamDisplayStyleTest, DrawsBackAndFrameAsTheStyleSays)
{
    auto* display = new CParamDisplay(kDisplayRect, nullptr, GetParam().style);
    Owned<CFrame> frame = frameWith(display, 80, 50);
    display->setBackColor(kBack);
    display->setFrameColor(kFrame);
    display->setFrameWidth(2);
    Surface image = render(frame.get());
    for (const Probe& p : GetParam().probes) {
        EXPECT_TRUE(pixelIs(image.get(), p.x, p.y, p.colour));
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, ParamDisplayStyleTest, ::testing::ValuesIn(kStyles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParamDisplayTest, BackgroundBitmapReplacesBackAndFrame)
{
    Owned<CBitmap> bitmap(makeSolidBitmap(60, 30, kGreenCColor));
    auto* display = new CParamDisplay(kDisplayRect, bitmap.get(), kNoTextStyle);
    Owned<CFrame> frame = frameWith(display, 80, 50);
    display->setFrameColor(kFrame);
    Surface image = render(frame.get());
    EXPECT_TRUE(pixelIs(image.get(), 10, 10, kGreenCColor));
    EXPECT_TRUE(pixelIs(image.get(), 40, 25, kGreenCColor));
}

// How many pixels of the display are near the font colour.
int fontPixels(cairo_surface_t* image)
{
    int count = 0;
    for (int y = 12; y < 38; ++y) {
        for (int x = 12; x < 68; ++x) {
            count += closeTo(pixelAt(image, x, y), kFont, 40) ? 1 : 0;
        }
    }
    return count;
}

TEST(ParamDisplayTest, ShowsTheValueTextUnlessTold)
{
    std::vector<float> asked;
    auto* display = new CParamDisplay(kDisplayRect);
    Owned<CFrame> frame = frameWith(display, 80, 50);
    display->setBackColor(kBack);
    display->setValueToStringFunction([&](float value, std::string& text, CParamDisplay*) {
        asked.push_back(value);
        text = "88";
        return true;
    });
    display->setValue(0.25f);
    Surface withText = render(frame.get());
    EXPECT_EQ(asked, std::vector<float>{0.25f});
    EXPECT_GT(fontPixels(withText.get()), 10);

    display->setStyle(kNoTextStyle);
    Surface withoutText = render(frame.get());
    EXPECT_EQ(fontPixels(withoutText.get()), 0);
    EXPECT_EQ(asked.size(), 1u);
}

TEST(ParamDisplayTest, LabelShowsItsTextNotTheValue)
{
    auto* label = new CTextLabel(kDisplayRect, "");
    Owned<CFrame> frame = frameWith(label, 80, 50);
    label->setBackColor(kBack);
    label->setValue(0.5f);
    Surface empty = render(frame.get());
    EXPECT_EQ(fontPixels(empty.get()), 0);
    label->setText("Rate");
    Surface named = render(frame.get());
    EXPECT_GT(fontPixels(named.get()), 10);
    EXPECT_EQ(label->getText(), "Rate");
}

TEST(ParamDisplayTest, TakesNoMouse)
{
    RecordingListener listener;
    auto* display = new CParamDisplay(kDisplayRect);
    display->setListener(&listener);
    Owned<CFrame> frame = frameWith(display, 80, 50);
    EXPECT_EQ(mouseDown(frame.get(), 40, 25), kMouseEventNotHandled);
    EXPECT_TRUE(listener.events().empty());
}

} // namespace
} // namespace GuiTest
