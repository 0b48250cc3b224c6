// Reading description files: refusals with their one-line errors, and the
// tables of colours, fonts, tags, bitmaps and templates a good file gives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CView.h"
#include "DescriptionTestSupport.h"

namespace {

using namespace DescriptionTest;

// Names each instantiated case after its name field, so each case name must be a valid test name
// (letters, digits and underscores).
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

std::string nested(int views)
{
    std::string text = "<vstgui-ui-description><template name=\"T\" size=\"10, 10\">";
    for (int i = 0; i < views; ++i) {
        text += "<view class=\"CViewContainer\">";
    }
    for (int i = 0; i < views; ++i) {
        text += "</view>";
    }
    return text + "</template></vstgui-ui-description>";
}

struct RefusalCase
{
    // Names the case in test names and in failure output.
    const char* name;
    std::string text;
    // The exact expected message: the file's last path component, its line number and the reason.
    std::string error;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedDescription : public ::testing::TestWithParam<RefusalCase>
{
protected:
    // A fresh directory per case, so each bad.uidesc is written on its own.
    TempDirectory directory;
};

TEST_P(RefusedDescription, FailsWithItsLineAndBuildsNothing)
{
    const RefusalCase& c = GetParam();
    // parse() reads from the path given to the constructor, so the text must be on disk first.
    ASSERT_TRUE(directory.writeText("bad.uidesc", c.text));
    Owned<UIDescription> description(new UIDescription(directory.path() + "/bad.uidesc"));
    EXPECT_FALSE(description->parse());
    // Only the file name, not the directory, appears before the line number.
    EXPECT_EQ(description->getError(), c.error);
    // A refused file leaves no templates to build from.
    EXPECT_TRUE(description->getTemplateNames().empty());
    EXPECT_EQ(description->createView("T", nullptr), nullptr);
}

// Root and template are two levels, so 62 views reach the 64-level bound.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedDescription,
    ::testing::Values(
        RefusalCase{"MismatchedTag",
                    "<vstgui-ui-description>\n<template name=\"T\">\n</view>\n</vstgui-ui-description>",
                    "bad.uidesc:3: mismatched tag"},
        RefusalCase{"WrongRoot", "<ui>\n</ui>", "bad.uidesc:1: root element is not vstgui-ui-description"},
        RefusalCase{"OtherVersion", "<vstgui-ui-description version=\"2\"/>",
                    "bad.uidesc:1: unsupported version \"2\""},
        RefusalCase{"EntityDeclared", "<!DOCTYPE d [<!ENTITY a \"aaaa\">]>\n<vstgui-ui-description/>",
                    "bad.uidesc:1: entity declarations are not allowed"},
        RefusalCase{"NestedTooDeeply", nested(63), "bad.uidesc:1: elements nested too deeply"},
        RefusalCase{"Empty", "", "bad.uidesc:1: no element found"},
        RefusalCase{"Unterminated", "<vstgui-ui-description>\n<colors>", "bad.uidesc:2: no element found"}),
    caseName<RefusalCase>);

TEST(DescriptionFile, NestingUpToTheBoundIsRead)
{
    // The name is never read from disk here; parseText takes the text directly, and the name only
    // labels errors.
    Owned<UIDescription> description(new UIDescription("deep.uidesc"));
    // Printing the error means a refusal shows its reason.
    ASSERT_TRUE(description->parseText(nested(62))) << description->getError();
    Owned<CView> root(description->createView("T", nullptr));
    CView* view = root.get();
    int depth = 0;
    // Walks down through single-child containers. The innermost container has no children, so view
    // becomes null; the cast of null yields null and ends the loop after that last container is
    // counted.
    while (CViewContainer* container = asContainer(view)) {
        view = container->getNbViews() == 1 ? container->getView(0) : nullptr;
        ++depth;
    }
    EXPECT_EQ(depth, 63); // the template's own container and the 62 inside it
}

TEST(DescriptionFile, MissingFileOrDirectoryCannotBeRead)
{
    TempDirectory directory;
    Owned<UIDescription> missing(new UIDescription(directory.path() + "/nothere.uidesc"));
    // The error for an unreadable file has no line number, since no line was read.
    EXPECT_FALSE(missing->parse());
    EXPECT_EQ(missing->getError(), "nothere.uidesc: cannot be read");

    // A path to a directory is refused as well; its message is not fixed here.
    Owned<UIDescription> folder(new UIDescription(directory.path()));
    EXPECT_FALSE(folder->parse());
}

TEST(DescriptionFile, FailedParseDropsWhatAnEarlierOneRead)
{
    // A complete file whose tables and template the failed parse below must discard.
    const std::string good = std::string("<vstgui-ui-description>") + kTables +
                             "<template name=\"T\" size=\"10, 10\"/></vstgui-ui-description>";
    Owned<UIDescription> description(new UIDescription("twice.uidesc"));
    ASSERT_TRUE(description->parseText(good));
    CColor color;
    ASSERT_TRUE(description->getColor("panel", color));

    // An unterminated root makes the second parse fail.
    EXPECT_FALSE(description->parseText("<vstgui-ui-description>"));
    // The earlier tables are gone, not kept beside the failure: the colour, the control tag (-1
    // means unknown) and the template are all no longer found.
    EXPECT_FALSE(description->getColor("panel", color));
    EXPECT_EQ(description->getTagForName("Rate"), -1);
    EXPECT_EQ(description->createView("T", nullptr), nullptr);
}

TEST(DescriptionFile, TextWithoutAFileNamesItselfInErrors)
{
    // With an empty file name, errors fall back to the label "description".
    Owned<UIDescription> description(new UIDescription(""));
    EXPECT_FALSE(description->parseText("<a>"));
    EXPECT_EQ(description->getError(), "description:1: root element is not vstgui-ui-description");
}

class DescriptionTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four templates cover the size rules: all three sizes, size only, no size, and an
        // unparseable minSize.
        description = files.load(std::string("<vstgui-ui-description version=\"1\">") + kTables + R"(
            <template name="Editor" size="600, 300" minSize="500, 250" maxSize="1200, 600" class="CViewContainer"/>
            <template name="Fixed" size="40, 30"/>
            <template name="Unsized"/>
            <template name="BadMin" size="40, 30" minSize="big"/>
          </vstgui-ui-description>)");
        ASSERT_TRUE(description);
    }

    DescriptionFiles files;
    Owned<UIDescription> description;
};

TEST_F(DescriptionTables, ColorsByTableNameOrHex)
{
    CColor color;
    ASSERT_TRUE(description->getColor("panel", color));
    // "panel" is stored with rgba, so its last byte becomes alpha.
    EXPECT_EQ(color, CColor(0x20, 0x24, 0x2a, 0xff));
    ASSERT_TRUE(description->getColor("ink", color));
    // "ink" is stored with rgb only, so alpha defaults to 255.
    EXPECT_EQ(color, CColor(0x10, 0x20, 0x30, 255));
    ASSERT_TRUE(description->getColor("#01020304", color));
    EXPECT_EQ(color, CColor(1, 2, 3, 4));
    ASSERT_TRUE(description->getColor("#010203", color));
    // The six-digit form also gets alpha 255.
    EXPECT_EQ(color, CColor(1, 2, 3, 255));

    const CColor before = color;
    EXPECT_FALSE(description->getColor("paper", color));
    EXPECT_FALSE(description->getColor("#0102", color));
    // A name not in the table and a hex string too short to read both fail without writing to the
    // output colour.
    EXPECT_EQ(color, before);
}

TEST_F(DescriptionTables, FontsAndTags)
{
    CFontDesc font;
    ASSERT_TRUE(description->getFont("label", font));
    EXPECT_EQ(font.name, "Serif");
    EXPECT_EQ(font.size, 11);
    // bold="true" with italic="false" gives bold alone.
    EXPECT_EQ(font.style, kBoldFace);
    EXPECT_FALSE(description->getFont("title", font));

    EXPECT_EQ(description->getTagForName("Rate"), 3);
    EXPECT_EQ(description->getTagForName("Depth"), 12);
    // A name not in the control-tag table gives -1.
    EXPECT_EQ(description->getTagForName("Mix"), -1);
}

TEST_F(DescriptionTables, TemplateSizesDefaultToTheSize)
{
    CPoint size;
    CPoint minSize;
    CPoint maxSize;
    ASSERT_TRUE(description->getTemplateSize("Editor", size, minSize, maxSize));
    EXPECT_EQ(size, CPoint(600, 300));
    EXPECT_EQ(minSize, CPoint(500, 250));
    EXPECT_EQ(maxSize, CPoint(1200, 600));

    ASSERT_TRUE(description->getTemplateSize("Fixed", size, minSize, maxSize));
    // With no minSize or maxSize, both take the template's size.
    EXPECT_EQ(minSize, CPoint(40, 30));
    EXPECT_EQ(maxSize, CPoint(40, 30));
    ASSERT_TRUE(description->getTemplateSize("BadMin", size, minSize, maxSize));
    // An unparseable minSize also falls back to the size instead of refusing the template.
    EXPECT_EQ(minSize, CPoint(40, 30));

    // A template with no size gives false; so does a name with no template.
    EXPECT_FALSE(description->getTemplateSize("Unsized", size, minSize, maxSize));
    EXPECT_FALSE(description->getTemplateSize("Missing", size, minSize, maxSize));
}

TEST_F(DescriptionTables, TemplatesByNameInFileOrder)
{
    // Returned in the order they appear in the file, including templates that have no size.
    EXPECT_EQ(description->getTemplateNames(),
              (std::vector<std::string>{"Editor", "Fixed", "Unsized", "BadMin"}));
    UIAttributes attributes;
    ASSERT_TRUE(description->getTemplateAttributes("Editor", attributes));
    ASSERT_NE(attributes.getAttributeValue("maxSize"), nullptr);
    // Template attributes come back as the raw text, not parsed into a point.
    EXPECT_EQ(*attributes.getAttributeValue("maxSize"), "1200, 600");
    EXPECT_FALSE(description->getTemplateAttributes("Missing", attributes));
}

TEST_F(DescriptionTables, BitmapsLoadOnceBesideTheFile)
{
    // The bitmap's relative path is resolved in the description file's directory, where
    // DescriptionFiles wrote red.png.
    CBitmap* red = description->getBitmap("red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getSize(), CPoint(4, 4));
    // A second lookup gives the same object instead of loading the file again.
    EXPECT_EQ(description->getBitmap("red"), red);
    // The single reference belongs to the description, so a caller of getBitmap does not own the
    // result.
    EXPECT_EQ(red->getNbReference(), 1); // the description's own

    EXPECT_EQ(description->getBitmap("gone"), nullptr);
    // "gone" is in the table but its file is missing, and "blue" is not in the table at all; both
    // give null.
    EXPECT_EQ(description->getBitmap("blue"), nullptr);

    // loadBitmapFile bypasses the table and the cache: each call gives a new bitmap whose one
    // reference the caller owns.
    Owned<CBitmap> fresh(description->loadBitmapFile("handle.png"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getSize(), CPoint(10, 10));
    EXPECT_EQ(fresh->getNbReference(), 1);
    EXPECT_EQ(description->loadBitmapFile("gone.png"), nullptr);
}

TEST(DescriptionDataFile, EditorDescriptionBuildsItsControls)
{
    // A checked-in description from the test data directory, not one written by the test.
    const std::string dataDirectory = LUMENFOLD_TEST_DATA_DIR;
    Owned<UIDescription> description(new UIDescription(dataDirectory + "/Editor.uidesc"));
    ASSERT_TRUE(description->parse()) << description->getError();
    // The resource directory is the directory that holds the description file.
    EXPECT_EQ(description->getResourceDirectory(), dataDirectory);
    Owned<CView> root(description->createView("Editor", nullptr));
    CViewContainer* container = asContainer(root.get());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getViewSize(), CRect(0, 0, 300, 120));
    ASSERT_EQ(container->getNbViews(), 3);
    EXPECT_TRUE(container->getView(0)->isTypeOf("CAnimKnob"));
    EXPECT_TRUE(container->getView(1)->isTypeOf("CVerticalSlider"));
    EXPECT_TRUE(container->getView(2)->isTypeOf("CTextLabel"));
    ASSERT_NE(container->getView(0)->getBackground(), nullptr);
    // The knob's background was loaded through the file's bitmap table.
    EXPECT_EQ(container->getView(0)->getBackground()->getSize(), CPoint(4, 8));
}

} // namespace
