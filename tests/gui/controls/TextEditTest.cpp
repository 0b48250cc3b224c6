// The text edit through the frame's focus and keys: the whole text selected
// on opening, typing and moving the caret, committing with Return, Enter or
// a focus change through the text function, cancelling with Escape, and the
// caret or the selection drawn while typing.
#include <cstdlib>
#include <string>
#include <vector>

#include "CTextEdit.h"
#include "ControlTestFrame.h"

namespace GuiTest {
namespace {

constexpr int32_t kTag = 5;
// The edit spans (10, 10)..(110, 30) in a 200 x 50 frame; (150, 40) is empty.
const CRect kEditRect(10, 10, 110, 30);

bool parseNumber(const std::string& text, float& value, CTextEdit*)
{
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0') {
        return false;
    }
    value = parsed;
    return true;
}

class TextEditTest : public ::testing::Test
{
protected:
    void make(const std::string& text)
    {
        edit = new CTextEdit(kEditRect, &listener, kTag, text);
        edit->setStringToValueFunction(parseNumber);
        frame = frameWith(edit, 200, 50);
    }
    void type(const std::string& ascii)
    {
        for (char c : ascii) {
            keyDown(frame.get(), c);
        }
    }
    void press(uint8_t virt) { keyDown(frame.get(), 0, virt); }
    // Opens the edit and drops the selection, the caret at the end.
    void openAtEnd()
    {
        mouseDown(frame.get(), 50, 20);
        press(VKEY_END);
    }

    RecordingListener listener;
    CTextEdit* edit = nullptr;
    Owned<CFrame> frame;
};

struct KeyCase
{
    const char* name;
    std::string initial;
    std::vector<VstKeyCode> keys;
    std::string committed;
};

const VstKeyCode kReturn = namedKey(VKEY_RETURN);

const KeyCase kKeyCases[] = {
    {"TypesAtTheEnd", "ab", {characterKey('c'), kReturn}, "abc"},
    {"LeftThenType", "ac", {namedKey(VKEY_LEFT), characterKey('b'), kReturn}, "abc"},
    {"HomeThenType", "bc", {namedKey(VKEY_HOME), characterKey('a'), kReturn}, "abc"},
    {"EndAfterHome", "ab", {namedKey(VKEY_HOME), namedKey(VKEY_END), characterKey('c'), kReturn}, "abc"},
    {"BackspaceErasesBeforeCaret", "abxc", {namedKey(VKEY_LEFT), namedKey(VKEY_BACK), kReturn}, "abc"},
    {"DeleteErasesAfterCaret",
     "abxc",
     {namedKey(VKEY_LEFT), namedKey(VKEY_LEFT), namedKey(VKEY_DELETE), kReturn},
     "abc"},
    {"BackspaceAtStartDoesNothing", "abc", {namedKey(VKEY_HOME), namedKey(VKEY_BACK), kReturn}, "abc"},
    {"SpaceKey", "ab", {namedKey(VKEY_SPACE), kReturn}, "ab "},
    // U+00E9 is two bytes in UTF-8; the caret steps over both at once.
    {"TypesUtf8",
     "ac",
     {namedKey(VKEY_LEFT), characterKey(0xe9), kReturn},
     "a\xc3\xa9"
     "c"},
    {"BackspaceErasesAWholeCharacter", "a\xc3\xa9", {namedKey(VKEY_BACK), kReturn}, "a"},
    {"LeftStepsOverAWholeCharacter",
     "\xc3\xa9",
     {namedKey(VKEY_LEFT), characterKey('a'), kReturn},
     "a\xc3\xa9"},
    {"ControlChordsAreNotText", "ab", {characterKey('x', MODIFIER_CONTROL), kReturn}, "ab"},
    {"EnterCommitsToo", "ab", {characterKey('c'), namedKey(VKEY_ENTER)}, "abc"},
};

class TextEditKeyTest : public TextEditTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(TextEditKeyTest, CommitsTheTypedText)
{
    make(GetParam().initial);
    // The typed text is the point here, not a value read from it.
    edit->setStringToValueFunction(nullptr);
    openAtEnd();
    ASSERT_TRUE(edit->isEditingText());
    for (VstKeyCode key : GetParam().keys) {
        frame->platformOnKeyDown(key);
    }
    EXPECT_EQ(edit->getText(), GetParam().committed);
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(listener.count(RecordingListener::Kind::Value), 1u);
}

INSTANTIATE_TEST_SUITE_P(Keys, TextEditKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextEditTest, ReturnSetsTheValueThroughTheTextFunction)
{
    make("0.5");
    openAtEnd();
    press(VKEY_BACK);
    type("75");
    press(VKEY_RETURN);
    EXPECT_EQ(edit->getText(), "0.75");
    EXPECT_FLOAT_EQ(edit->getValue(), 0.75f);
    // One report; the binding around it opens and closes the edit itself.
    const std::vector<std::string> expected = {"value 5 0.75"};
    EXPECT_EQ(listener.log(), expected);
}

TEST_F(TextEditTest, TextTheFunctionRefusesKeepsTheValue)
{
    make("0.5");
    edit->setValue(0.5f);
    openAtEnd();
    type("x");
    press(VKEY_RETURN);
    EXPECT_EQ(edit->getText(), "0.5x");
    EXPECT_FLOAT_EQ(edit->getValue(), 0.5f);
    // Nothing changed, so nobody is told.
    EXPECT_TRUE(listener.events().empty());
}

TEST_F(TextEditTest, EscapeDropsTheTypedText)
{
    make("0.5");
    mouseDown(frame.get(), 50, 20);
    type("9");
    press(VKEY_ESCAPE);
    EXPECT_EQ(edit->getText(), "0.5");
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_TRUE(listener.events().empty());
    // Keys no longer go to it.
    EXPECT_FALSE(keyDown(frame.get(), '1'));
}

TEST_F(TextEditTest, ClickingElsewhereCommits)
{
    make("0.5");
    openAtEnd();
    mouseUp(frame.get(), 50, 20);
    type("5");
    mouseDown(frame.get(), 150, 40);
    EXPECT_EQ(edit->getText(), "0.55");
    EXPECT_FLOAT_EQ(edit->getValue(), 0.55f);
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_EQ(listener.count(RecordingListener::Kind::Value), 1u);
}

TEST_F(TextEditTest, FocusMovingToAnotherEditCommits)
{
    make("1");
    auto* other = new CTextEdit(CRect(120, 10, 190, 30), nullptr, 6, "2");
    frame->addView(other);
    openAtEnd();
    type("0");
    mouseDown(frame.get(), 150, 20);
    EXPECT_EQ(edit->getText(), "10");
    EXPECT_EQ(frame->getFocusView(), other);
    EXPECT_TRUE(other->isEditingText());
}

TEST_F(TextEditTest, EditingStartsFromTheValuesOwnText)
{
    make("stored");
    edit->setValueToStringFunction([](float value, std::string& text, CParamDisplay*) {
        text = std::to_string(static_cast<int>(value * 100 + 0.5f));
        return true;
    });
    edit->setStringToValueFunction([](const std::string& text, float& value, CTextEdit*) {
        value = std::strtof(text.c_str(), nullptr) / 100;
        return true;
    });
    edit->setValue(0.25f);
    openAtEnd();
    press(VKEY_BACK); // "25" -> "2"
    type("0");
    press(VKEY_RETURN);
    EXPECT_FLOAT_EQ(edit->getValue(), 0.2f);
}

// Opening selects the whole text: the first key acts on all of it.
struct SelectionCase
{
    const char* name;
    std::vector<VstKeyCode> keys;
    std::string committed;
};

const SelectionCase kSelectionCases[] = {
    {"TypingReplacesIt", {characterKey('7'), kReturn}, "7"},
    {"BackspaceErasesIt", {namedKey(VKEY_BACK), kReturn}, ""},
    {"DeleteErasesIt", {namedKey(VKEY_DELETE), kReturn}, ""},
    {"LeftGoesToItsStart", {namedKey(VKEY_LEFT), characterKey('7'), kReturn}, "70.5"},
    {"HomeGoesToItsStart", {namedKey(VKEY_HOME), characterKey('7'), kReturn}, "70.5"},
    {"RightGoesToItsEnd", {namedKey(VKEY_RIGHT), characterKey('7'), kReturn}, "0.57"},
    {"ReturnKeepsIt", {kReturn}, "0.5"},
};

class TextEditSelectionTest : public TextEditTest, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(TextEditSelectionTest, FirstKeyActsOnTheWholeText)
{
    make("0.5");
    edit->setStringToValueFunction(nullptr);
    mouseDown(frame.get(), 50, 20);
    for (VstKeyCode key : GetParam().keys) {
        frame->platformOnKeyDown(key);
    }
    EXPECT_EQ(edit->getText(), GetParam().committed);
}

INSTANTIATE_TEST_SUITE_P(Keys, TextEditSelectionTest, ::testing::ValuesIn(kSelectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab is the frame's; the selection stays for the next key.
TEST_F(TextEditTest, KeysForTheFrameKeepTheSelection)
{
    make("0.5");
    mouseDown(frame.get(), 50, 20);
    VstKeyCode tab = namedKey(VKEY_TAB);
    EXPECT_EQ(edit->onKeyDown(tab), -1);
    type("9");
    press(VKEY_RETURN);
    EXPECT_EQ(edit->getText(), "9");
}

TEST_F(TextEditTest, KeysAreNotTakenWhileNotTyping)
{
    make("abc");
    VstKeyCode key = characterKey('x');
    EXPECT_EQ(edit->onKeyDown(key), -1);
    EXPECT_EQ(edit->getText(), "abc");
}

TEST_F(TextEditTest, DrawsTheCaretOnlyWhileTyping)
{
    // Empty, centred text: the caret stands in the middle, at x = 10 + 100 / 2.
    make("");
    edit->setBackColor(kBlackCColor);
    edit->setFontColor(kWhiteCColor);
    mouseDown(frame.get(), 50, 20);
    Surface typing = render(frame.get());
    EXPECT_TRUE(pixelIs(typing.get(), 60, 20, kWhiteCColor));
    EXPECT_TRUE(pixelIs(typing.get(), 62, 20, kBlackCColor));
    press(VKEY_ESCAPE);
    Surface done = render(frame.get());
    EXPECT_TRUE(pixelIs(done.get(), 60, 20, kBlackCColor));
}

// A selected text has the text's colour behind it, at a fraction of its
// opacity, from the text's start to its end; none before the edit opens.
TEST_F(TextEditTest, DrawsTheSelectionBehindTheWholeText)
{
    make("00000");
    edit->setBackColor(kBlackCColor);
    edit->setFontColor(kWhiteCColor);
    edit->setHoriAlign(kLeftText);
    // The selection's top row, 10 + 2, above the glyphs' tops.
    Surface closed = render(frame.get());
    EXPECT_TRUE(pixelIs(closed.get(), 13, 12, kBlackCColor));
    mouseDown(frame.get(), 50, 20);
    Surface selected = render(frame.get());
    EXPECT_FALSE(pixelIs(selected.get(), 13, 12, kBlackCColor));
    EXPECT_FALSE(pixelIs(selected.get(), 13, 12, kWhiteCColor));
    EXPECT_TRUE(pixelIs(selected.get(), 100, 12, kBlackCColor)) << "past the text's end";
}

} // namespace
} // namespace GuiTest
