// Real input from the X server (through XTest) as the window hands it on:
// buttons, modifiers, double clicks, the wheel, leaving, keys and focus.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <memory>

#include "RecordingCallback.h"
#include "X11Fixture.h"
#include "platform/IPlatformFrame.h"

namespace GuiTest {
namespace {

using Kind = RecordingCallback::Kind;

// Not the parent's black, so the first paint shows.
constexpr CColor kPaint{90, 90, 90};

// Opens a 200x120 platform frame with a recording callback; subclasses override scale() to open it
// scaled.
class X11PlatformInputTest : public X11Fixture
{
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 120;

    void SetUp() override
    {
        X11Fixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        frame.reset(
            createPlatformFrame(&callback, CRect(0, 0, kWidth, kHeight), parentHandle(), &loop, scale()));
        ASSERT_NE(frame, nullptr);
        window = frame->getWindowId();
        // Input before the first paint could come before the window is shown.
        ASSERT_TRUE(waitForPixel(window, 1, 1, kPaint));
        // Clearing after the first paint leaves only the events a test causes itself.
        callback.clear();
    }
    // Virtual so X11ScaledInputTest can open at scale 2; SetUp runs after construction, so the
    // call reaches the override.
    virtual double scale() const { return 1; }

    // A click that leaves the keyboard focus on the window.
    void clickToFocus()
    {
        input->movePointer(window, 10, 10);
        input->click(1);
        ASSERT_TRUE(waitFor(Kind::Up));
        ASSERT_TRUE(waitForFocus(window));
    }
    // Runs the loop until the callback has recorded at least count events of that kind, or the
    // deadline passes.
    bool waitFor(Kind kind, size_t count = 1)
    {
        return loop.runUntil([&] { return callback.count(kind) >= count; });
    }

    RecordingCallback callback{kPaint};
    std::unique_ptr<IPlatformFrame> frame;
    xcb_window_t window = XCB_NONE;
};

struct ButtonCase
{
    const char* name;
    uint8_t xButton;
    int32_t button;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class X11Buttons : public X11PlatformInputTest, public ::testing::WithParamInterface<ButtonCase>
{
};

// X buttons 1, 2 and 3 are expected as left, middle and right; one click gives exactly a down then
// an up, both carrying that button.
TEST_P(X11Buttons, ClickGivesDownAndUpWithThatButtonWhereItHappened)
{
    input->movePointer(window, 30, 20);
    input->click(GetParam().xButton);
    ASSERT_TRUE(waitFor(Kind::Up));
    EXPECT_EQ(callback.sequence(), "down up");
    const auto* down = callback.last(Kind::Down);
    EXPECT_EQ(down->buttons, GetParam().button);
    EXPECT_EQ(down->where, CPoint(30, 20));
    EXPECT_EQ(callback.last(Kind::Up)->buttons, GetParam().button);
}

INSTANTIATE_TEST_SUITE_P(Cases, X11Buttons,
                         ::testing::Values(ButtonCase{"Left", 1, kLButton}, ButtonCase{"Middle", 2, kMButton},
                                           ButtonCase{"Right", 3, kRButton}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

struct ModifierCase
{
    const char* name;
    uint32_t keysym;
    int32_t modifier;
};
void PrintTo(const ModifierCase& c, std::ostream* os) { *os << c.name; }

class X11Modifiers : public X11PlatformInputTest, public ::testing::WithParamInterface<ModifierCase>
{
};

TEST_P(X11Modifiers, HeldWhileClickingAreInTheButtonState)
{
    input->movePointer(window, 30, 20);
    // The modifier is pressed before the click and released after it, so it is held for both the
    // down and the up.
    input->pressKeysym(GetParam().keysym);
    input->click(1);
    input->releaseKeysym(GetParam().keysym);
    ASSERT_TRUE(waitFor(Kind::Up));
    // The down carries the left button bit ORed with the modifier bit.
    EXPECT_EQ(callback.last(Kind::Down)->buttons, kLButton | GetParam().modifier);
}

INSTANTIATE_TEST_SUITE_P(Cases, X11Modifiers,
                         ::testing::Values(ModifierCase{"Shift", XKB_KEY_Shift_L, kShift},
                                           ModifierCase{"Control", XKB_KEY_Control_L, kControl},
                                           ModifierCase{"Alt", XKB_KEY_Alt_L, kAlt}),
                         [](const ::testing::TestParamInfo<ModifierCase>& info) { return info.param.name; });

struct WheelCase
{
    const char* name;
    uint8_t xButton;
    CMouseWheelAxis axis;
    float distance;
};
void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }

class X11Wheel : public X11PlatformInputTest, public ::testing::WithParamInterface<WheelCase>
{
};

TEST_P(X11Wheel, ButtonTurnsTheWheelOneStepAndClicksNothing)
{
    input->movePointer(window, 40, 50);
    input->click(GetParam().xButton);
    // A click after it shows that the wheel button's release was dropped.
    input->click(1);
    ASSERT_TRUE(waitFor(Kind::Up));
    // One wheel event and then only the left click's down and up: no down or up for the wheel
    // button itself.
    EXPECT_EQ(callback.sequence(), "wheel down up");
    const auto* wheel = callback.last(Kind::Wheel);
    EXPECT_EQ(wheel->axis, GetParam().axis);
    EXPECT_EQ(wheel->distance, GetParam().distance);
    EXPECT_EQ(wheel->where, CPoint(40, 50));
}

// Buttons 4 and 5 turn the vertical wheel and 6 and 7 the horizontal; the first of each pair is +1
// and the second -1.
INSTANTIATE_TEST_SUITE_P(Cases, X11Wheel,
                         ::testing::Values(WheelCase{"Up", 4, kMouseWheelAxisY, 1},
                                           WheelCase{"Down", 5, kMouseWheelAxisY, -1},
                                           WheelCase{"Left", 6, kMouseWheelAxisX, 1},
                                           WheelCase{"Right", 7, kMouseWheelAxisX, -1}),
                         [](const ::testing::TestParamInfo<WheelCase>& info) { return info.param.name; });

TEST_F(X11PlatformInputTest, DragMovesWithTheButtonHeld)
{
    input->movePointer(window, 10, 10);
    input->pressButton(1);
    input->movePointer(window, 50, 40);
    input->releaseButton(1);
    ASSERT_TRUE(waitFor(Kind::Up));
    const auto& events = callback.events();
    // The search for a move starts at the down, so hover moves before the press are skipped.
    const auto down =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e.kind == Kind::Down; });
    ASSERT_NE(down, events.end());
    const auto moved = std::find_if(down, events.end(), [](const auto& e) { return e.kind == Kind::Moved; });
    ASSERT_NE(moved, events.end());
    EXPECT_EQ(moved->where, CPoint(50, 40));
    EXPECT_EQ(moved->buttons, kLButton);
    EXPECT_EQ(callback.last(Kind::Up)->where, CPoint(50, 40));
}

TEST_F(X11PlatformInputTest, SecondQuickClickIsADoubleClickAndAThirdIsNot)
{
    input->movePointer(window, 30, 20);
    input->click(1);
    input->click(1);
    input->click(1);
    // Three quick clicks on one spot: only the second down carries kDoubleClick, and the third is
    // a single click again.
    ASSERT_TRUE(waitFor(Kind::Down, 3));
    std::vector<int32_t> downs;
    for (const auto& e : callback.events()) {
        if (e.kind == Kind::Down) {
            downs.push_back(e.buttons);
        }
    }
    EXPECT_EQ(downs, (std::vector<int32_t>{kLButton, kLButton | kDoubleClick, kLButton}));
}

TEST_F(X11PlatformInputTest, ClicksFarApartAreTwoSingleClicks)
{
    input->movePointer(window, 30, 20);
    input->click(1);
    // 30 pixels apart, so the second down is no double click even though it comes quickly.
    input->movePointer(window, 60, 20);
    input->click(1);
    ASSERT_TRUE(waitFor(Kind::Down, 2));
    EXPECT_EQ(callback.last(Kind::Down)->buttons, kLButton);
}

TEST_F(X11PlatformInputTest, LeavingTheWindowExits)
{
    input->movePointer(window, 10, 10);
    // (300, 220) is outside the 200x120 window.
    input->movePointer(window, kWidth + 100, kHeight + 100);
    ASSERT_TRUE(waitFor(Kind::Exited));
    EXPECT_EQ(callback.sequence(), "exited");
}

TEST_F(X11PlatformInputTest, DragOutOfTheWindowExitsOnlyAfterTheRelease)
{
    input->movePointer(window, 10, 10);
    input->pressButton(1);
    input->movePointer(window, kWidth + 100, kHeight + 100);
    // While the button is held, moves outside still reach the window, with points beyond its size
    // such as (300, 220).
    ASSERT_TRUE(loop.runUntil([&] {
        const auto* moved = callback.last(Kind::Moved);
        return moved && moved->where == CPoint(kWidth + 100, kHeight + 100);
    }));
    // No exit while the button is down.
    EXPECT_EQ(callback.count(Kind::Exited), 0u);
    input->releaseButton(1);
    ASSERT_TRUE(waitFor(Kind::Exited));
    // The exit comes only after the up.
    EXPECT_EQ(callback.sequence(), "down up exited");
}

TEST_F(X11PlatformInputTest, ClickTakesTheKeyboardFocus)
{
    input->movePointer(window, 10, 10);
    input->click(1);
    // The click reports activation with active set, and the server's input focus must then be the
    // window.
    ASSERT_TRUE(waitFor(Kind::Activate));
    EXPECT_TRUE(callback.last(Kind::Activate)->active);
    EXPECT_TRUE(waitForFocus(window));
}

TEST_F(X11PlatformInputTest, EventsArriveWhenTheHostNeverWatchesTheConnection)
{
    // With descriptor watching off, an unchanged eventCalls shows that the poll timer alone
    // delivered the click.
    loop.setWatchDescriptors(false);
    const uint64_t watchedBefore = loop.eventCalls();
    input->movePointer(window, 30, 20);
    input->click(1);
    ASSERT_TRUE(waitFor(Kind::Up));
    EXPECT_EQ(callback.last(Kind::Down)->where, CPoint(30, 20));
    EXPECT_EQ(loop.eventCalls(), watchedBefore);
}

struct KeyCase
{
    const char* name;
    uint32_t keysym;
    int32_t character;
    uint8_t virt;
    uint8_t modifier;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class X11Keys : public X11PlatformInputTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(X11Keys, TypedKeyArrivesDownAndUpAsVstKeyCode)
{
    // Keys go to the window that holds the keyboard focus, so a click gives it the focus first.
    clickToFocus();
    ASSERT_TRUE(input->typeKeysym(GetParam().keysym));
    ASSERT_TRUE(waitFor(Kind::KeyUp));
    // For CapitalA and Percent the shift held while typing must not arrive as a key down of its
    // own.
    ASSERT_EQ(callback.count(Kind::KeyDown), 1u) << "shift alone is no key";
    // The down and the up must carry the same character, virtual key and modifier.
    for (Kind kind : {Kind::KeyDown, Kind::KeyUp}) {
        const VstKeyCode& key = callback.last(kind)->key;
        EXPECT_EQ(key.character, GetParam().character);
        EXPECT_EQ(key.virt, GetParam().virt);
        EXPECT_EQ(key.modifier, GetParam().modifier);
    }
}

// Characters as Unicode code points; the shifted ones come with shift held.
INSTANTIATE_TEST_SUITE_P(
    Cases, X11Keys,
    ::testing::Values(
        KeyCase{"LetterA", XKB_KEY_a, 'a', 0, 0}, KeyCase{"CapitalA", XKB_KEY_A, 'A', 0, MODIFIER_SHIFT},
        KeyCase{"Digit7", XKB_KEY_7, '7', 0, 0}, KeyCase{"Percent", XKB_KEY_percent, '%', 0, MODIFIER_SHIFT},
        KeyCase{"Space", XKB_KEY_space, ' ', VKEY_SPACE, 0},
        KeyCase{"Return", XKB_KEY_Return, 0, VKEY_RETURN, 0},
        KeyCase{"KeypadEnter", XKB_KEY_KP_Enter, 0, VKEY_ENTER, 0},
        KeyCase{"BackSpace", XKB_KEY_BackSpace, 0, VKEY_BACK, 0},
        KeyCase{"Delete", XKB_KEY_Delete, 0, VKEY_DELETE, 0},
        KeyCase{"Escape", XKB_KEY_Escape, 0, VKEY_ESCAPE, 0}, KeyCase{"Tab", XKB_KEY_Tab, 0, VKEY_TAB, 0},
        KeyCase{"Home", XKB_KEY_Home, 0, VKEY_HOME, 0}, KeyCase{"End", XKB_KEY_End, 0, VKEY_END, 0},
        KeyCase{"Left", XKB_KEY_Left, 0, VKEY_LEFT, 0}, KeyCase{"Up", XKB_KEY_Up, 0, VKEY_UP, 0},
        KeyCase{"Right", XKB_KEY_Right, 0, VKEY_RIGHT, 0}, KeyCase{"Down", XKB_KEY_Down, 0, VKEY_DOWN, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(X11PlatformInputTest, ControlWithALetterGivesTheLetter)
{
    clickToFocus();
    // Control held around c must still give the character 'c', with MODIFIER_CONTROL set.
    input->pressKeysym(XKB_KEY_Control_L);
    input->typeKeysym(XKB_KEY_c);
    input->releaseKeysym(XKB_KEY_Control_L);
    ASSERT_TRUE(waitFor(Kind::KeyDown));
    EXPECT_EQ(callback.last(Kind::KeyDown)->key.character, 'c');
    EXPECT_EQ(callback.last(Kind::KeyDown)->key.modifier, MODIFIER_CONTROL);
}

class X11ScaledInputTest : public X11PlatformInputTest
{
protected:
    // Doubles the pixel size: the 200x120 frame becomes 400x240 pixels.
    double scale() const override { return 2; }
};

TEST_F(X11ScaledInputTest, PointsAreInViewCoordinates)
{
    // Window pixel (60, 40) at scale 2 is view point (30, 20).
    input->movePointer(window, 60, 40);
    input->click(1);
    ASSERT_TRUE(waitFor(Kind::Up));
    EXPECT_EQ(callback.last(Kind::Down)->where, CPoint(30, 20));
}

} // namespace
} // namespace GuiTest
