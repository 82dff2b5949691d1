// 3D pocket passes, partitioned layers and run linking on samples made in
// code: which levels the layers take, which samples each layer keeps,
// thinning, ramps, and the order and lift flags of linked runs.
#include "toolpath/heightmap/engine/PocketPasses.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace pocketpassestest {

using fbvh::FBVH;
using Samples = std::vector<glm::vec3>;
using Path = std::vector<glm::vec4>;

// Samples along x from x0, `count` of them 0.1 mm apart, at height z.
Samples run(float x0, int count, float z, float y = 0.0f)
{
    Samples s;
    for (int i = 0; i < count; ++i)
        s.emplace_back(x0 + 0.1f * float(i), y, z);
    return s;
}

// The heights of the passes: one entry per stretch ending with w = 1, the
// height of its last vertex.
std::vector<float> passHeights(const Path& path)
{
    std::vector<float> heights;
    for (const glm::vec4& v : path)
        if (v.w > 0.5f)
            heights.push_back(v.z);
    return heights;
}

void layered(FBVH& e, float top, float bottom, float step)
{
    e.startDepth = top;
    e.depthLimit = bottom;
    e.stepDown = step;
    e.compareTolerance = 0.02f;
    e.toolDiameter = 3.0f;
}

PathVertex vertexAt(double x, double y, bool isRapid)
{
    PathVertex v;
    v.x = x;
    v.y = y;
    v.moveKind = isRapid ? PathVertex::kRapid : PathVertex::kCut;
    return v;
}

std::vector<glm::vec2> planar(const Path& path)
{
    std::vector<glm::vec2> out;
    for (const glm::vec4& v : path)
        out.emplace_back(v.x, v.y);
    return out;
}

} // namespace pocketpassestest

using namespace pocketpassestest;

TEST(PocketPassLayers, LayersStepDownToTheLimitThenAFinalPass)
{
    struct Case
    {
        std::string name;
        float bottom;
        float sampleZ;
        std::vector<float> heights;
    };
    const Case cases[] = {
        {"a limit between levels", -2.5f, -2.5f, {-1, -2, -2.5f}},
        {"a limit on a level runs it twice", -3.0f, -3.0f, {-1, -2, -3, -3}},
        {"a level nothing reaches is skipped", -3.0f, -2.8f, {-1, -2, -2.8f}},
        {"no layer within one step", -0.5f, -3.0f, {-0.5f}},
    };
    for (const Case& c : cases) {
        FBVH e;
        layered(e, 0.0f, c.bottom, 1.0f);
        const Path path = e.getPocket3DPathVertex({run(0, 20, c.sampleZ)}, false);
        EXPECT_EQ(passHeights(path), c.heights) << c.name;
        // Each pass of equal heights along x thins to its two ends.
        EXPECT_EQ(path.size(), 2 * c.heights.size()) << c.name;
    }
}

TEST(PocketPassLayers, SamplesJustAboveTheStartDepth)
{
    FBVH e;
    layered(e, 0.0f, -1.0f, 1.0f);
    Samples s = run(0, 6, -1.5f);
    s[2].z = 0.002f;  // dropped from every pass
    s[4].z = 0.0005f; // kept at its own height
    const Path path = e.getPocket3DPathVertex({s}, false);
    ASSERT_FALSE(path.empty());
    bool keptHigh = false;
    for (const glm::vec4& v : path) {
        EXPECT_NE(v.x, s[2].x);
        keptHigh = keptHigh || (v.x == s[4].x && v.z == 0.0005f);
    }
    EXPECT_TRUE(keptHigh);
}

// A boss that stands higher than the passes start: a straight cut from the
// sample before it to the one after would go through it.
TEST(PocketPassLayers, ASampleAboveTheStartEndsTheRunInsteadOfJoiningItsNeighbours)
{
    FBVH e;
    layered(e, 0.0f, -3.0f, 1.0f);
    Samples s = run(0, 20, -3.0f);
    for (int i = 8; i <= 11; ++i)
        s[i].z = 5.0f;
    const Path path = e.getPocket3DPathVertex({s}, false);
    ASSERT_FALSE(path.empty());
    const float before = s[7].x + 0.01f, after = s[12].x - 0.01f;
    int stretchesPast = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_FALSE(path[i].x > before && path[i].x < after) << "a vertex on the boss";
        if (path[i].w > 0.5f || i + 1 == path.size())
            continue;
        // A cut of one stretch: never from one side of the boss to the other.
        const float low = std::min(path[i].x, path[i + 1].x);
        const float high = std::max(path[i].x, path[i + 1].x);
        if (low < before && high > after)
            ++stretchesPast;
    }
    EXPECT_EQ(stretchesPast, 0);
}

TEST(PocketPassLayers, ThinningKeepsCornersHeightStepsAndTheEnd)
{
    struct Case
    {
        std::string name;
        std::vector<float> z;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"equal heights", {0, 0, 0, 0, 0, 0}, {0, 5}},
        {"a step changes the normalised direction", {0, 0, 0.03f, 0.03f, 0.03f}, {0, 1, 2, 2, 4}},
        {"two samples", {0, 0}, {0, 1}},
        {"one sample", {0}, {0}},
    };
    for (const Case& c : cases) {
        Path r;
        for (std::size_t i = 0; i < c.z.size(); ++i)
            r.emplace_back(0.1f * float(i), 0.0f, c.z[i], 0.0f);
        Path expected;
        for (int k : c.kept)
            expected.push_back(r[std::size_t(k)]);
        EXPECT_EQ(fbvh::thinPass(r, 0.02f), expected) << c.name;
    }
    // A corner stays.
    const Path corner = {
        {0, 0, 0, 0}, {0.1f, 0, 0, 0}, {0.2f, 0, 0, 0}, {0.2f, 0.1f, 0, 0}, {0.2f, 0.2f, 0, 0}};
    EXPECT_EQ(fbvh::thinPass(corner, 0.02f), (Path{corner[0], corner[2], corner[4]}));
}

TEST(PocketPassLayers, AVertexListBecomesOnePiecePerRapid)
{
    struct Case
    {
        std::string name;
        std::vector<PathVertex> list;
        std::vector<std::vector<glm::vec2>> pieces;
    };
    const Case cases[] = {
        {"two rapids open two pieces",
         {vertexAt(0, 0, true), vertexAt(1, 0, false), vertexAt(2, 0, false), vertexAt(5, 5, true),
          vertexAt(6, 5, false)},
         {{{0, 0}, {1, 0}, {2, 0}}, {{5, 5}, {6, 5}}}},
        {"a trailing rapid closes the piece",
         {vertexAt(0, 0, true), vertexAt(1, 0, false), vertexAt(3, 3, true)},
         {{{0, 0}, {1, 0}}}},
        {"identical rapids count once",
         {vertexAt(0, 0, true), vertexAt(0, 0, true), vertexAt(1, 0, false)},
         {{{0, 0}, {1, 0}}}},
        {"one vertex", {vertexAt(0, 0, true)}, {}},
    };
    for (const Case& c : cases) {
        FBVH e;
        layered(e, 0.0f, -2.0f, 1.0f);
        const Path single = e.getPocket3DPathVertex(c.list, true);
        std::vector<glm::vec2> all;
        for (const auto& piece : c.pieces)
            all.insert(all.end(), piece.begin(), piece.end());
        EXPECT_EQ(planar(single), all) << c.name;
        std::size_t end = 0;
        for (const auto& piece : c.pieces) {
            end += piece.size();
            EXPECT_EQ(single[end - 1].w, 1.0f) << c.name;
        }
        for (const glm::vec4& v : single)
            EXPECT_EQ(v.z, -2.0f) << c.name;
        // In layers every piece repeats at -1 and at the limit -2 (twice).
        const Path layers = e.getPocket3DPathVertex(c.list, false);
        EXPECT_EQ(layers.size(), 3 * all.size()) << c.name;
    }
}

TEST(PocketPassLayers, AStepDownThatIsNoPositiveNumberIsRefused)
{
    const float bad[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    const std::vector<PathVertex> list = {vertexAt(0, 0, true), vertexAt(1, 0, false)};
    for (float step : bad) {
        FBVH e;
        layered(e, 0.0f, -2.0f, step);
        EXPECT_THROW(e.getPocket3DPathVertex({run(0, 3, -1)}, false), std::invalid_argument)
            << step;
        EXPECT_THROW(e.getPocket3DPathVertex(list, false), std::invalid_argument) << step;
        EXPECT_THROW(e.getPocket3DPathVertexPartitionProcessing({run(0, 3, -1)}, false, true),
                     std::invalid_argument)
            << step;
        // A single pass does not step down.
        EXPECT_FALSE(e.getPocket3DPathVertex({run(0, 3, -1)}, true).empty()) << step;
    }
    // A step so small that the layers could not be held is refused too.
    FBVH e;
    layered(e, 0.0f, -10.0f, 1e-6f);
    EXPECT_THROW(e.getPocket3DPathVertex({run(0, 3, -1)}, false), std::length_error);
    EXPECT_THROW(e.getPocket3DPathVertex(list, false), std::length_error);
    EXPECT_THROW(e.getPocket3DPathVertexPartitionProcessing({run(0, 3, -1)}, false, true),
                 std::length_error);
}

TEST(PartitionedLayers, EachLayerKeepsTheSamplesWithMaterialAtItsLevel)
{
    struct Case
    {
        std::string name;
        float sampleZ;
        std::vector<float> heights; // per layer, top first
    };
    // Levels -1, -2 and -3: (0 - -2.5) / 1 rounded up.
    const Case cases[] = {
        {"deep samples in every layer", -2.5f, {-1, -2, -2.5f}},
        {"a sample within one step of the first level", -0.4f, {-0.4f}},
        {"a sample between the first two levels", -1.7f, {-1, -1.7f}},
    };
    for (const Case& c : cases) {
        FBVH e;
        layered(e, 0.0f, -2.5f, 1.0f);
        const Path path =
            e.getPocket3DPathVertexPartitionProcessing({run(0, 20, c.sampleZ)}, false, false);
        EXPECT_EQ(passHeights(path), c.heights) << c.name;
        // Each layer's straight run keeps its start and, before its lifting
        // end, the last cutting point.
        EXPECT_EQ(path.size(), 3 * c.heights.size()) << c.name;
    }
    FBVH flat;
    layered(flat, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(
        flat.getPocket3DPathVertexPartitionProcessing({run(0, 5, -1)}, false, true).empty());
}

TEST(PartitionedLayers, RestMachiningSkipsLevelsAboveTheStock)
{
    FBVH e;
    layered(e, 0.0f, -2.5f, 1.0f);
    const Samples model = run(0, 10, -2.5f);
    const Path rest = e.getPocket3DPathVertexPartitionProcessingResidualMaterials(
        {model}, {run(0, 10, -1.5f)}, false, false);
    EXPECT_EQ(passHeights(rest), (std::vector<float>{-2, -2.5f}));

    // Without stock pieces the stock stands at 0: nothing below it is skipped.
    EXPECT_EQ(
        e.getPocket3DPathVertexPartitionProcessingResidualMaterials({model}, {}, false, false),
        e.getPocket3DPathVertexPartitionProcessing({model}, false, false));
    // Where the stock query met no stock it answers the depth limit: no
    // level cuts there, the last one included.
    EXPECT_TRUE(e.getPocket3DPathVertexPartitionProcessingResidualMaterials(
                     {model}, {run(0, 10, -2.5f)}, false, false)
                    .empty());
    // Stock wholly above the start skips nothing either.
    EXPECT_EQ(passHeights(e.getPocket3DPathVertexPartitionProcessingResidualMaterials(
                  {model}, {run(0, 10, 5.0f)}, false, false)),
              (std::vector<float>{-1, -2, -2.5f}));
}

TEST(PartitionedLayers, OnlyTheFirstLayerGetsOneRamp)
{
    FBVH e;
    layered(e, 0.0f, -2.5f, 1.0f);
    e.useRamping = true;
    e.rampingDistance = 1.0f;
    e.rampingAngle = 0.2f;
    e.rampingAngle2 = 0.2f;
    e.rampingZ = 1.0f;
    const Samples line = run(0, 40, -2.5f);
    const Path path = e.getPocket3DPathVertexPartitionProcessing({line}, false, true);

    // The ramp in front of the linked first layer, built from its first
    // twenty points at the first level.
    Path linked;
    for (const glm::vec3& s : line)
        linked.emplace_back(s.x, s.y, -1.0f, 0.0f);
    e.pathFinderNew(linked, false, true);
    const Path ramp =
        e.addRampEntry(Path(linked.begin(), linked.begin() + 20), true, e.rampingDistance,
                       e.rampingAngle, e.rampingAngle2, e.rampingZ, 1.0f, -1.0f);
    ASSERT_FALSE(ramp.empty());
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(glm::vec3(path[0]), glm::vec3(ramp[0]));
    // From there the tool only descends: a second ramp inside the layer
    // would climb back up and plunge again.
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_LE(path[i].z, path[i - 1].z) << i;
    // The rest-machining variant never ramps.
    const Path rest =
        e.getPocket3DPathVertexPartitionProcessingResidualMaterials({line}, {}, false, true);
    for (const glm::vec4& v : rest)
        EXPECT_LE(v.z, -1.0f);
}

TEST(PartitionedLayers, RunsFarApartLiftBetweenThem)
{
    FBVH e;
    layered(e, 0.0f, -1.0f, 1.0f);
    Samples both = run(0, 10, -1.0f);
    const Samples far = run(3.9f, 10, -1.0f);
    both.insert(both.end(), far.begin(), far.end());
    const Path path = e.getPocket3DPathVertexPartitionProcessing({both}, false, true);
    // The first run's end lifts (3 mm gap) and the second run follows.
    std::size_t end = 0;
    while (end < path.size() && path[end].x != both[9].x)
        ++end;
    ASSERT_LT(end + 1, path.size());
    EXPECT_EQ(path[end].w, 1.0f);
    EXPECT_EQ(path[end + 1].x, both[10].x);
    EXPECT_EQ(path[0].w, 0.0f);
    EXPECT_EQ(path.back().w, 1.0f);
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        if (i != end) {
            EXPECT_EQ(path[i].w, 0.0f) << i;
        }
}

TEST(PartitionedLayers, StraightCutsMergeToTheirEnds)
{
    struct Case
    {
        std::string name;
        std::vector<float> w;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"an equal run", {0, 0, 0, 0, 0}, {0, 4}},
        {"a lift at its end keeps the point before", {0, 0, 0, 0, 1}, {0, 3, 4}},
        {"a lift inside splits it", {0, 0, 1, 0, 0, 0}, {0, 1, 2, 3, 5}},
        {"two points", {0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        Path list;
        for (std::size_t i = 0; i < c.w.size(); ++i)
            list.emplace_back(float(i), 2.0f * float(i), -1.0f, c.w[i]);
        Path expected;
        for (int k : c.kept)
            expected.push_back(list[std::size_t(k)]);
        Path merged = {glm::vec4(9)};
        fbvh::appendMerged(merged, list);
        expected.insert(expected.begin(), glm::vec4(9));
        EXPECT_EQ(merged, expected) << c.name;
    }
    // A bend stays.
    Path corner = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}};
    Path merged;
    fbvh::appendMerged(merged, corner);
    EXPECT_EQ(merged, corner);
}

TEST(RunLinking, RunsAreVisitedNearestEndFirst)
{
    struct Case
    {
        std::string name;
        Path points;
        Path linked;
    };
    const auto p = [](float x, float y) { return glm::vec4(x, y, -1, 0); };
    const auto lift = [](glm::vec4 v) { return glm::vec4(v.x, v.y, v.z, 1); };
    // The second line starts 5 mm from the first's end and ends 0.5 mm from
    // it: it is reversed and cut on from the first without a lift.
    Path twoLines = {p(0, 0), p(0.1f, 0), p(0.2f, 0)};
    Path twoLinesLinked = twoLines;
    for (int i = 0; i <= 45; ++i)
        twoLines.push_back(p(0.2f, 5.0f - 0.1f * float(i)));
    twoLinesLinked.insert(twoLinesLinked.end(), twoLines.rbegin(), twoLines.rend() - 3);
    twoLinesLinked.back().w = 1.0f;
    const Case cases[] = {
        {"two points 0.1 mm apart", {p(0, 0), p(0.1f, 0)}, {p(0, 0), lift(p(0.1f, 0))}},
        {"a reversed second line", twoLines, twoLinesLinked},
        {"an isolated sample is written twice",
         {p(0, 0), p(0.1f, 0), p(0.6f, 0), p(1.1f, 0), p(1.2f, 0)},
         {p(0, 0), p(0.1f, 0), p(0.6f, 0), p(0.6f, 0), p(1.1f, 0), lift(p(1.2f, 0))}},
        {"one point is untouched", {glm::vec4(1, 2, 3, 7)}, {glm::vec4(1, 2, 3, 7)}},
    };
    FBVH e;
    e.toolDiameter = 3.0f;
    for (const Case& c : cases) {
        Path points = c.points;
        e.pathFinderNew(points, false, true);
        EXPECT_EQ(points, c.linked) << c.name;
    }
}

TEST(RunLinking, TiesGoToTheLowerIndexAndTheStart)
{
    using fbvh::LinkRun;
    const auto single = [](float x, float y) {
        LinkRun r;
        r.start = r.end = glm::vec4(x, y, 0, 0);
        return r;
    };
    LinkRun across;
    across.start = glm::vec4(0, 2, 0, 0);
    across.end = glm::vec4(0, -2, 0, 0);
    across.points = {across.start, across.end};

    // From (0, 0): runs 1, 2 and 3 are all 2 away; 1 wins. From (2, 0) the
    // two ends of run 3 are equally far: it comes next, not reversed.
    const std::vector<LinkRun> order =
        fbvh::sortSegmentsByNearest({single(0, 0), single(2, 0), single(-2, 0), across});
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[1].start, glm::vec4(2, 0, 0, 0));
    EXPECT_FALSE(order[2].reversed);
    EXPECT_EQ(order[2].start, glm::vec4(0, 2, 0, 0));
    EXPECT_EQ(order[3].start, glm::vec4(-2, 0, 0, 0));

    // A run whose end is nearer comes reversed, start and end exchanged.
    LinkRun back;
    back.start = glm::vec4(5, 0, 0, 0);
    back.end = glm::vec4(1, 0, 0, 0);
    const std::vector<LinkRun> turned = fbvh::sortSegmentsByNearest({single(0, 0), back});
    EXPECT_TRUE(turned[1].reversed);
    EXPECT_EQ(turned[1].start, glm::vec4(1, 0, 0, 0));
    EXPECT_TRUE(fbvh::sortSegmentsByNearest({}).empty());
}

TEST(RunLinking, WithoutLinkingTheOrderStaysAndTheCutterSetsTheLift)
{
    FBVH e;
    e.toolDiameter = 3.0f;
    // 3.2 mm to the next point lifts (3.15 is the threshold), 3.1 mm does
    // not; the first point never lifts.
    Path points = {{0, 0, 0, 0}, {5, 0, 0, 0}, {8.2f, 0, 0, 0}, {11.3f, 0, 0, 0}, {20, 0, 0, 0}};
    e.pathFinderNew(points, false, false);
    EXPECT_EQ(points,
              (Path{{0, 0, 0, 0}, {5, 0, 0, 1}, {8.2f, 0, 0, 0}, {11.3f, 0, 0, 1}, {20, 0, 0, 1}}));

    // A cutter without diameter lifts after every point when linking.
    FBVH none;
    Path close = {{0, 0, 0, 0}, {0.1f, 0, 0, 0}, {0.2f, 0, 0, 0}};
    none.pathFinderNew(close, false, true);
    EXPECT_EQ(close[1].w, 1.0f);
}
