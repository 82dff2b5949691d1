// The whole road from a drawn part to a G-code file: a 200 x 150 plate with
// a hole gets a 2D contour with automatic holding tabs around the plate and
// a two-tool pocket in the hole through the generation facade, is exported
// to a file, and the file is read back line by line.

#include "tests/support/ProgramRules.h"
#include "tests/workspace/PlateJobExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> fileLines(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the last line is ended";
    return out;
}

// The value of word `letter` in a line of words, if the line has one.
bool wordValue(const std::string& line, char letter, double& value)
{
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (line[at] == letter) {
            const auto parsed = std::from_chars(line.data() + at + 1, line.data() + end, value);
            return parsed.ec == std::errc() && parsed.ptr == line.data() + end;
        }
        at = end + 1;
    }
    return false;
}

TEST(ModelToGCode, PlateWithHoleContourAndPocketToAFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("plate.nc");
    ASSERT_NO_FATAL_FAILURE(brenwick::test::exportPlateJob(file));
    const std::vector<std::string> lines = fileLines(file);
    ASSERT_GT(lines.size(), 30u);

    // The header.
    std::size_t at = 0;
    const std::vector<std::string> opening = {
        ";@KSW|BEGIN",
        ";@KSW|SCHEMA|v=1.0.0",
        ";@KSW|MACHINE|id=m-9|name=DV1",
        ";@KSW|MATERIAL|id=|name3=|name1=Aluminium|name2=|uuid1=",
        ";@KSW|STOCK|id=cuboid|length=200|width=150|height=10|diameter=50",
        ";@KSW|ORIGIN|id=0|type_name=topFrontLeft|x=-100|y=-75|z=5",
    };
    for (const std::string& line : opening)
        EXPECT_EQ(lines[at++], line);
    EXPECT_EQ(lines[at++].rfind(";@KSW|CAM|id=Brenwick|name=Brenwick|v=", 0), 0u);
    EXPECT_EQ(lines[at++], ";@KSW|UNIT|value=mm");
    EXPECT_EQ(lines[at++], ";@KSW|MAXFEEDRATE|value=5000");
    // One TOOL line per distinct cutter: the contour's and the pocket's
    // first cutter are the same.
    EXPECT_EQ(lines[at++].rfind(";@KSW|TOOL|number=1|id=g-1|name=Flat 6|type=Flat End|", 0), 0u);
    EXPECT_EQ(lines[at++].rfind(";@KSW|TOOL|number=2|id=g-2|name=Flat 3|type=Flat End|", 0), 0u);
    EXPECT_EQ(lines[at++].rfind(";@KSW|TIME|seconds=", 0), 0u);
    const std::vector<std::string> toolpaths = {
        ";@KSW|TOOLPATH|number=1|tool_number=1|name=Outline",
        ";@KSW|TOOLPATH|number=2|tool_number=1|name=Hole",
        ";@KSW|TOOLPATH|number=2|tool_number=2|name=Hole",
        ";@KSW|END",
        "",
        "G90 G21",
    };
    for (const std::string& line : toolpaths)
        EXPECT_EQ(lines[at++], line);

    // The body: two start markers, tool changes in order, plain decimal
    // numbers, the heights of each operation, tabs on the contour only.
    const std::regex plainWord("[A-Z]-?[0-9]+(\\.[0-9]+)?");
    int section = 0;
    std::vector<std::string> toolChanges;
    std::set<double> cutHeights[3];
    std::set<double> approaches;
    std::size_t end = lines.size();
    for (std::size_t i = at; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind(";@KSW|TOOLPATH_START|toolpath_number=", 0) == 0) {
            EXPECT_EQ(line, ";@KSW|TOOLPATH_START|toolpath_number=" + std::to_string(++section));
            continue;
        }
        if (line == "M05" && i + 2 < lines.size() && lines[i + 1] == "G28") {
            end = i;
            break;
        }
        if (line.empty() || line[0] == ';')
            continue;
        std::size_t wordStart = 0;
        while (wordStart < line.size()) {
            const std::size_t wordEnd = std::min(line.find(' ', wordStart), line.size());
            EXPECT_TRUE(std::regex_match(line.substr(wordStart, wordEnd - wordStart), plainWord))
                << line;
            wordStart = wordEnd + 1;
        }
        if (line.find(" M6") != std::string::npos)
            toolChanges.push_back(line);
        // Feed moves above the top come down from the retract height (3 mm)
        // to the cut; they cut nothing.
        double z = 0.0;
        if (line.rfind("G1 ", 0) == 0 && wordValue(line, 'Z', z))
            (z > 0.0 ? approaches : cutHeights[std::min(section, 2)]).insert(z);
    }
    EXPECT_EQ(section, 2);
    for (double z : approaches)
        EXPECT_LT(z, 3.0) << "a feed move above the retract height";
    EXPECT_EQ(toolChanges, (std::vector<std::string>{"T1 M6", "T2 M6"}));
    ASSERT_FALSE(cutHeights[1].empty());
    ASSERT_FALSE(cutHeights[2].empty());
    EXPECT_GE(*cutHeights[1].begin(), -3.0);
    EXPECT_LE(*cutHeights[1].rbegin(), 0.0);
    EXPECT_GE(*cutHeights[2].begin(), -4.0);
    EXPECT_LE(*cutHeights[2].rbegin(), 0.0);
    // The contour cuts at its two layers and, in the last one, rises to the
    // tabs' top (1 above the bottom); the pocket cuts only at the layers of
    // its two cutters (4 mm in three and in two equal steps): no tab lifts.
    EXPECT_EQ(cutHeights[1], (std::set<double>{-3.0, -2.0, -1.5}));
    for (double z : cutHeights[2])
        EXPECT_TRUE(z == -1.33 || z == -2.67 || z == -2.0 || z == -4.0) << z;
    EXPECT_EQ(cutHeights[2].count(-4.0), 1u);

    // The end lines, then the thumbnail block closing the file.
    ASSERT_LT(end + 4, lines.size());
    EXPECT_EQ(lines[end + 1], "G28");
    EXPECT_EQ(lines[end + 2], "M02");
    EXPECT_EQ(lines[end + 3], ";(thumbnail_image_begin)");
    EXPECT_EQ(lines.back(), ";(thumbnail_image_end)");
    for (std::size_t i = end + 4; i + 1 < lines.size(); ++i) {
        ASSERT_EQ(lines[i][0], ';');
        EXPECT_LE(lines[i].size(), 101u);
    }
}

// The plate job changes tools twice: after each change the tool rises to
// the clearance before it moves across, and no height line is written twice.
TEST(ToolChangeRetractFirst, PlateJobRisesAfterEachToolChange)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("plate.nc");
    ASSERT_NO_FATAL_FAILURE(brenwick::test::exportPlateJob(file));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const std::string program = read.readAll().toStdString();
    ASSERT_NE(program.find("T2 M6"), std::string::npos);
    EXPECT_EQ(brenwick::test::travelBeforeLift(program, 0.0), "");
    EXPECT_EQ(brenwick::test::repeatedHeightLine(program), "");
}

} // namespace
