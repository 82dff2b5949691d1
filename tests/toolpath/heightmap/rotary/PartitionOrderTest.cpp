// Partition processing over a synthetic cylinder of 8 columns (45 degrees
// apart) by 6 rows (1 mm apart), radius 10 about the X axis, two layers
// (step down 5), safe height 30: samples recorded in code, then put into
// the cutting order with links, descents and gap fills.
#include "geometry/MathConstants.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

using fbvh::FBVH;
using fbvh::HeightMap;
using fbvh::LocationIndex;

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 6;

struct SyntheticCylinder
{
    SyntheticCylinder() : tool(kWidth, kHeight)
    {
        e.heightMap = std::make_unique<HeightMap<glm::vec3>>(kWidth, kHeight);
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c) {
                const double a = 2.0 * Math::kPi * c / kWidth;
                e.cylinderRays.emplace_back(float(r), float(10.0 * std::sin(a)),
                                            float(10.0 * std::cos(a)), float(c * 45));
            }
        e.cylinderDiameter = 20.0;
        e.stepDown = 5.0f;
        e.safeHeight = 30.0f;
        e.checkStockBox = false;
        // A stock box reaching 9.9 from the axis, inside the cylinder.
        e.localStockBox = glm::AABB(glm::vec3(0, -7, -7), glm::vec3(5, 7, 7));
        for (glm::vec3& cell : tool.data)
            cell.z = 8.0f; // the model 8 below the cylinder
    }
    glm::vec3 start(int c, int r) const
    {
        const glm::vec4& s = e.cylinderRays[std::size_t(r * kWidth + c)];
        return glm::vec3(s);
    }
    // A sample recorded the way the passes record it: half way down.
    void record(int c, int r, int layer, int step = 1, int inside = 1)
    {
        const glm::vec3 s = start(c, r);
        const glm::vec3 p = s * (1.0f - 0.25f * float(layer));
        e.emplace_back_Data(0, p, 0.0, c * 45000, 0u, s, 1.0,
                            LocationIndex{c, r, 0, layer, step, inside});
    }
    void recordPass(int c, int from, int to, int layer, int step = 1)
    {
        for (int r = from; from <= to ? r <= to : r >= to; r += from <= to ? 1 : -1)
            record(c, r, layer, step);
    }
    float cellDepth(int c, int r) const { return tool.data[std::size_t(r * kWidth + c)].z; }
    void setDepth(int c, int r, float z) { tool.data[std::size_t(r * kWidth + c)].z = z; }

    FBVH e;
    HeightMap<glm::vec3> tool;
};

float radiusOf(const glm::vec4& p)
{
    return std::hypot(p.y, p.z);
}

int warnings = 0;
void countWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtWarningMsg)
        ++warnings;
}

} // namespace

TEST(PartitionOrder, OnePassComesOutUnchanged)
{
    SyntheticCylinder f;
    f.recordPass(3, 0, 5, 1);
    const auto vertices = f.e.pathVertex;
    const auto flags = f.e.pathFlags;
    f.e.partitionProcessing(1, f.tool);
    EXPECT_EQ(f.e.pathVertex, vertices);
    EXPECT_EQ(f.e.pathFlags, flags);
    EXPECT_EQ(f.e.rayPathVertex.size(), vertices.size());
    EXPECT_EQ(f.e.speeds.size(), vertices.size());
}

TEST(PartitionOrder, LayerChangeLinksOverTheSafeHeightAndDescendsToTheLayerAbove)
{
    // Layer 1 along row 5 (columns 0 .. 3), layer 2 along row 2 (4 .. 7).
    SyntheticCylinder f;
    for (int c = 0; c < 4; ++c)
        f.record(c, 5, 1);
    for (int c = 4; c < 8; ++c)
        f.record(c, 2, 2);
    const glm::vec4 lastOfLayer1 = f.e.pathVertex[3];
    f.e.partitionProcessing(0, f.tool);
    const auto& v = f.e.pathVertex;
    // Layer 1, its last vertex starting the link; four link vertices
    // (the move (3, 5) -> (4, 2) is three cells long); where the stock
    // begins (layer 1 never cut at (4, 2)); the descent; layer 2.
    ASSERT_EQ(v.size(), 4u + 4u + 1u + 1u + 4u);
    EXPECT_EQ(glm::vec3(v[3]), glm::vec3(lastOfLayer1));
    EXPECT_EQ(v[3].w, 0.8f);
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(v[std::size_t(i)].w, 0.8f);
        EXPECT_NEAR(radiusOf(v[std::size_t(i)]), 30.0f, 1e-4);
        EXPECT_EQ(f.e.pathFlags[std::size_t(i)], 135000 + (i - 4) * 15000);
        EXPECT_EQ(f.e.pathZFlags[std::size_t(i)], 0u);
    }
    EXPECT_EQ(v[8].w, 0.1f);
    EXPECT_NEAR(radiusOf(v[8]), std::hypot(7.0f, 7.0f), 1e-4);
    // The descent: cell (4, 2) at the depth of layer 1 (5 of the 10).
    EXPECT_EQ(v[9].w, 0.1f);
    EXPECT_NEAR(radiusOf(v[9]), 5.0f, 1e-4);
    EXPECT_EQ(f.e.pathFlags[9], 180000);
    EXPECT_EQ(v[10], glm::vec4(f.start(4, 2) * 0.5f, 0.1f));
}

TEST(PartitionOrder, DescentIntoLayerOneLiesOnTheRayStart)
{
    // Two far pieces of layer 1: the jump between them is a link.
    SyntheticCylinder f;
    f.recordPass(0, 0, 1, 1);
    f.recordPass(4, 4, 5, 1);
    f.e.partitionProcessing(1, f.tool);
    const auto& v = f.e.pathVertex;
    std::size_t descent = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (v[i - 1].w == 0.8f && v[i].w == 0.1f && i > 2)
            descent = i;
    ASSERT_GT(descent, 0u);
    EXPECT_NEAR(radiusOf(v[descent]), 10.0f, 1e-4);
}

TEST(PartitionOrder, NeighbouringPassesFollowDirectlyOrThroughAGapFill)
{
    struct DirectionCase
    {
        int direction;
        std::size_t extra; // vertices between the two passes
    };
    for (const DirectionCase c : {DirectionCase{0, 0}, DirectionCase{1, 2}}) {
        SCOPED_TRACE(c.direction);
        SyntheticCylinder f;
        if (c.direction == 0) {
            for (int col = 0; col < 8; ++col)
                f.record(col, 5, 1);
            for (int col = 0; col < 8; ++col)
                f.record(col, 4, 1);
        } else {
            f.recordPass(0, 0, 5, 1);
            f.recordPass(1, 0, 5, 1);
        }
        f.e.partitionProcessing(c.direction, f.tool);
        ASSERT_EQ(f.e.pathVertex.size(), (c.direction == 0 ? 16u : 12u) + c.extra);
        for (const glm::vec4& p : f.e.pathVertex)
            EXPECT_EQ(p.w, 0.1f);
    }
}

namespace {

// Column 0 rows 0 .. 5 and column 2 rows 0 .. 3 (step 2): the move from
// (0, 5) to (2, 3) crosses cell (1, 4), which neither end's window sees.
void recordSteppedPieces(SyntheticCylinder& f)
{
    f.recordPass(0, 0, 5, 1, 2);
    f.recordPass(2, 0, 3, 1, 2);
}

bool hasLink(const FBVH& e)
{
    for (const glm::vec4& p : e.pathVertex)
        if (p.w == 0.8f)
            return true;
    return false;
}

} // namespace

TEST(PartitionOrder, MoveDeeperThanTheMapAllowsBecomesALink)
{
    struct OverCutCase
    {
        float crossedDepth;
        bool link;
    };
    // Both ends cut 5 deep; the move's middle sample lies 5 deep too.
    for (const OverCutCase c : {OverCutCase{4.85f, true}, OverCutCase{4.95f, false}}) {
        SCOPED_TRACE(c.crossedDepth);
        SyntheticCylinder f;
        recordSteppedPieces(f);
        f.setDepth(1, 4, c.crossedDepth);
        f.e.partitionProcessing(1, f.tool);
        EXPECT_EQ(hasLink(f.e), c.link);
        if (!c.link) { // the gap filled: three cells, from (0, 5) to (2, 3)
            EXPECT_EQ(f.e.pathVertex.size(), 6u + 3u + 4u);
        }
    }
}

TEST(PartitionOrder, CellsOutsideTheMapCountAsDepthZero)
{
    struct RowsCase
    {
        int rows;
        bool link;
    };
    // With 4 rows the crossed cell (1, 4) lies outside the map, with 5 it
    // lies inside; (0, 5) lies outside in both, so the move starts at 0.
    for (const RowsCase c : {RowsCase{4, true}, RowsCase{5, false}}) {
        SyntheticCylinder f;
        recordSteppedPieces(f);
        HeightMap<glm::vec3> small(kWidth, c.rows);
        for (glm::vec3& cell : small.data)
            cell.z = 8.0f;
        f.e.partitionProcessing(1, small);
        EXPECT_EQ(hasLink(f.e), c.link) << c.rows;
    }
}

TEST(PartitionOrder, DroppedSamplesDoNotOccur)
{
    SyntheticCylinder f;
    f.recordPass(0, 0, 5, 1);
    f.record(3, 3, 1, 1, 0); // not taking part
    f.record(5, 3, 0);       // layer 0
    f.record(6, 3, 5);       // beyond 2N = 4
    const std::vector<glm::vec4> kept(f.e.pathVertex.begin(), f.e.pathVertex.begin() + 6);
    f.e.partitionProcessing(1, f.tool);
    EXPECT_EQ(f.e.pathVertex, kept);
    EXPECT_EQ(f.e.locationIndexes.size(), 6u);
}

TEST(PartitionOrder, SafeHeightInsideTheCylinderLinksAtTheCylinderWithOneWarning)
{
    SyntheticCylinder f;
    f.e.safeHeight = 4.0f;
    f.recordPass(0, 0, 1, 1);
    f.recordPass(4, 4, 5, 1);
    f.recordPass(2, 0, 1, 2);
    warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
    f.e.partitionProcessing(1, f.tool);
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 1);
    int links = 0;
    for (std::size_t i = 1; i < f.e.pathVertex.size(); ++i)
        if (f.e.pathVertex[i - 1].w == 0.8f && f.e.pathVertex[i].w == 0.8f) {
            ++links;
            EXPECT_NEAR(radiusOf(f.e.pathVertex[i]), 10.0f, 1e-4);
        }
    EXPECT_GT(links, 1);
}

TEST(PartitionOrder, FailureCommitsNothing)
{
    SyntheticCylinder f;
    f.recordPass(0, 0, 5, 1);
    f.recordPass(3, 0, 5, 1);
    const auto vertices = f.e.pathVertex;
    auto locations = f.e.locationIndexes;
    locations[8].vertexIndex = 99; // past the lists
    f.e.locationIndexes = locations;
    EXPECT_THROW(f.e.partitionProcessing(1, f.tool), std::out_of_range);
    EXPECT_EQ(f.e.pathVertex, vertices);
    ASSERT_EQ(f.e.locationIndexes.size(), locations.size());
    for (std::size_t i = 0; i < locations.size(); ++i)
        EXPECT_EQ(f.e.locationIndexes[i].row, locations[i].row);

    f.e.locationIndexes[2].step = 0;
    EXPECT_THROW(f.e.partitionProcessing(1, f.tool), std::invalid_argument);
    f.e.locationIndexes[2].step = 1;
    f.e.cylinderRays.clear();
    EXPECT_THROW(f.e.partitionProcessing(0, f.tool), std::invalid_argument);
    EXPECT_EQ(f.e.pathVertex, vertices);
}

namespace {

// A pass along the axis at one column, every tip at `depth`.
void recordAtDepth(SyntheticCylinder& f, int column, int layer, float depth)
{
    for (int r = 0; r < kHeight; ++r) {
        const glm::vec3 s = f.start(column, r);
        const glm::vec3 p = s * (1.0f - depth / 10.0f);
        f.e.emplace_back_Data(0, p, 0.0, column * 45000, 0u, s, 1.0,
                              LocationIndex{column, r, 0, layer, 1, 1});
    }
}

} // namespace

// A link down into layer 2 is a rapid only as deep as the cutter stood on
// that ray before or as the stock's reach; it is fed below that.
TEST(RotaryStandingStockRapids, LinkDescentRapidEndsWhereTheProofEnds)
{
    struct Case
    {
        const char* name;
        int firstColumn;    // layer 1's pass, 5 deep
        bool stockKnown;    // a stock box reaching 9.9
        float rapidsReachR; // the deepest radius any rapid ends at
    };
    const Case cases[] = {
        {"layer 1 cut this ray as deep", 4, true, 5.0f},
        {"never cut: rapid to the stock", 0, true, std::hypot(7.0f, 7.0f)},
        {"never cut, no stock: all fed", 0, false, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticCylinder f;
        if (!c.stockKnown)
            f.e.localStockBox = glm::AABB();
        recordAtDepth(f, c.firstColumn, 1, 5.0f);
        recordAtDepth(f, 4, 2, 7.5f);
        f.e.partitionProcessing(1, f.tool);
        const auto& v = f.e.pathVertex;
        // The first vertex of layer 2 (7.5 deep, 2.5 from the axis).
        std::size_t second = 0;
        while (second < v.size() && std::fabs(radiusOf(v[second]) - 2.5f) > 1e-4f)
            ++second;
        ASSERT_LT(second, v.size());
        ASSERT_GT(second, 6u);
        EXPECT_NEAR(radiusOf(v[second - 1]), 5.0f, 1e-4f) << "the descent";
        float deepest = 1e9f;
        for (std::size_t i = 6; i < second; ++i)
            if (v[i - 1].w > 0.5f)
                deepest = std::min(deepest, radiusOf(v[i]));
        EXPECT_NEAR(deepest, c.rapidsReachR, 1e-4f);
    }
}
