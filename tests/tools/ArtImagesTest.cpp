// The images in the bundle, checked against the description that names them
// and at pixels chosen from the geometry the art was drawn to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include "ArtFiles.h"

namespace {

using ArtFiles::Element;
using ArtFiles::Image;
using ArtFiles::Pixel;

std::string imagePath(const std::string& stem, int scale)
{
    return ArtFiles::resourceDir() + "/" + stem + (scale == 1 ? ".png" : "@2x.png");
}

// Each image is decoded once for all the cases that look at it.
const Image& imageOf(const std::string& stem, int scale)
{
    static std::map<std::string, Image> decoded;
    const std::string path = imagePath(stem, scale);
    auto it = decoded.find(path);
    if (it == decoded.end()) {
        it = decoded.emplace(path, Image(path)).first;
    }
    return it->second;
}

class BundleArt : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(ArtFiles::readXml(ArtFiles::descriptionPath(), root, error)) << error;
        bitmaps = root.child("bitmaps");
        ASSERT_NE(bitmaps, nullptr);
        const Element* editor = root.child("template");
        ASSERT_NE(editor, nullptr);
        views = ArtFiles::placedViews(*editor);
    }

    // Both scales are there, the second exactly twice the first.
    static void expectBothScales(const std::string& stem)
    {
        SCOPED_TRACE(stem);
        const Image& single = imageOf(stem, 1);
        const Image& twice = imageOf(stem, 2);
        ASSERT_TRUE(single.loaded()) << imagePath(stem, 1);
        ASSERT_TRUE(twice.loaded()) << imagePath(stem, 2);
        EXPECT_EQ(twice.width(), 2 * single.width());
        EXPECT_EQ(twice.height(), 2 * single.height());
    }

    Element root;
    const Element* bitmaps = nullptr;
    std::vector<ArtFiles::PlacedView> views;
};

TEST_F(BundleArt, EveryTableBitmapIsThereAtBothScales)
{
    ASSERT_FALSE(bitmaps->children.empty());
    for (const Element& bitmap : bitmaps->children) {
        const std::string path = bitmap.attribute("path");
        const std::string suffix = ".png";
        ASSERT_GT(path.size(), suffix.size()) << bitmap.attribute("name");
        ASSERT_EQ(path.substr(path.size() - suffix.size()), suffix) << path;
        expectBothScales(path.substr(0, path.size() - suffix.size()));
    }
}

TEST_F(BundleArt, EveryViewBitmapIsThereAtBothScales)
{
    int withBitmap = 0;
    for (const auto& view : views) {
        if (view.element->has("bitmap")) {
            ++withBitmap;
            expectBothScales(view.element->attribute("bitmap"));
        }
    }
    EXPECT_GT(withBitmap, 0);
}

// A strip that does not match its view is drawn scaled or with the wrong
// frame for a value.
TEST_F(BundleArt, EveryFilmStripHoldsTheFramesItsViewDeclares)
{
    for (const auto& view : views) {
        const Element& e = *view.element;
        if (!e.has("sub-pixmaps")) {
            continue;
        }
        SCOPED_TRACE(e.attribute("bitmap") + " for " + e.attribute("control-tag"));
        const int frames = std::atoi(e.attribute("sub-pixmaps").c_str());
        const int frameHeight = std::atoi(e.attribute("height-of-one-image").c_str());
        const Image& strip = imageOf(e.attribute("bitmap"), 1);
        ASSERT_TRUE(strip.loaded());
        EXPECT_EQ(strip.height(), frames * frameHeight);
        EXPECT_EQ(frameHeight, view.frame.height);
        EXPECT_EQ(strip.width(), view.frame.width);
    }
}

// What a pixel shows, coarsely: the accent that lights a value, the amber of
// bypass, or the dark of an unlit groove, dot or lamp.
enum class Shade { Accent, Warning, Dark, Other };

Shade shadeOf(const Pixel& p)
{
    if (p.alpha < 250) {
        return Shade::Other; // not drawn over: neither lit nor a visible groove
    }
    if (p.green > 150 && p.blue > 150 && p.red < 140) {
        return Shade::Accent;
    }
    if (p.red > 200 && p.green > 120 && p.green < 200 && p.blue < 100) {
        return Shade::Warning;
    }
    if (p.red < 100 && p.green < 100 && p.blue < 100) {
        return Shade::Dark;
    }
    return Shade::Other;
}

const char* nameOf(Shade shade)
{
    switch (shade) {
    case Shade::Accent:
        return "accent";
    case Shade::Warning:
        return "warning";
    case Shade::Dark:
        return "dark";
    default:
        return "other";
    }
}

// The pixel under a point given in scale-1 units of one frame.
Pixel pixelAt(const Image& strip, int scale, int frame, int frameHeight, double x, double y)
{
    return strip.at(static_cast<int>(std::floor(scale * x)),
                    static_cast<int>(std::floor(scale * (y + frame * frameHeight))));
}

constexpr double kPi = 3.14159265358979323846;

// The knobs' arc runs clockwise from 7:30 to 4:30 (270 degrees), that is
// from 135 degrees below the 3 o'clock line through the top to 45 degrees;
// it is centred in the frame, radius 26 and 4 wide in the 64 knob, 19.5 and 3
// wide in the 48 one. A point on that radius lies inside the track even with
// the pixel around it (at most 0.71 away), so its pixel is wholly groove or
// wholly lit.
struct ArcCase
{
    const char* name;
    const char* strip;
    int frameSize;
    double radius;
    int frame;
    double fraction; // where along the arc, 0 at 7:30, 1 at 4:30
    Shade expected;
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

const ArcCase kArcCases[] = {
    {"LowestValueLeavesTheEndDark", "knob", 64, 26.0, 0, 0.96, Shade::Dark},
    {"HighestValueLightsTheEnd", "knob", 64, 26.0, 100, 0.96, Shade::Accent},
    {"LowestValueLightsNothingAtTheStart", "knob", 64, 26.0, 0, 0.04, Shade::Dark},
    {"HalfLightsBelowHalf", "knob", 64, 26.0, 50, 0.4, Shade::Accent},
    {"HalfLeavesAboveHalfDark", "knob", 64, 26.0, 50, 0.6, Shade::Dark},
    {"SmallLowestValueLeavesTheEndDark", "knob-small", 48, 19.5, 0, 0.96, Shade::Dark},
    {"SmallHighestValueLightsTheEnd", "knob-small", 48, 19.5, 100, 0.96, Shade::Accent},
    {"SmallQuarterLightsTheStart", "knob-small", 48, 19.5, 25, 0.1, Shade::Accent},
    {"SmallQuarterLeavesHalfDark", "knob-small", 48, 19.5, 25, 0.5, Shade::Dark},
};

class KnobArc : public testing::TestWithParam<std::tuple<ArcCase, int>>
{
};

TEST_P(KnobArc, LitUpToTheFramesValue)
{
    const ArcCase& c = std::get<0>(GetParam());
    const int scale = std::get<1>(GetParam());
    const Image& strip = imageOf(c.strip, scale);
    ASSERT_TRUE(strip.loaded());
    const double angle = 0.75 * kPi + 1.5 * kPi * c.fraction;
    const double centre = c.frameSize / 2.0;
    const Pixel p = pixelAt(strip, scale, c.frame, c.frameSize, centre + c.radius * std::cos(angle),
                            centre + c.radius * std::sin(angle));
    EXPECT_STREQ(nameOf(shadeOf(p)), nameOf(c.expected))
        << "rgba " << p.red << " " << p.green << " " << p.blue << " " << p.alpha;
}

INSTANTIATE_TEST_SUITE_P(Strips, KnobArc,
                         testing::Combine(testing::ValuesIn(kArcCases), testing::Values(1, 2)),
                         [](const testing::TestParamInfo<KnobArc::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "AtScale" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A stepped knob (48 square) has a dot of radius 2 at each position, spread
// evenly over the same arc at radius 19.5; frame k lights dot k only.
struct SwitchCase
{
    const char* strip;
    int positions;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.strip; }

class SwitchDots : public testing::TestWithParam<std::tuple<SwitchCase, int>>
{
};

TEST_P(SwitchDots, EachFrameLightsItsOwnPosition)
{
    const SwitchCase& c = std::get<0>(GetParam());
    const int scale = std::get<1>(GetParam());
    constexpr int kFrameSize = 48;
    constexpr double kRadius = 19.5;
    const Image& strip = imageOf(c.strip, scale);
    ASSERT_TRUE(strip.loaded());
    ASSERT_EQ(strip.height(), c.positions * kFrameSize * scale);
    for (int frame = 0; frame < c.positions; ++frame) {
        for (int position = 0; position < c.positions; ++position) {
            const double angle = 0.75 * kPi + 1.5 * kPi * position / (c.positions - 1);
            const Pixel p = pixelAt(strip, scale, frame, kFrameSize, 24 + kRadius * std::cos(angle),
                                    24 + kRadius * std::sin(angle));
            const Shade expected = position == frame ? Shade::Accent : Shade::Dark;
            EXPECT_STREQ(nameOf(shadeOf(p)), nameOf(expected)) << "frame " << frame << ", dot " << position;
        }
    }
}

const SwitchCase kSwitchCases[] = {{"switch-2", 2}, {"switch-3", 3}, {"switch-4", 4}};

INSTANTIATE_TEST_SUITE_P(Strips, SwitchDots,
                         testing::Combine(testing::ValuesIn(kSwitchCases), testing::Values(1, 2)),
                         [](const testing::TestParamInfo<SwitchDots::ParamType>& info) {
                             return "Positions" + std::to_string(std::get<0>(info.param).positions) +
                                    "AtScale" + std::to_string(std::get<1>(info.param));
                         });

// The bypass switch, 64 x 28: a lamp of radius 3.5 at (14, 14), lit amber
// only when bypassed; right of it the effect's box (35..45 x 10..18), lit in
// the accent while the signal runs through it, and a bridge at y = 7 (2 wide)
// that the signal takes round the box when bypassed.
struct BypassCase
{
    const char* name;
    int frame; // 0: effect in the path, 1: bypassed
    double x;
    double y;
    Shade expected;
};

void PrintTo(const BypassCase& c, std::ostream* os) { *os << c.name; }

const BypassCase kBypassCases[] = {
    {"ActiveLampIsDark", 0, 14, 14, Shade::Dark},
    {"BypassedLampIsAmber", 1, 14, 14, Shade::Warning},
    {"ActiveEffectBoxIsLit", 0, 40, 14, Shade::Accent},
    {"BypassedEffectBoxIsDark", 1, 40, 14, Shade::Dark},
    {"ActiveSignalTakesNoBridge", 0, 40, 7, Shade::Dark},
    {"BypassedSignalTakesTheBridge", 1, 40, 7, Shade::Warning},
};

class BypassFace : public testing::TestWithParam<std::tuple<BypassCase, int>>
{
};

TEST_P(BypassFace, ShowsItsStateHonestly)
{
    const BypassCase& c = std::get<0>(GetParam());
    const int scale = std::get<1>(GetParam());
    const Image& strip = imageOf("bypass", scale);
    ASSERT_TRUE(strip.loaded());
    const Pixel p = pixelAt(strip, scale, c.frame, 28, c.x, c.y);
    EXPECT_STREQ(nameOf(shadeOf(p)), nameOf(c.expected))
        << "rgba " << p.red << " " << p.green << " " << p.blue << " " << p.alpha;
}

INSTANTIATE_TEST_SUITE_P(Frames, BypassFace,
                         testing::Combine(testing::ValuesIn(kBypassCases), testing::Values(1, 2)),
                         [](const testing::TestParamInfo<BypassFace::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "AtScale" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
