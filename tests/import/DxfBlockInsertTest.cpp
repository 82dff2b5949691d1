// INSERTs place their block by its base point, scale (negative mirrors),
// rotation and insertion point, nested INSERTs compounding; block entities
// on layer "0" take the layer of the INSERT that places them. A circle or
// arc under an uneven scale becomes a sampled ellipse.
#include "tests/import/DxfFiles.h"

#include <cmath>
#include <string>

namespace importtest {
namespace {

using namespace dxfwrap;
using BlockInsertScale = DxfReaderFixture;

// The body must already be encoded as group text, because it is pasted unchanged between the BLOCK
// record and its ENDBLK. The name is written twice, under codes 2 and 3, and codes 10 and 20 hold
// the base point, the spot that lands on the insertion point of an INSERT.
std::string blockAt(const char* name, const char* baseX, const char* baseY, const std::string& body)
{
    return codes({{0, "BLOCK"},
                  {8, "0"},
                  {2, name},
                  {70, "0"},
                  {10, baseX},
                  {20, baseY},
                  {30, "0"},
                  {3, name}}) +
           body + codes({{0, "ENDBLK"}, {8, "0"}});
}

// Codes 41 and 42 scale X and Y separately and 50 is the rotation in degrees. No Z scale (43) is
// written.
std::string scaledInsert(const char* blockName, const char* layer, const char* x, const char* y,
                         const char* sx, const char* sy, const char* rotation)
{
    return codes({{0, "INSERT"},
                  {8, layer},
                  {2, blockName},
                  {10, x},
                  {20, y},
                  {30, "0"},
                  {41, sx},
                  {42, sy},
                  {50, rotation}});
}

// Fixed on layer "0", so the record read back must carry the layer of the INSERT.
std::string circleEntity(const char* x, const char* y, const char* r)
{
    return codes({{0, "CIRCLE"}, {8, "0"}, {10, x}, {20, y}, {30, "0"}, {40, r}});
}

// Centred on the origin, with angles in degrees. With base and insertion point also at (0, 0),
// scaling leaves the centre where it is.
std::string arcEntity(const char* r, const char* from, const char* to)
{
    return codes(
        {{0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, r}, {50, from}, {51, to}});
}

TEST_F(BlockInsertScale, LinesMoveByBaseScaleRotationAndNesting)
{
    // Block "B" has its base at (1, 0) and one line from (1, 0) to (3, 1).
    const std::string b = blockAt("B", "1", "0", lineEntity("0", "1", "0", "3", "1"));
    // "Outer" places "B" at (1, 1), twice the size, on layer `nestedLayer`.
    const auto outer = [&](const char* nestedLayer) {
        // Traced for a scale of 3 at (10, 0): "B" less its base runs (0, 0) to (2, 1), doubled and
        // moved by (1, 1) it runs (1, 1) to (5, 3), and the outer INSERT takes that to (13, 3) and
        // (25, 9).
        return b +
               blockAt("Outer", "0", "0", scaledInsert("B", nestedLayer, "1", "1", "2", "2", "0"));
    };
    // The far end (3, 1) less the base is (2, 1). Scaled by 2 and 3 it is (4, 3), which lands on
    // (14, 23). Turned by 90 degrees after scaling it is (-3, 4), giving (7, 24); turning before
    // scaling would give (8, 26), so the rotated row pins the order.
    const struct
    {
        const char* what;
        std::string blocks;
        std::string entities;
        const char* layer;
        std::vector<glm::vec2> line;
    } cases[] = {
        {"uneven scale about the base point",
         b,
         scaledInsert("B", "W", "10", "20", "2", "3", "0"),
         "W",
         {{10, 20}, {14, 23}}},
        {"negative X scale mirrors",
         b,
         scaledInsert("B", "W", "10", "20", "-2", "3", "0"),
         "W",
         {{10, 20}, {6, 23}}},
        {"scaled, then rotated",
         b,
         scaledInsert("B", "W", "10", "20", "2", "3", "90"),
         "W",
         {{10, 20}, {7, 24}}},
        {"nested on layer 0: the outer INSERT's layer",
         outer("0"),
         scaledInsert("Outer", "T", "10", "0", "3", "3", "0"),
         "T",
         {{13, 3}, {25, 9}}},
        {"nested on its own layer: that layer",
         outer("N"),
         scaledInsert("Outer", "T", "10", "0", "3", "3", "0"),
         "N",
         {{13, 3}, {25, 9}}},
        {"an entity off layer 0 keeps its layer",
         blockAt("B", "1", "0", lineEntity("cut", "1", "0", "3", "1")),
         scaledInsert("B", "W", "10", "20", "1", "1", "0"),
         "cut",
         {{10, 20}, {12, 21}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // BLOCKS goes first, since an INSERT read before its block places nothing.
        const auto reader =
            read(drawing(section("BLOCKS", c.blocks) + section("ENTITIES", c.entities)));
        const auto records = live(*reader);
        ASSERT_EQ(records.size(), 1u);
        // The cast below is unchecked, so a wrong type has to end the test here.
        ASSERT_EQ(records[0]->type, LineListType);
        EXPECT_EQ(records[0]->layerName, c.layer);
        expectPoints(static_cast<const LineList&>(*records[0]).points, c.line);
    }
}

TEST_F(BlockInsertScale, CirclesAndArcsScaleAndBecomeEllipsesUnderAnUnevenScale)
{
    // A circle at (1, 0) of radius 1 scaled by -2 and 2 moves to (-2, 0) and keeps a positive
    // radius of 2. Scaled by 2 and 1 it has half-axes 2 and 1, which no circle record can hold.
    const struct
    {
        const char* what;
        std::string entity;
        const char* sx;
        const char* sy;
        int type;
        glm::vec2 centre; // of the result in the world
        glm::vec2 axes;   // its half-axes in X and Y
        bool closed;
    } cases[] = {
        {"circle, even", circleEntity("1", "0", "1"), "2", "2", CircleType, {2, 0}, {2, 2}, true},
        {"circle, mirrored",
         circleEntity("1", "0", "1"),
         "-2",
         "2",
         CircleType,
         {-2, 0},
         {2, 2},
         true},
        {"circle, uneven",
         circleEntity("1", "0", "1"),
         "2",
         "1",
         LineListType,
         {2, 0},
         {2, 1},
         true},
        {"arc, even", arcEntity("1", "0", "90"), "3", "3", ArcType, {0, 0}, {3, 3}, false},
        {"arc, uneven", arcEntity("1", "0", "90"), "2", "1", LineListType, {0, 0}, {2, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reader =
            read(drawing(section("BLOCKS", blockAt("B", "0", "0", c.entity)) +
                         section("ENTITIES", scaledInsert("B", "W", "0", "0", c.sx, c.sy, "0"))));
        const auto records = live(*reader);
        ASSERT_EQ(records.size(), 1u);
        ASSERT_EQ(records[0]->type, c.type);
        EXPECT_EQ(records[0]->layerName, "W");
        // A circle is checked by its centre and radius alone; the checks on sampled points are for
        // the other two types.
        if (c.type == CircleType) {
            const auto& circle = static_cast<const Circle&>(*records[0]);
            EXPECT_NEAR(circle.center.x, c.centre.x, 1e-5f);
            EXPECT_NEAR(circle.center.y, c.centre.y, 1e-5f);
            EXPECT_NEAR(circle.radius, c.axes.x, 1e-5f);
            continue;
        }
        const auto& points = c.type == ArcType ? static_cast<const Arc&>(*records[0]).points
                                               : static_cast<const LineList&>(*records[0]).points;
        // An empty list would pass the loop unseen and make front() and back() undefined.
        ASSERT_GE(points.size(), 30u);
        for (const glm::vec2& p : points) {
            // Dividing by the half-axes maps the ellipse onto the unit circle: about centre (2, 0)
            // with axes (2, 1), the point (2, 1) becomes (0, 1).
            const glm::vec2 q = (p - c.centre) / c.axes;
            EXPECT_NEAR(q.x * q.x + q.y * q.y, 1.0f, 1e-4f) << p.x << ", " << p.y;
        }
        if (c.closed) {
            EXPECT_EQ(points.front(), points.back());
        } else {
            // A quarter from the X axis to the Y axis, in either order.
            const glm::vec2 a = points.front(), b = points.back();
            // The end with the smaller y is taken as the one on the X axis: for the uneven arc,
            // (2, 0) rather than (0, 1).
            const glm::vec2 onX = a.y < b.y ? a : b, onY = a.y < b.y ? b : a;
            EXPECT_NEAR(onX.x, c.axes.x, 1e-4f);
            EXPECT_NEAR(onX.y, 0.0f, 1e-4f);
            EXPECT_NEAR(onY.x, 0.0f, 1e-4f);
            EXPECT_NEAR(onY.y, c.axes.y, 1e-4f);
        }
    }
}

} // namespace
} // namespace importtest
