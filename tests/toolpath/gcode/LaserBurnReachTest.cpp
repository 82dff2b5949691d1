// How far a laser program burns past its stock: the export asks again
// before it writes a job whose beam burns beside the stock, whatever was
// answered when the toolpath was made. Hand-written programs state the
// reader's rules (what burns, what only travels); seeded drawings written
// by the laser writers themselves are measured against the drawing's own
// burn segments, an oracle that reads no G-code.
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/ProgramBurns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using brenwick::test::makeToolpath;
using brenwick::test::millingParam;
using brenwick::test::PathVertexSpec;
using brenwick::test::SegmentPath;

// A 100 x 60 stock with its corner at the origin.
const glm::AABB kStock(glm::vec3(0.0f, 0.0f, -5.0f), glm::vec3(100.0f, 60.0f, 0.0f));

const char* const kBeamOn = "M321\nG0 Z0\nS0\nM3\n";

TEST(LaserOnePlacementBurnReach, WhatBurnsAndWhatOnlyTravels)
{
    struct Case
    {
        const char* what;
        std::string program;
        double beyond;
    };
    const std::string on = kBeamOn;
    const std::vector<Case> cases = {
        {"a burn on the stock", on + "G0 X10 Y10\nG1 X90 Y50 S500 F900\nG1 S0\n", 0.0},
        {"a burn past its right side", on + "G0 X10 Y10\nG1 X105 S500 F900\n", 5.0},
        {"a burn starting past its front", on + "G0 X10 Y-3\nG1 X20 Y10 S500 F900\n", 3.0},
        {"the power stays in force", on + "G0 X10 Y10\nG1 X20 S500 F900\nG1 Y62\n", 2.0},
        {"a travel past it", on + "G0 X-20 Y10\nG1 S0\nG0 X10\nG1 X20 S500 F900\n", 0.0},
        {"a feed at S0 past it", on + "G0 X10 Y10\nG1 X120 S0 F900\n", 0.0},
        {"the beam switched off", on + "G0 X10 Y10\nS500\nM5\nG1 X120 F900\n", 0.0},
        {"after the laser section", on + "G1 S0\nM322\nS12000\nG1 X120 F900\n", 0.0},
        {"a milling program", "T1 M6\nS12000 M3\nG0 X-10 Y-10\nG1 X120 F900\n", 0.0},
        {"relative moves", on + "G0 X90 Y10\nG91\nG1 X8 S500 F900\nG1 X8\n", 6.0},
        {"inches", on + "G20\nG0 X1 Y1\nG1 X4 S500 F30\n", 1.6},
        {"a half circle bulging past the back",
         on + "G0 X40 Y55\nG17 G2 X60 Y55 I10 J0 S500 F900\n", 5.0},
        {"a full circle round the centre", on + "G0 X110 Y30\nG2 X110 Y30 I-60 J0 S500 F900\n",
         30.0},
        {"a refused line burns nothing", on + "G0 X10 Y10\nG1 X150 S500 F900 Q\n", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(gcode::burnBeyondSides(c.program, kStock), c.beyond, 1e-3) << c.what << "\n"
                                                                               << c.program;
    EXPECT_EQ(gcode::burnBeyondSides(on + "G1 X500 S500\n", glm::AABB()), 0.0)
        << "no stock, no measure";
}

using Stroke = std::vector<glm::vec3>;

// The farthest the drawing's strokes reach out of the stock.
double drawingBeyond(const std::vector<Stroke>& runs, const glm::AABB& stock)
{
    double beyond = 0.0;
    for (const Stroke& run : runs)
        for (const glm::vec3& p : run)
            beyond = std::max({beyond, double(stock.min.x - p.x), double(p.x - stock.max.x),
                               double(stock.min.y - p.y), double(p.y - stock.max.y)});
    return beyond;
}

// A drawing of a few runs, each a polyline of straight strokes or points
// on a circle (which the arc writer fits arcs through), placed anywhere
// from well inside the stock to well off it.
std::vector<Stroke> seededDrawing(std::mt19937& random)
{
    std::uniform_real_distribution<float> alongX(-15.0f, 115.0f);
    std::uniform_real_distribution<float> alongY(-10.0f, 70.0f);
    std::uniform_real_distribution<float> size(2.0f, 15.0f);
    std::uniform_int_distribution<int> runs(1, 3);
    std::uniform_int_distribution<int> points(2, 12);
    std::vector<Stroke> drawing(static_cast<std::size_t>(runs(random)));
    for (Stroke& run : drawing) {
        const glm::vec3 centre(alongX(random), alongY(random), 0.0f);
        const float radius = size(random);
        const bool round = random() % 2 == 0;
        const int count = points(random);
        for (int k = 0; k < count; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / 16.0f;
            run.push_back(round
                              ? centre + radius * glm::vec3(std::cos(angle), std::sin(angle), 0.0f)
                              : centre + glm::vec3(size(random) - 8.0f, size(random) - 8.0f, 0.0f));
        }
    }
    return drawing;
}

// The runs as the vector writer takes them: one vertex a point, a run's
// first reached by a travel.
std::unique_ptr<GCodeGeometry> vertexForm(const std::vector<Stroke>& runs)
{
    std::vector<PathVertexSpec> vertices;
    for (const Stroke& run : runs)
        for (std::size_t k = 0; k < run.size(); ++k)
            vertices.push_back({run[k], k == 0, k == 0});
    return makeToolpath(vertices);
}

// The runs as the arc writer takes them: a pair of points a move.
std::unique_ptr<GCodeGeometry> segmentForm(const std::vector<Stroke>& runs)
{
    SegmentPath path;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (r > 0)
            path.add({runs[r - 1].back(), runs[r].front()}, true);
        path.add(runs[r], false);
    }
    return std::move(path.geometry);
}

TEST(LaserOnePlacementBurnReach, SeededDrawingsAsTheLaserWritersWriteThem)
{
    ContourParam laser = millingParam();
    laser.toolType = -1;
    laser.spindleSpeed = 500.0f;
    laser.feedRate = 900.0f;
    int past = 0;
    int on = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        const std::vector<Stroke> drawing = seededDrawing(random);
        const double expected = drawingBeyond(drawing, kStock);
        (expected > 0.0 ? past : on) += 1;
        for (const bool arcs : {false, true}) {
            GCodeGenerator job;
            const std::string program =
                arcs ? job.getGCodeToArc(segmentForm(drawing).get(), laser, true)
                     : job.getGCode(vertexForm(drawing).get(), laser, true);
            // The writer keeps two decimals; an arc bends within the
            // fitter's own tolerance of the points it joins.
            EXPECT_NEAR(gcode::burnBeyondSides(program, kStock), expected, arcs ? 0.05 : 6e-3)
                << "seed " << seed << (arcs ? " with arcs" : "") << "\n"
                << program;
        }
    }
    // The family holds drawings on the stock and drawings off it.
    EXPECT_GT(past, 20);
    EXPECT_GT(on, 20);
}

} // namespace
