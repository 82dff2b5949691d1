// The laser image writer: raster lines over a picture's pixels, burned over
// every pixel that is not pure white, as one-direction or back-and-forth
// rows or columns. A raster line runs through the middle of its row or
// column; a dark run is burnt from its first pixel's edge to its last's.
#include "scene/PlaneGeometry.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <QImage>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brenwick::test::lines;
using Lines = std::vector<std::string>;

// A picture drawn as text, one string per image row: '.' white, '#' black,
// 'g' a grey one step below white (burned like black).
QImage picture(const std::vector<std::string>& rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = height == 0 ? 0 : static_cast<int>(rows[0].size());
    QImage image(width, height, QImage::Format_RGB32);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const char pixel = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            image.setPixel(c, r,
                           pixel == '.'   ? qRgb(255, 255, 255)
                           : pixel == 'g' ? qRgb(255, 255, 254)
                                          : qRgb(0, 0, 0));
        }
    }
    return image;
}

// The picture's plane with its second corner, pixel (0, 0), at `origin`.
PlaneGeometry planeAt(glm::vec3 origin)
{
    return PlaneGeometry(origin + glm::vec3(0, 5, 0), origin, origin + glm::vec3(5, 0, 0),
                         origin + glm::vec3(5, 5, 0));
}

ContourParam laserImageParam(float pitch, int contourType, float scanAngle)
{
    ContourParam param;
    param.toolType = -1;
    param.toolRadius = pitch;
    param.contourType = contourType;
    param.parallelAngle = scanAngle;
    param.feedRate = 1500.0f;
    param.spindleSpeed = 8.0f;
    return param;
}

constexpr int oneDirection = 2;
constexpr int backAndForth = 3;

TEST(LaserRaster, OneDirectionRowsBurnDarkRunsAndRepeatFeedPerLine)
{
    GCodeGenerator writer;
    PlaneGeometry plane = planeAt({10, 20, 0});
    const Lines expected = {"M321", "G0 Z0", "S0", "M3",
                            // row 0: white, dark, dark, white
                            "G0 X10 Y19.95", "G1 X10.1 S0.0 F1500", "G1 X10.3 S8",
                            // row 1: a grey pixel is dark; the run at the row's end is
                            // burned to the picture's edge
                            "G0 X10 Y19.85", "G1 X10.1 S8 F1500", "G1 X10.2 S0.0", "G1 X10.4 S8",
                            "G1 S0"};
    const std::string text = writer.getGCode(&plane, laserImageParam(0.1f, oneDirection, 0.0f),
                                             picture({".##.", "g.##"}), false);
    EXPECT_EQ(lines(text), expected);
    EXPECT_TRUE(writer.laserMode);
    EXPECT_EQ(writer.lastFeed, 1500.0f);
}

TEST(LaserRaster, ScanAngleChoosesRowsOrColumns)
{
    struct Case
    {
        float angle;
        Lines raster;
    };
    // One dark pixel at image row 1, column 0 of a 2 x 2 picture, pitch 1.
    const Lines rows = {"G0 X0 Y-0.5", "G0 X0 Y-1.5", "G1 X1 S8 F1500"};
    const Lines columns = {"G0 X0.5 Y0", "G1 Y-1 S0.0 F1500", "G1 Y-2 S8", "G0 X1.5 Y0"};
    const std::vector<Case> cases = {
        {0.0f, rows}, {180.0f, rows}, {-180.0f, rows}, {90.0f, columns}, {45.0f, columns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        GCodeGenerator writer;
        writer.laserMode = true;
        PlaneGeometry plane = planeAt({0, 0, 0});
        Lines expected = c.raster;
        expected.push_back("G1 S0");
        EXPECT_EQ(lines(writer.getGCode(&plane, laserImageParam(1.0f, oneDirection, c.angle),
                                        picture({"..", "#."}), false)),
                  expected);
    }
}

TEST(LaserRaster, OpeningOnceRotaryPositionAndWhitePictures)
{
    struct Case
    {
        const char* name;
        int contourType;
        double pathAngle;
        Lines expected;
    };
    // A value that rounds to -0 is written as 0: a zero has no sign.
    const std::vector<Case> cases = {
        {"one direction: a rapid per line",
         oneDirection,
         -1.0,
         {"M321", "G0 Z0", "S0", "M3", "G0 X0 Y-0.5", "G0 X0 Y-1.5", "G1 S0"}},
        {"back and forth: the one opening rapid",
         backAndForth,
         -1.0,
         {"M321", "G0 Z0", "S0", "M3", "G0 X0 Y-0.5", "G1 S0"}},
        {"rotary position 0",
         backAndForth,
         0.0,
         {"M321", "G0 Z0", "S0", "M3", "G0 Z17", "G92.4 A0 R0", "G0 X0 Y-0.5", "G1 S0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCodeGenerator writer;
        PlaneGeometry plane = planeAt({-0.004f, 0, 0});
        ContourParam param = laserImageParam(1.0f, c.contourType, 0.0f);
        param.pathAngle = c.pathAngle;
        const QImage white = picture({"...", "..."});
        EXPECT_EQ(lines(writer.getGCode(&plane, param, white, false)), c.expected);
        // A second picture of the same export does not open laser mode again.
        const Lines again = lines(writer.getGCode(&plane, param, white, false));
        ASSERT_FALSE(again.empty());
        EXPECT_NE(again.front(), "M321");
    }
}

// Back and forth along rows: the step onto the next row and the way to its
// first run are made with the laser off, so nothing burns along the
// picture's sides; a dark run at a row's end is burned to the edge.
TEST(LaserRaster, BackAndForthRowsCloseTheirRuns)
{
    GCodeGenerator writer;
    writer.laserMode = true;
    PlaneGeometry plane = planeAt({0, 0, 0});
    ContourParam param = laserImageParam(1.0f, backAndForth, 0.0f);
    param.spindleSpeed = 50.0f;
    param.feedRate = 1000.0f;
    const Lines expected = {"G0 X0 Y-0.5",
                            // row 0, forward: . # . .
                            "G1 X1 S0.0 F1000", "G1 X2 S50",
                            // row 1, backward from column 3: # . # #
                            "G1 Y-1.5 S0.0", "G1 X4 S0.0", "G1 X3 S50", "G1 X2 S0.0", "G1 X0 S50",
                            "G1 S0"};
    EXPECT_EQ(lines(writer.getGCode(&plane, param, picture({".#..", "##.#"}), false)), expected);
    EXPECT_EQ(writer.lastY, -1.5f);
}

// Back and forth along columns: the step onto the next column is made like
// the rows' (across from where the old column ended, laser off), and the
// dark run at the end of the new column is burned along it.
TEST(LaserRaster, BackAndForthColumnsBurnARunThatStartsAColumn)
{
    GCodeGenerator writer;
    writer.laserMode = true;
    PlaneGeometry plane = planeAt({0, 0, 0});
    ContourParam param = laserImageParam(1.0f, backAndForth, 90.0f);
    param.spindleSpeed = 50.0f;
    param.feedRate = 1000.0f;
    const Lines expected = {"G0 X0.5 Y0",
                            // column 0, downwards: all dark, to the bottom edge
                            "G1 Y-3 S50 F1000",
                            // column 1, upwards from row 2: # # .
                            "G1 X1.5 S0.0", "G1 Y-1 S50", "G1 S0"};
    EXPECT_EQ(lines(writer.getGCode(&plane, param, picture({"#.", "##", "##"}), false)), expected);
}

TEST(LaserRaster, RefusedInputWritesNothing)
{
    GCodeGenerator writer;
    PlaneGeometry plane = planeAt({0, 0, 0});
    ContourParam milling = laserImageParam(1.0f, oneDirection, 0.0f);
    milling.toolType = 0;
    EXPECT_EQ(writer.getGCode(&plane, milling, picture({"#"}), false), "G1 S0\n");
    EXPECT_FALSE(writer.laserMode);

    plane.position.data.resize(2);
    const ContourParam laser = laserImageParam(1.0f, oneDirection, 0.0f);
    EXPECT_THROW(writer.getGCode(&plane, laser, picture({"#"}), false), std::invalid_argument);
    EXPECT_THROW(
        writer.getGCode(static_cast<PlaneGeometry*>(nullptr), laser, picture({"#"}), false),
        std::invalid_argument);
    EXPECT_FALSE(writer.laserMode);
}

} // namespace

namespace {

// The laser's moves of a raster program read back: where each move at power
// (S above 0) starts and ends. G0 moves never burn.
struct PowerMove
{
    glm::vec2 from;
    glm::vec2 to;
    std::string line;
};

std::vector<PowerMove> powerMoves(const Lines& program)
{
    std::vector<PowerMove> moves;
    glm::vec2 at(0.0f);
    double power = 0.0;
    for (const brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(program)) {
        glm::vec2 to = at;
        if (const std::optional<double> x = move.word('X'))
            to.x = static_cast<float>(*x);
        if (const std::optional<double> y = move.word('Y'))
            to.y = static_cast<float>(*y);
        power = move.word('S').value_or(power);
        if (move.feed() && power > 0.0)
            moves.push_back({at, to, move.text});
        at = to;
    }
    return moves;
}

// A move at power burns the pixel centres it passes; one that does not move
// burns where it stands. Each must be dark: the laser never fires over
// white. A move ends on the far edge of the last pixel it burns.
std::string firstMoveOverWhite(const Lines& program, const std::vector<std::string>& rows,
                               glm::vec2 origin, float pitch)
{
    for (const PowerMove& move : powerMoves(program)) {
        const glm::vec2 d = move.to - move.from;
        const float length = glm::length(d);
        bool endsOnPixel = false;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const glm::vec2 centre =
                    origin + glm::vec2((static_cast<float>(c) + 0.5f) * pitch,
                                       -(static_cast<float>(r) + 0.5f) * pitch);
                bool burned = false;
                if (length < 1e-4f) {
                    burned = glm::length(centre - move.from) < 1e-4f;
                } else {
                    const float t = glm::dot(centre - move.from, d) / (length * length);
                    const glm::vec2 foot = move.from + t * d;
                    burned = t > 1e-4f && t < 1.0f - 1e-4f && glm::length(centre - foot) < 1e-4f;
                }
                if (!burned)
                    continue;
                if (rows[r][c] == '.')
                    return move.line;
                const glm::vec2 farEdge =
                    length < 1e-4f ? centre : centre + (0.5f * pitch / length) * d;
                endsOnPixel = endsOnPixel || glm::length(farEdge - move.to) < 1e-4f;
            }
        }
        if (!endsOnPixel)
            return move.line + " (between pixels)";
    }
    return {};
}

TEST(RasterLaserStart, NoPowerOverWhiteFromTheFirstMoveOn)
{
    // A 1 x 1 white picture, and every 3 x 3 picture with one dark pixel.
    std::vector<std::vector<std::string>> pictures = {{"."}};
    for (int dark = 0; dark < 9; ++dark) {
        std::vector<std::string> rows(3, "...");
        rows[static_cast<std::size_t>(dark / 3)][static_cast<std::size_t>(dark % 3)] = '#';
        pictures.push_back(rows);
    }
    const glm::vec2 origin(10.0f, 20.0f);
    for (const auto& rows : pictures) {
        for (int contourType : {backAndForth, oneDirection}) {
            for (float angle : {0.0f, 90.0f}) {
                SCOPED_TRACE(::testing::Message()
                             << rows[0] << "/" << (rows.size() > 1 ? rows[1] : "") << "/"
                             << (rows.size() > 2 ? rows[2] : "") << " type " << contourType
                             << " angle " << angle);
                // A fresh writer: the last point it knows is not the picture's.
                GCodeGenerator writer;
                PlaneGeometry plane = planeAt({origin, 0.0f});
                const Lines program = lines(writer.getGCode(
                    &plane, laserImageParam(1.0f, contourType, angle), picture(rows), false));
                EXPECT_EQ(firstMoveOverWhite(program, rows, origin, 1.0f), "");
                const bool anyDark = rows.size() > 1;
                EXPECT_EQ(powerMoves(program).empty(), !anyDark);
            }
        }
    }
}

} // namespace
