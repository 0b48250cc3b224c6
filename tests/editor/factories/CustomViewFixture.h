#pragma once

// The custom view factory asked directly, with a description read from text
// beside images made for the test: fader.png is 13 by 40, handle.png 8 by 6,
// strip.png 20 by 80. The bitmap table's "fader" names handle.png, which the
// factory must not read.
#include "InProcessSupport.h"

namespace FactoryTests {

inline const char* const kCustomViewDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <bitmaps>
    <bitmap name="fader" path="handle.png"/>
  </bitmaps>
  <colors>
    <color name="pad-back" rgba="#3050a0ff"/>
  </colors>
  <template name="Editor" class="CViewContainer" size="100, 100"/>
</vstgui-ui-description>
)";

class CustomViews : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(processor.get());
        writeImage(directory, "fader", 13, 40, kRedCColor);
        writeImage(directory, "handle", 8, 6, kGreenCColor);
        writeImage(directory, "strip", 20, 80, kBlueCColor);
        description.reset(new RecordingDescription(directory, kCustomViewDescription));
    }

    GuiTest::Owned<CView> build(const char* name, const UIAttributes& attributes)
    {
        return GuiTest::Owned<CView>(
            processor->createCustomView(name, attributes, description.get(), nullptr));
    }

    // Declared first: the views a test builds go before the processor.
    ProcessorHolder processor;
    GuiTest::TempDirectory directory;
    GuiTest::Owned<RecordingDescription> description;
};

} // namespace FactoryTests
