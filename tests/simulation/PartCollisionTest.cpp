// The check after generation: a program's tool against the part's
// triangles. Passes over and beside boxes whose faces are exact planes, so
// the depth the tool reaches into the part is known without the check.
#include "simulation/PartCollision.h"
#include "simulation/LoadOptions.h"
#include "simulation/PartUnderTop.h"
#include "simulation/ProgramMoves.h"
#include "simulation/ProgramParser.h"
#include "tests/support/ProgramNumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using tridexel::findPartCollision;
using tridexel::MillingTool;
using tridexel::ParsedProgram;
using tridexel::PartCollision;
using tridexel::PartSolid;
using tridexel::partUnderTop;

namespace {

// The twelve triangles of the box, as corner triples.
std::vector<glm::dvec3> boxCorners(const glm::dvec3& low, const glm::dvec3& high)
{
    const glm::dvec3 c[8] = {{low.x, low.y, low.z},    {high.x, low.y, low.z},
                             {high.x, high.y, low.z},  {low.x, high.y, low.z},
                             {low.x, low.y, high.z},   {high.x, low.y, high.z},
                             {high.x, high.y, high.z}, {low.x, high.y, high.z}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::vector<glm::dvec3> out;
    for (const auto& f : faces)
        for (int v : f)
            out.push_back(c[v]);
    return out;
}

MillingTool cutter(int kind, double radius)
{
    MillingTool tool;
    tool.kind = kind;
    tool.radius = radius;
    tool.tipRadius = kind == 3 ? 0.1 : radius;
    tool.halfAngle = kind == 3 ? 45.0 : 0.0;
    tool.fluteLength = 20.0;
    return tool;
}

// A program through the given machine points at the given A angles
// (degrees), all with tool 1, cut into pieces as the program reader cuts
// them (a turn every 2 degrees of A); each move's pieces carry its number.
ParsedProgram program(const MillingTool& tool, const std::vector<glm::dvec3>& points,
                      const std::vector<double>& angles = {}, bool rapid = false)
{
    ParsedProgram out;
    out.tools[1] = tool;
    tridexel::MoveSink sink{out.moves};
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const std::size_t first = out.moves.size();
        tridexel::appendMove(sink, rapid ? 1 : 0, points[i], points[i + 1], 1,
                             angles.empty() ? 0.0 : angles[i],
                             angles.empty() ? 0.0 : angles[i + 1]);
        for (std::size_t k = first; k < out.moves.size(); ++k)
            out.moves[k].sourceLine = i + 1;
    }
    return out;
}

// A round bar of radius r along X from 0 to `length`, as a prism of many
// sides a little outside the circle (so a tool clear of the circle by
// more than a hundredth is clear of it).
std::vector<glm::dvec3> barCorners(double r, double length)
{
    constexpr int kSides = 720;
    const double outside = r / std::cos(3.14159265358979 / kSides);
    const auto at = [&](int k, double x) {
        const double a = 2.0 * 3.14159265358979 * (k % kSides) / kSides;
        return glm::dvec3(x, outside * std::cos(a), outside * std::sin(a));
    };
    std::vector<glm::dvec3> out;
    for (int k = 0; k < kSides; ++k) {
        const glm::dvec3 a0 = at(k, 0), b0 = at(k + 1, 0), a1 = at(k, length),
                         b1 = at(k + 1, length);
        out.insert(out.end(), {a0, b0, b1, a0, b1, a1, {0, 0, 0}, b0, a0, {length, 0, 0}, a1, b1});
    }
    return out;
}

const char* kindName(int kind)
{
    return kind == 0 ? "ball" : kind == 1 ? "flat" : "V-bit";
}

} // namespace

// A 40 x 30 x 10 block with its top at Z 0; the tool passes over it, beside
// it and through it. `depth` is how far the cutter's surface goes into the
// block (0: none).
TEST(CollisionNotSuccess, TheCheckFindsTheToolInsideThePartAndNothingElse)
{
    const PartSolid block(boxCorners({0, 0, -10}, {40, 30, 0}));
    const double tolerance = 0.1;
    struct Case
    {
        const char* what;
        int kind;
        std::vector<glm::dvec3> points;
        bool rapid;
        double depth;
    };
    const Case cases[] = {
        {"ball across the top, touching", 0, {{-10, 15, 0}, {50, 15, 0}}, false, 0.0},
        {"ball across the top, 0.05 in", 0, {{-10, 15, -0.05}, {50, 15, -0.05}}, false, 0.0},
        {"ball across the top, 1.5 in", 0, {{-10, 15, -1.5}, {50, 15, -1.5}}, false, 1.5},
        {"flat along the side wall, clear", 1, {{-3.02, -5, -8}, {-3.02, 35, -8}}, false, 0.0},
        {"flat along the side wall, 1 in", 1, {{-2, -5, -8}, {-2, 35, -8}}, false, 1.0},
        {"flat plunging into the top", 1, {{20, 15, 10}, {20, 15, -2}}, false, 2.0},
        {"ball past the block's front, clear", 0, {{-10, -3.2, -5}, {50, -3.2, -5}}, false, 0.0},
        {"rapid through the block", 1, {{-10, 15, -4}, {50, 15, -4}}, true, 3.0},
        {"V-bit into the top edge", 3, {{-10, 15, -1}, {50, 15, -1}}, false, 0.55},
        {"V-bit over the top", 3, {{-10, 15, 0.02}, {50, 15, 0.02}}, false, 0.0},
    };
    for (const Case& c : cases) {
        const PartCollision found = findPartCollision(
            program(cutter(c.kind, 3.0), c.points, {}, c.rapid), block, tolerance);
        EXPECT_EQ(found.found, c.depth > 0.0) << c.what;
        if (!found.found || !(c.depth > 0.0))
            continue;
        EXPECT_EQ(found.sourceLine, 1u) << c.what;
        EXPECT_EQ(found.rapid, c.rapid) << c.what;
        EXPECT_NEAR(found.depth, c.depth, 0.15) << c.what;
    }
}

// A laser's beam passes through the part and makes no finding; a program
// whose first moves are clear names the first move that is not.
TEST(CollisionNotSuccess, TheFirstMoveInThePartIsNamedAndBeamsAreNoTool)
{
    const PartSolid block(boxCorners({0, 0, -10}, {40, 30, 0}));
    MillingTool beam = cutter(1, 0.2);
    beam.mechanicalTool = false;
    EXPECT_FALSE(findPartCollision(program(beam, {{-10, 15, -5}, {50, 15, -5}}), block, 0.1).found);

    std::vector<glm::dvec3> points = {{-10, -10, 5}};
    for (int i = 0; i < 200; ++i)
        points.push_back({-10 + i * 0.3, -10, 5}); // clear, above the top
    points.push_back({20, 15, 5});
    points.push_back({20, 15, -3}); // the plunge, move 202
    points.push_back({30, 15, -3});
    const PartCollision found = findPartCollision(program(cutter(0, 3.0), points), block, 0.1);
    ASSERT_TRUE(found.found);
    EXPECT_EQ(found.sourceLine, 202u);
    EXPECT_FALSE(found.rapid);

    EXPECT_FALSE(findPartCollision(program(cutter(0, 3.0), points), PartSolid({}), 0.1).found);
}

// A square bar 8 x 8 about the X axis turns under the tool: at A 0 its flat
// top lies 4 from the axis, at A 45 its edge 5.66. A tip 5 above the axis
// clears the flat and is 0.66 inside the edge.
TEST(CollisionNotSuccess, TheTurnedPartIsCheckedAtItsAngle)
{
    const PartSolid bar(boxCorners({0, -4, -4}, {20, 4, 4}));
    const MillingTool ball = cutter(0, 1.5);
    struct Case
    {
        const char* what;
        double a0, a1;
        double radius;
        bool found;
    };
    // The turning moves run along the circle the machine follows.
    const Case cases[] = {
        {"along X over the flat", 0, 0, 5.0, false},
        {"along X over the edge", 45, 45, 5.0, true},
        {"turning from the flat over the edge", 0, 90, 5.0, true},
        {"turning far above the edge", 0, 90, 5.8, false},
        {"along X into the flat", 90, 90, 3.5, true},
    };
    for (const Case& c : cases) {
        const PartCollision found = findPartCollision(
            program(ball, {{2, 0, c.radius}, {18, 0, c.radius}}, {c.a0, c.a1}), bar, 0.1);
        EXPECT_EQ(found.found, c.found) << c.what;
    }
}

// Over seeded families of blocks, cutters and passes: a pass clear of the
// block by more than the tolerance finds nothing, one that goes in deeper
// than the tolerance and half the check's pose step finds the block, at
// about the depth it went in.
TEST(CollisionNotSuccess, OverSeededBlocksOnlyPassesInsideTheBlockAreFound)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const glm::dvec3 low(-50 + 100 * unit(random), -50 + 100 * unit(random),
                             -30 * unit(random));
        const glm::dvec3 size(10 + 80 * unit(random), 10 + 80 * unit(random),
                              2 + 20 * unit(random));
        const PartSolid block(boxCorners(low, low + size));
        const int kind = static_cast<int>(random() % 2);
        const double radius = 0.5 + 4 * unit(random);
        const MillingTool tool = cutter(kind, radius);
        const double tolerance = 0.1;
        // Negative: into the block; over the top or beside the wall at the
        // block's middle height.
        const double offset =
            unit(random) < 0.5 ? -(0.3 + 2 * unit(random)) : tolerance + 0.02 + 3 * unit(random);
        const bool overTop = unit(random) < 0.5;
        const double midY = low.y + size.y * (0.2 + 0.6 * unit(random));
        std::vector<glm::dvec3> points;
        if (overTop) {
            const double z = low.z + size.z + offset;
            points = {{low.x - radius - 5, midY, z}, {low.x + size.x + radius + 5, midY, z}};
        } else {
            const double x = low.x - radius - offset;
            points = {{x, low.y - radius - 5, low.z + 1},
                      {x, low.y + size.y + radius + 5, low.z + 1}};
        }
        const PartCollision found = findPartCollision(program(tool, points), block, tolerance);
        const std::string where = "seed " + std::to_string(seed) + " " + kindName(kind) +
                                  (overTop ? " over the top" : " beside the wall") + " offset " +
                                  std::to_string(offset);
        EXPECT_EQ(found.found, offset < 0.0) << where;
        if (found.found && offset < 0.0) {
            EXPECT_NEAR(found.depth, std::min(-offset, radius), 0.05) << where;
        }
    }
}

// The reader stands in for the machine's position (the origin, on a bar its
// axis) until the program names X, Y and Z: the check starts from the first
// position the program names, and still finds a real gouge after it. The
// tool is the reader's default, a 3.175 mm flat end; the bar is 10 in
// radius along X from 0 to 50.
TEST(NoFalseCollision, TheCheckStartsAtTheProgramsFirstKnownPosition)
{
    const PartSolid bar(barCorners(10.0, 50.0));
    struct Case
    {
        const char* what;
        const char* text;
        std::uint64_t line; // of the gouge; 0 for none
        double depth;       // as the check measures it: at most the radius
    };
    const Case cases[] = {
        {"a rotary job's start, rising from the stand-in on the axis",
         "G90 G21\nG92.4 A0 R0\nG0 Z20.5\nG0 X5\nG0 Y0\nG0 A30\nG1 Z11 F200\nG1 X45 A90\n"
         "G0 Z20.5\n",
         0, 0.0},
        {"the same job cutting 2 mm into the bar",
         "G92.4 A0 R0\nG0 Z20.5\nG0 X5\nG0 Y0\n"
         "G0 A30\nG1 Z8 F200\nG1 X45\n",
         6, 1.5875},
        {"a whole position on the first line, then a rapid into the bar",
         "G0 X25 Y0 Z20\nG0 Z6.5\nG0 Z20\nG1 X30 F100\n", 2, 1.5875},
        {"the first named position inside the bar", "G0 Z20\nG0 X25 Y0 Z9\nG0 Z20\nG1 X30 F100\n",
         2, 1.0},
        {"a 3-axis start above a block's corner", "G0 Z5\nG0 X-10 Y-10\nG1 Z-1 F100\n", 0, 0.0},
    };
    tridexel::LoadOptions options;
    options.fourAxis = true;
    for (const Case& c : cases) {
        const PartCollision found =
            findPartCollision(tridexel::parseProgram(c.text, options), bar, 0.1);
        EXPECT_EQ(found.found, c.line != 0) << c.what;
        if (!found.found || c.line == 0)
            continue;
        EXPECT_EQ(found.sourceLine, c.line) << c.what;
        EXPECT_NEAR(found.depth, c.depth, 0.15) << c.what;
    }
}

// A rapid that turns the bar keeps the tool at its radius all the way
// round: high above a bar of radius 10 it meets nothing however far it
// turns (a piece straight from its start to its end would cut a chord
// through the bar), while one that turns a hair above the bar's surface
// is found.
TEST(NoFalseCollision, ARapidTurnGoesRoundTheBar)
{
    const PartSolid bar(barCorners(10.0, 50.0));
    struct Case
    {
        double radius; // of the tool's tip while it turns
        double from, to;
        bool found;
    };
    const Case cases[] = {
        {20.5, 10.0, 60.0, false}, {20.5, 184.05, 356.39, false}, {20.5, 356.39, 184.05, false},
        {20.5, 0.0, 359.0, false}, {20.5, 30.0, 750.0, false},    {11.0, 0.0, 172.0, false},
        {9.5, 0.0, 172.0, true},
    };
    tridexel::LoadOptions options;
    options.fourAxis = true;
    for (const Case& c : cases) {
        using brenwick::test::numberText;
        const std::string text = "G92.4 A0 R0\nG0 Z30\nG0 X25\nG0 Y0\nG0 A" + numberText(c.from) +
                                 "\nG0 Z" + numberText(c.radius) + "\nG0 A" + numberText(c.to) +
                                 "\nG0 Z30\nG1 X26 F200\n";
        const PartCollision found =
            findPartCollision(tridexel::parseProgram(text, options), bar, 0.1);
        EXPECT_EQ(found.found, c.found)
            << "at radius " << c.radius << " from A" << c.from << " to A" << c.to;
        if (found.found) {
            EXPECT_EQ(found.sourceLine, 6u) << "at radius " << c.radius;
        }
    }
}

// Where the model stands above a block's top, that part of it is air: the
// part as machined is the model cut off at the top and closed by a lid
// there. Over seeded boxes, stock tops (some above the model) and passes
// of a flat cutter along the box's middle: a pass is found exactly when it
// runs deeper than the tolerance below the lower of the model's top and
// the stock's, at that depth; a plunge through the lid is found too.
TEST(NoFalseCollision, WhatStandsAboveTheStockIsNoPart)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const glm::dvec3 low(-50 + 100 * unit(random), -50 + 100 * unit(random),
                             -30 * unit(random));
        const glm::dvec3 size(10 + 80 * unit(random), 10 + 80 * unit(random),
                              4 + 20 * unit(random));
        const double stockTop = low.z + size.z * (0.2 + unit(random));
        const double solidTop = std::min(stockTop, low.z + size.z);
        const std::vector<glm::dvec3> model = boxCorners(low, low + size);
        const PartSolid part(partUnderTop(model, stockTop));
        const MillingTool tool = cutter(1, 0.5 + 3 * unit(random));
        const double offset =
            unit(random) < 0.5 ? -(0.3 + 2 * unit(random)) : 0.15 + 3 * unit(random);
        const double z = solidTop + offset;
        const double midY = low.y + size.y * (0.2 + 0.6 * unit(random));
        const std::string where = "seed " + std::to_string(seed) + " offset " +
                                  std::to_string(offset) + " stock top " + std::to_string(stockTop);
        const PartCollision pass =
            findPartCollision(program(tool,
                                      {{low.x - tool.radius - 5, midY, z},
                                       {low.x + size.x + tool.radius + 5, midY, z}},
                                      {}, true),
                              part, 0.1);
        EXPECT_EQ(pass.found, offset < 0.0) << where;
        if (pass.found && offset < 0.0) {
            EXPECT_NEAR(pass.depth, std::min(-offset, tool.radius), 0.05) << where;
        }
        // Straight down in the middle of the footprint, from above the model.
        const glm::dvec3 middle = low + size * 0.5;
        const PartCollision plunge = findPartCollision(
            program(tool, {{middle.x, middle.y, low.z + size.z + 5}, {middle.x, middle.y, z}}),
            part, 0.1);
        EXPECT_EQ(plunge.found, offset < 0.0) << where << " (plunge)";
        if (plunge.found && offset < 0.0) {
            EXPECT_NEAR(plunge.depth, std::min(-offset, tool.radius), 0.05) << where << " (plunge)";
        }
    }
}

namespace {

// A jittered height field of n x n quads over [0, 20]^2 with walls down
// to Z -8 along its edges, raised and lowered at random.
std::vector<glm::dvec3> terrainCorners(std::mt19937& random)
{
    constexpr int n = 12;
    std::uniform_real_distribution<double> jitter(-0.4, 0.4), height(-3.0, 1.0);
    std::vector<glm::dvec3> p;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            const bool edge = x == 0 || y == 0 || x == n || y == n;
            p.push_back({20.0 * x / n + (edge ? 0.0 : jitter(random)),
                         20.0 * y / n + (edge ? 0.0 : jitter(random)), height(random)});
        }
    const auto at = [&](int x, int y) { return p[static_cast<std::size_t>(y * (n + 1) + x)]; };
    std::vector<glm::dvec3> out;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            out.insert(out.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y),
                                   at(x + 1, y + 1), at(x, y + 1)});
    for (int k = 0; k < n; ++k)
        for (const auto& [a, b] : {std::pair{at(k, 0), at(k + 1, 0)},
                                   {at(n, k), at(n, k + 1)},
                                   {at(k + 1, n), at(k, n)},
                                   {at(0, k + 1), at(0, k)}}) {
            const glm::dvec3 a0(a.x, a.y, -8.0), b0(b.x, b.y, -8.0);
            out.insert(out.end(), {a, a0, b0, a, b0, b});
        }
    return out;
}

// Small triangles and slivers strewn over [0, 20]^2 between Z -4 and 3:
// a pose meets one of them, or none, by a hair.
std::vector<glm::dvec3> strewnCorners(std::mt19937& random)
{
    std::uniform_real_distribution<double> at(0.0, 20.0), z(-4.0, 3.0), size(-1.0, 1.0);
    std::vector<glm::dvec3> out;
    for (int k = 0; k < 60; ++k) {
        const glm::dvec3 a(at(random), at(random), z(random));
        const double thin = k % 3 == 0 ? 0.01 : 1.0;
        out.insert(out.end(), {a, a + glm::dvec3(size(random), size(random), size(random)),
                               a + glm::dvec3(thin * size(random), size(random), size(random))});
    }
    return out;
}

} // namespace

// Poses tried a few together over the triangles gathered within their
// reach find what each pose walking the tree alone finds: the same first
// move, line, kind and depth, bit for bit, over seeded terrains with
// walls and strewn small triangles and slivers, ball, flat and V-bit cutters, moves across, along
// and down into them, turned about X and not, and tolerances that catch or pass them.
TEST(NoFalseCollision, PosesTriedTogetherFindWhatEachPoseAloneFinds)
{
    int found = 0, clear = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        std::mt19937 random(seed * 2654435761u);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const PartSolid part(seed % 2 == 0 ? terrainCorners(random) : strewnCorners(random));
        const int kind = static_cast<int>(random() % 3);
        MillingTool tool = cutter(kind == 2 ? 3 : kind, 0.3 + 3.0 * unit(random));
        tool.fluteLength = 2.0 + 15.0 * unit(random);
        std::vector<glm::dvec3> points;
        std::vector<double> angles;
        for (int k = 0; k < 5; ++k) {
            points.push_back({-4.0 + 28.0 * unit(random), -4.0 + 28.0 * unit(random),
                              -4.0 + 7.0 * unit(random)});
            angles.push_back(seed % 4 == 0 ? 40.0 * unit(random) - 20.0 : 0.0);
        }
        const double tolerance = 0.05 + 0.5 * unit(random);
        const ParsedProgram moves = program(tool, points, angles, seed % 5 == 0);
        const PartCollision alone =
            findPartCollision(moves, part, tolerance, tridexel::PoseWalk::PoseByPose);
        const PartCollision together =
            findPartCollision(moves, part, tolerance, tridexel::PoseWalk::Together);
        const std::string where = "seed " + std::to_string(seed) + " " + kindName(kind);
        EXPECT_EQ(together.found, alone.found) << where;
        EXPECT_EQ(together.sourceLine, alone.sourceLine) << where;
        EXPECT_EQ(together.rapid, alone.rapid) << where;
        EXPECT_EQ(std::memcmp(&together.depth, &alone.depth, sizeof(double)), 0)
            << where << ": " << together.depth << " for " << alone.depth;
        (alone.found ? found : clear) += 1;
    }
    // The seeds hold both kinds of program.
    EXPECT_GT(found, 5);
    EXPECT_GT(clear, 5);
}

namespace {

// A fingerprint of the lid's corners, bit by bit.
std::uint64_t lidFingerprint(const std::vector<glm::dvec3>& corners)
{
    std::uint64_t h = 1469598103934665603ull;
    for (const glm::dvec3& p : corners)
        for (int k = 0; k < 3; ++k) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &p[k], sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    return h;
}

// Seeded faces over a top plane: corners on the lid's own points (off the
// first corner by the points' offset), on round numbers and anywhere, with
// pairs sharing an edge, so that points fall exactly on edges and shared
// edges as well as inside.
std::vector<glm::dvec3> seededFacesOverTop(std::uint32_t seed, double top)
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % std::uint32_t(n)); };
    const auto coordinate = [&]() {
        const int k = pick(9);
        switch (pick(3)) {
        case 0:
            return 0.318309886 + k;
        case 1:
            return static_cast<double>(k);
        default:
            return k + static_cast<double>(random()) / 4294967296.0;
        }
    };
    // Drawn one by one, last coordinate first: the order in which a call's
    // arguments are evaluated is the compiler's, and the families must not
    // depend on it.
    const auto corner = [&]() {
        const double z = top - 2.0 + 0.5 * pick(10);
        const double y = coordinate();
        const double x = coordinate();
        return glm::dvec3(x, y, z);
    };
    std::vector<glm::dvec3> out{
        {0.0, 0.0, top + 1.0}, {8.0, 0.0, top + 1.0}, {0.0, 8.0, top + 0.5}};
    for (int t = pick(6); t >= 0; --t) {
        const glm::dvec3 a = corner(), b = corner(), c = corner();
        out.insert(out.end(), {a, b, c});
        if (pick(2) == 0)
            out.insert(out.end(), {b, a, corner()});
    }
    return out;
}

} // namespace

// The lid's points, the parity of the faces above each and the cells it
// lays stay what they were, bit for bit, on seeded families of faces.
TEST(PartUnderTop, TheLidStaysBitForBitOnSeededFaces)
{
    const struct
    {
        double top, cell;
        std::uint64_t expected;
    } cases[] = {{0.0, 1.0, 13590737537431556606ull},
                 {2.5, 0.5, 9439606739248553165ull},
                 {-1.25, 0.25, 12491663130073884084ull}};
    for (const auto& c : cases) {
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint32_t seed = 0; seed < 300; ++seed)
            h = (h ^ lidFingerprint(partUnderTop(seededFacesOverTop(seed, c.top), c.top, c.cell))) *
                1099511628211ull;
        EXPECT_EQ(h, c.expected) << "top " << c.top << ", cell " << c.cell;
    }
}
