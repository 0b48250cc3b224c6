// lumenfold-art as the build runs it: a separate process given a directory.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ArtFiles.h"

namespace {

using ArtFiles::runTool;
using ArtFiles::ScratchDir;

// Reads the description first, so the expected images come from it, then checks each bitmap's path
// and its "@2x" copy load from one run's output.
TEST(ArtTool, DrawsEveryImageTheDescriptionNamesAtBothScales)
{
    ArtFiles::Element root;
    std::string error;
    ASSERT_TRUE(ArtFiles::readXml(ArtFiles::descriptionPath(), root, error)) << error;
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    // The quotes keep the directory one argument even if its path holds spaces.
    const ArtFiles::ToolRun run = runTool("'" + dir.path() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // A successful run prints nothing.
    EXPECT_EQ(run.output, "");
    for (const ArtFiles::Element& bitmap : root.child("bitmaps")->children) {
        const std::string path = bitmap.attribute("path");
        const std::string stem = path.substr(0, path.rfind(".png"));
        EXPECT_TRUE(ArtFiles::Image(dir.path() + "/" + path).loaded()) << path;
        EXPECT_TRUE(ArtFiles::Image(dir.path() + "/" + stem + "@2x.png").loaded()) << stem;
    }
}

TEST(ArtTool, RefusesADirectoryThatIsNotThere)
{
    ScratchDir dir;
    // The scratch directory exists but this child of it does not.
    const std::string missing = dir.path() + "/not-there";
    const ArtFiles::ToolRun run = runTool("'" + missing + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(missing + ": cannot write there"), std::string::npos) << run.output;
}

TEST(ArtTool, RefusesAFileForADirectory)
{
    ScratchDir dir;
    const std::string file = dir.path() + "/a-file";
    // A regular file stands where a directory is wanted.
    std::ofstream(file) << "not a directory\n";
    const ArtFiles::ToolRun run = runTool("'" + file + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("not a directory"), std::string::npos) << run.output;
}

TEST(ArtTool, AsksForExactlyOneDirectory)
{
    // Both no argument and two arguments get status 2 and the usage line, unlike the status 1 of
    // an unusable directory.
    for (const char* arguments : {"", "one two"}) {
        const ArtFiles::ToolRun run = runTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find("usage: lumenfold-art OUTPUT_DIR"), std::string::npos) << run.output;
    }
}

} // namespace
