// The bounds of a board file follow what its commands ask for: holes that
// repeat codes add are bounded by the holes the file writes out, and the
// outline points a layer may take by the bytes of its commands, so that
// neither a few bytes of repeats nor a file padded with comments buys
// hundreds of megabytes of meshes.

#include "tests/import/gerber/BoardFiles.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using boardtest::BoardFileTest;
using boardtest::errorOf;

class ContentBudget : public BoardFileTest
{
};

// `written` holes, then a repeat code of `repeats` holes.
std::string repeatedHoles(int written, int repeats)
{
    std::string text = "M48\nMETRIC\nT1C0.8\n%\nT1\n";
    for (int k = 0; k < written; ++k)
        text += fmt::format("X{}.0Y0.0\n", k);
    return text + fmt::format("R{}X1.0\nM30\n", repeats);
}

TEST_F(ContentBudget, RepeatedHolesFollowTheWrittenOnes)
{
    // The 41 bytes that asked for 49 999 holes.
    const std::string tiny = "M48\nMETRIC\nT1C0.8\n%\nT1\nX0Y0\nR49998X1\n";
    EXPECT_EQ(errorOf([&] { reader.loadDrill(tiny); }),
              "The repeat codes ask for 49998 holes, more than the 1000 that the file's 1 "
              "written holes and routed pieces allow");
    EXPECT_TRUE(reader.layers.empty());

    const struct
    {
        int written, repeats;
        bool read;
    } cases[] = {
        {1, 1000, true},   {1, 1001, false},   {100, 1000, true},
        {100, 2000, true}, {100, 2001, false}, {0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} written, {} repeated", c.written, c.repeats));
        const std::string error =
            errorOf([&] { reader.loadDrill(repeatedHoles(c.written, c.repeats)); });
        if (c.read) {
            EXPECT_EQ(error, "");
            ASSERT_FALSE(reader.layers.empty());
            EXPECT_EQ(reader.layers.back().commands.size(), std::size_t(c.written + c.repeats));
        } else {
            EXPECT_EQ(error.rfind("The repeat codes ask for", 0), 0u) << error;
        }
        reader.layers.clear();
        reader.currentLayer = -1;
    }
}

// 2 400 holes and 2 000 repeat codes of 19 in 32 kB asked for 40 400 holes,
// half a gigabyte of meshes: holes, repeats and routes together are bound
// by the file's content, comments not counted, at one a byte.
TEST_F(ContentBudget, DrillHolesFollowTheContentBytes)
{
    const std::string header = "M48\nMETRIC\nT1C0.8\n%\nT1\n";
    std::string body;
    for (int k = 0; k < 2400; ++k)
        body += fmt::format("X{}Y{}\n", k % 97, k / 97);
    std::string repeats;
    for (int k = 0; k < 2000; ++k)
        repeats += "R19X0.1\n";
    const std::string dense = header + body + repeats;
    ASSERT_LT(dense.size(), 32000u);
    const std::string error = errorOf([&] { reader.loadDrill(dense); });
    EXPECT_EQ(error.rfind("The drill file asks for more than the ", 0), 0u) << error;
    EXPECT_NE(error.find("holes and routed pieces that its "), std::string::npos) << error;
    EXPECT_TRUE(reader.layers.empty());

    // Comments add nothing to the content; the same holes in fewer repeats
    // read.
    std::string comments;
    for (int k = 0; k < 4000; ++k)
        comments += ";" + std::string(40, 'c') + "\n";
    EXPECT_EQ(errorOf([&] {
                  reader.loadDrill(header + comments + body + repeats);
              }).rfind("The drill file asks for more than the ", 0),
              0u);
    std::string fewer;
    for (int k = 0; k < 300; ++k)
        fewer += "R19X0.1\n";
    EXPECT_EQ(errorOf([&] { reader.loadDrill(header + body + fewer); }), "");
    ASSERT_FALSE(reader.layers.empty());
    EXPECT_EQ(reader.layers.back().commands.size(), 2400u + 300u * 19u);
}

// Thirty thousand strokes of a pen almost a metre wide ask for some 14
// million outline points: more than their own bytes allow, however many
// bytes of comments are around them.
TEST_F(ContentBudget, CommentsBuyNoOutlinePoints)
{
    const std::size_t padding = 1200 * 1000;
    std::string drill = "M48\nMETRIC\nT1C999.0\n%\nT1\nG00X0.0Y0.0\n";
    std::string gerber;
    for (int k = 0; k < 30000; ++k) {
        drill += fmt::format("G01X{}.0Y0.0\n", k % 2);
        gerber += fmt::format("X{}Y0D01*\n", (k % 2) * 10000);
    }
    const std::string comments(padding / 40, ' ');
    std::string drillPadding, gerberPadding;
    for (std::size_t k = 0; k < 40; ++k) {
        drillPadding += ";" + comments + "\n";
        gerberPadding += "G04 " + comments + "*\n";
    }
    const std::string layers[][2] = {
        {"routes.drl", drill},
        {"routes padded.drl", drillPadding + drill},
        {"strokes.gbr", boardtest::gerberLayer("%ADD10C,999.0*%\nD10*\nX0Y0D02*\n" + gerber)},
        {"strokes padded.gbr",
         boardtest::gerberLayer(gerberPadding + "%ADD10C,999.0*%\nD10*\nX0Y0D02*\n" + gerber)},
    };
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer[0]);
        const std::string error = errorOf([&] { read(layer[0], layer[1]); });
        EXPECT_NE(error.find("million points, more than the"), std::string::npos) << error;
        EXPECT_TRUE(reader.layers.empty());
    }
}

} // namespace
