// Geometry base and the primitive geometries, without an OpenGL context:
// arrays, bounds, triangle lists and the fixed shapes.
#include "render/core/Geometry.h"
#include "scene/AxisGeometry.h"
#include "scene/CubeGeometry.h"
#include "scene/CubeLineGeometry.h"
#include "scene/GridGeometry.h"
#include "scene/Line3DGeometry.h"
#include "scene/PlaneGeometry.h"
#include "scene/SphereGeometry.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Compares each component on its own with an absolute tolerance; pass 0 to ask for equal values.
// The checks are not fatal, and a failure is reported at the lines in here, not at the caller's.
void expectVec3(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(Geometry, DefaultsMatchTheAttributeTable)
{
    Geometry g;
    EXPECT_STREQ(g.position.name(), "position");
    EXPECT_TRUE(g.position.enabled);
    // The inputs the shaders declare, each array bound to its own.
    const std::pair<const char*, const char*> inputs[] = {
        {g.normal.name(), "normal"},  {g.color.name(), "color"},     {g.uv.name(), "uv"},
        {g.ao.name(), "ao"},          {g.face_id.name(), "face_id"}, {g.tangent.name(), "tangent"},
        {g.indices.name(), "indices"}};
    for (const auto& [name, expected] : inputs)
        EXPECT_STREQ(name, expected);
    EXPECT_FALSE(g.normal.enabled);
    EXPECT_FALSE(g.indices.enabled);
    // 4 is GL_TRIANGLES in OpenGL, so a plain geometry draws triangles; the line geometries below
    // expect 1, GL_LINES.
    EXPECT_EQ(g.drawMode, 4u);
    EXPECT_TRUE(g.bounds.isEmpty());
    // OpenGL never hands out the name 0, so 0 stands for a vertex array that has not been made.
    EXPECT_EQ(g.vao, 0u);
    EXPECT_EQ(g.ownerContext, nullptr);
}

TEST(Geometry, SetDataFromEmptyListThrowsAndLeavesArrayEmpty)
{
    Geometry g;
    g.normal.setData({{0, 0, 1}});
    // Switched off by hand so that the check after the throw can tell whether the failed call
    // turned it on again.
    g.normal.enabled = false;
    EXPECT_THROW(g.normal.setData({}), std::out_of_range);
    // The element stored before is gone too: a failed call does not preserve the old data.
    EXPECT_TRUE(g.normal.data.empty());
    EXPECT_FALSE(g.normal.enabled);
    g.normal.setData({{1, 0, 0}, {0, 1, 0}});
    // A successful call enables the array by itself.
    EXPECT_TRUE(g.normal.enabled);
    EXPECT_EQ(g.normal.data.size(), 2u);
}

TEST(Geometry, GenerateWithoutContextComputesBoundsAndDefersUpload)
{
    Geometry g;
    g.generate(false, false);
    EXPECT_TRUE(g.bounds.isEmpty());
    EXPECT_TRUE(g.hasPendingUpload());

    g.position.setData({{0, 0, 0}, {2, -1, 3}});
    g.generate(true, false);
    // The box is taken per axis and need not have a given point as its corner: (0, 0, 0) and (2,
    // -1, 3) give a minimum of (0, -1, 0) and a maximum of (2, 0, 3).
    expectVec3(g.bounds.min, {0, -1, 0});
    expectVec3(g.bounds.max, {2, 0, 3});
    EXPECT_FALSE(g.bindVertexArray()); // no context: nothing to bind

    // Emptied positions keep the last box.
    g.position.data.clear();
    g.generate(true, false);
    expectVec3(g.bounds.max, {2, 0, 3});
}

// The box of the positions is the one extend() grows point by point, bit for
// bit, on seeded point sets with repeated, infinite and NaN coordinates.
TEST(Geometry, BoundsEqualExtendingPointByPointOnSeededPoints)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Compares the stored bits, since NaN is unequal to itself and 0 equals -0 under ==. The
    // memcpy relies on a vec3 being exactly three packed 32-bit floats.
    const auto bits = [](const glm::vec3& v) {
        std::array<std::uint32_t, 3> out{};
        std::memcpy(out.data(), &v, sizeof out);
        return out;
    };
    // The seed fixes the point set, so a failing round can be repeated with the same standard
    // library.
    for (unsigned seed = 0; seed < 300; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
        // Twenty equally likely picks, four of them special, so about one coordinate in five is
        // replaced or considered for a repeat.
        std::uniform_int_distribution<int> special(0, 19);
        // Sizes run from 1 to 40 and start over: seed 0 gives one point, seed 39 gives 40, seed 40
        // gives one again. There is never an empty set, which setData would refuse.
        const std::size_t count = 1 + seed % 40;
        std::vector<glm::vec3> points;
        for (std::size_t k = 0; k < count; ++k) {
            glm::vec3 p(coordinate(rng), coordinate(rng), coordinate(rng));
            for (int axis = 0; axis < 3; ++axis) {
                const int pick = special(rng);
                if (pick == 0)
                    p[axis] = nan;
                else if (pick == 1)
                    p[axis] = inf;
                else if (pick == 2)
                    p[axis] = -inf;
                else if (pick == 3 && !points.empty())
                    p[axis] = points.back()[axis];
            }
            points.push_back(p);
        }
        glm::AABB expected;
        // The points go in list order, because comparisons with NaN are false and the result can
        // then depend on which value came first.
        for (const glm::vec3& p : points)
            expected.extend(p);
        Geometry g;
        g.position.setData(points);
        g.updateBoundingBox();
        // Adds the seed to the message of any failure in the checks below.
        SCOPED_TRACE(seed);
        EXPECT_EQ(bits(g.bounds.min), bits(expected.min));
        EXPECT_EQ(bits(g.bounds.max), bits(expected.max));
    }
}

TEST(Geometry, CopyHasItsOwnArraysAndNoBuffers)
{
    Geometry g;
    g.position.setData({{1, 2, 3}});
    // Made-up numbers, not names from a context; they only show which fields a copy takes over.
    g.position.buffer = 7;
    g.indexBuffer = 9;
    g.drawMode = 1;
    Geometry copy(g);
    EXPECT_EQ(copy.position.buffer, 0u);
    EXPECT_EQ(copy.indexBuffer, 9u); // a value, not owned
    EXPECT_EQ(copy.drawMode, 1u);
    // Writing to the copy must not show in the source, which it would if the two shared storage.
    copy.position.data[0].x = 5;
    EXPECT_EQ(g.position.data[0].x, 1.0f);

    // clone() returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<Geometry> clone(g.clone());
    EXPECT_STREQ(clone->className(), "Geometry");
    EXPECT_EQ(clone->position.data, g.position.data);
    EXPECT_TRUE(clone->hasPendingUpload());
}

// An array of one value for every vertex is held as that value, and reads
// as the full array whichever way it is read; a change goes through the
// full array.
TEST(Geometry, AnArrayOfOneValueReadsAsTheFullArray)
{
    const glm::vec3 up(0, 1, 0);
    const std::vector<glm::vec3> full(5, up);
    AttributeValues<glm::vec3> values;
    values.fill(5, up);
    // Reads through a const array answer from the compact form.
    const AttributeValues<glm::vec3>& reader = values;
    ASSERT_TRUE(reader.isRepeated());
    EXPECT_EQ(reader.size(), 5u);
    EXPECT_FALSE(reader.empty());
    // No elements are allocated while the array is compact, although size() reports 5.
    EXPECT_EQ(reader.capacity(), 0u);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(reader[k], up);
    EXPECT_EQ(reader.at(4), up);
    // The bound is the count of the full array, not the single stored value.
    EXPECT_THROW(reader.at(5), std::out_of_range);
    EXPECT_EQ(reader.front(), up);
    EXPECT_EQ(reader.back(), up);
    EXPECT_TRUE(reader == full);
    // Same value but one element fewer: the length counts in the comparison.
    EXPECT_FALSE(reader == std::vector<glm::vec3>(4, up));
    EXPECT_FALSE(reader != full);
    // Asked again after all the reads above, to show that none of them expanded the array.
    EXPECT_TRUE(reader.isRepeated());

    // A copy and a change to every element keep the compact form.
    AttributeValues<glm::vec3> copy = values;
    EXPECT_TRUE(copy.isRepeated());
    copy.changeEach([](glm::vec3& v) { v = -v; });
    EXPECT_TRUE(copy.isRepeated());
    EXPECT_TRUE(copy == std::vector<glm::vec3>(5, -up));
    // The change to the copy did not reach the array it was made from.
    EXPECT_TRUE(values == full);

    // Readers of the elements themselves get the full array.
    const std::vector<glm::vec3>& elements = reader;
    EXPECT_EQ(elements, full);
    EXPECT_FALSE(values.isRepeated());
    EXPECT_EQ(std::vector<glm::vec3>(reader.begin(), reader.end()), full);
    EXPECT_EQ(reader.data()[4], up);

    // Changes: one element, more elements, and back to empty.
    AttributeValues<glm::vec3> changed;
    changed.fill(3, up);
    // Writing through [] expands first, so only element 1 changes and its neighbours keep the
    // filled value.
    changed[1] = glm::vec3(1, 0, 0);
    EXPECT_TRUE(changed == (std::vector<glm::vec3>{up, {1, 0, 0}, up}));
    // A new fill replaces whatever was there, here three expanded elements by two equal ones.
    changed.fill(2, up);
    changed.push_back({0, 0, 1});
    EXPECT_TRUE(changed == (std::vector<glm::vec3>{up, up, {0, 0, 1}}));
    changed.fill(2, up);
    changed.clear();
    EXPECT_TRUE(changed.empty());
    EXPECT_FALSE(changed.isRepeated());
    // Filling with a count of 0 is allowed and gives an empty array, unlike setData with an empty
    // list.
    changed.fill(0, up);
    EXPECT_TRUE(changed.empty());
    changed.fill(2, up);
    changed = std::vector<glm::vec3>{{1, 2, 3}};
    EXPECT_TRUE(changed == (std::vector<glm::vec3>{{1, 2, 3}}));
}

// Indices 0, 1, 2, ... are held as their count and read as the full array.
TEST(Geometry, AnIndexSequenceReadsAsTheFullArray)
{
    const std::vector<uint32_t> full{0, 1, 2, 3};
    IndexValues order;
    order.fillSequence(4);
    const IndexValues& reader = order;
    ASSERT_TRUE(reader.isSequence());
    EXPECT_EQ(reader.size(), 4u);
    EXPECT_EQ(reader[2], 2u);
    EXPECT_EQ(reader.at(3), 3u);
    EXPECT_THROW(reader.at(4), std::out_of_range);
    EXPECT_EQ(reader.front(), 0u);
    EXPECT_EQ(reader.back(), 3u);
    EXPECT_TRUE(reader == full);
    // Same length and same values with the last two swapped, so comparing counts alone would
    // wrongly find them equal.
    EXPECT_FALSE(reader == (std::vector<uint32_t>{0, 1, 3, 2}));
    // Taken while the source is still compact; expanding the source further down leaves this copy
    // as it was.
    const IndexValues copy = order;
    EXPECT_TRUE(copy.isSequence());
    EXPECT_TRUE(reader.isSequence());

    const std::vector<uint32_t>& elements = reader;
    EXPECT_EQ(elements, full);
    EXPECT_FALSE(order.isSequence());
    EXPECT_EQ(std::vector<uint32_t>(copy.begin(), copy.end()), full);

    IndexValues changed;
    changed.fillSequence(3);
    // Elements 1 and 2 must keep their own sequence values, giving 2, 1, 2.
    changed[0] = 2;
    EXPECT_TRUE(changed == (std::vector<uint32_t>{2, 1, 2}));
    changed.fillSequence(2);
    // Appending 0 breaks the sequence. If only the count were raised, the array would read 0, 1, 2
    // instead of 0, 1, 0.
    changed.push_back(0);
    EXPECT_TRUE(changed == (std::vector<uint32_t>{0, 1, 0}));
    changed.fillSequence(2);
    changed.clear();
    EXPECT_TRUE(changed.empty());
    EXPECT_FALSE(changed.isSequence());
}

// Readers on several threads that ask for the elements of one compact
// array at once all get the full array.
TEST(Geometry, ThreadsReadingACompactArrayAtOnceAllSeeItInFull)
{
    // Expansion happens once per array, so each round starts with a new compact one to give the
    // threads another chance to collide.
    for (int round = 0; round < 20; ++round) {
        AttributeValues<glm::vec2> values;
        values.fill(1000, glm::vec2(0.5f, 2.0f));
        // One int per thread, not a vector<bool>: that packs its flags into shared words, and
        // writing neighbouring ones from several threads would be a data race.
        std::vector<int> whole(4, 0);
        std::vector<std::thread> readers;
        for (int t = 0; t < 4; ++t)
            readers.emplace_back([&values, &whole, t] {
                const AttributeValues<glm::vec2>& reader = values;
                // The size is read before this thread asks for the elements, possibly while
                // another thread is expanding the array; it must be 1000 either way.
                const bool sized = reader.size() == 1000;
                const std::vector<glm::vec2>& elements = reader.elements();
                whole[t] = sized && elements == std::vector<glm::vec2>(1000, {0.5f, 2.0f});
            });
        // Joining makes the writes to whole visible here, so the results are read only afterwards.
        for (std::thread& reader : readers)
            reader.join();
        EXPECT_EQ(whole, std::vector<int>(4, 1)) << "round " << round;
    }
}

TEST(Geometry, TriangleListFollowsIndicesWithCheckedAccess)
{
    Geometry g;
    EXPECT_TRUE(g.getTriangleList().empty());
    g.position.setData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Without indices the positions themselves are the list, in their stored order.
    EXPECT_EQ(g.getTriangleList(), g.position.data);
    // Entry k of the list is the position at index k: 2, 0, 1 gives the third point, then the
    // first, then the second.
    g.indices.setData({2, 0, 1});
    const auto list = g.getTriangleList();
    ASSERT_EQ(list.size(), 3u);
    expectVec3(list[0], {0, 1, 0});
    expectVec3(list[1], {0, 0, 0});
    expectVec3(list[2], {1, 0, 0});
    // Three positions allow indices 0 to 2, so 3 is the first value that must throw.
    g.indices.setData({3});
    EXPECT_THROW(g.getTriangleList(), std::out_of_range);
}

TEST(PrimitiveGeometry, LineListPairsPointsWithAlternatingUv)
{
    Line3DGeometry line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(line.drawMode, 1u);
    // Each point is listed once. OpenGL draws line lists in pairs, so with three points only 0-1
    // is drawn and the last point has no partner.
    EXPECT_EQ(line.indices.data, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(line.uv.data[0], glm::vec2(1, 1));
    EXPECT_EQ(line.uv.data[1], glm::vec2(0, 0));
    EXPECT_EQ(line.uv.data[2], glm::vec2(1, 1));
    expectVec3(line.normal.data[1], {0, 1, 0});
}

TEST(PrimitiveGeometry, CubeCornersAndFaceTriangles)
{
    CubeGeometry cube({0, 0, 0}, {1, 2, 3});
    EXPECT_EQ(cube.drawMode, 4u);
    ASSERT_EQ(cube.position.data.size(), 8u);
    expectVec3(cube.position.data[4], {1, 0, 3});
    expectVec3(cube.position.data[5], {0, 0, 3});
    // Six faces of two triangles with three corners each.
    ASSERT_EQ(cube.indices.data.size(), 36u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cube.position.data[cube.indices.data[static_cast<std::size_t>(i)]].z, 0.0f);
    // Every triangle lies in one face plane of the box.
    for (std::size_t t = 0; t < 36; t += 3) {
        const glm::vec3& a = cube.position.data[cube.indices.data[t]];
        const glm::vec3& b = cube.position.data[cube.indices.data[t + 1]];
        const glm::vec3& c = cube.position.data[cube.indices.data[t + 2]];
        // Three corners lie in one face plane when they share a coordinate. Exact comparison works
        // because the corners are small whole numbers.
        const bool planar =
            (a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y) || (a.z == b.z && b.z == c.z);
        EXPECT_TRUE(planar) << "triangle " << t / 3;
    }
    // changeTo also brings the bounds up to date; no separate call is needed.
    cube.changeTo({-1, -1, -1}, {1, 1, 1});
    expectVec3(cube.bounds.min, {-1, -1, -1});
    expectVec3(cube.bounds.max, {1, 1, 1});
}

TEST(PrimitiveGeometry, WireBoxCornersNormalsAndEdges)
{
    CubeLineGeometry box({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(box.drawMode, 1u);
    expectVec3(box.position.data[1], {0, 0, 2});
    // The normal points from the box centre out through the corner: (0, 0, 2) minus (1, 1, 1) is
    // (-1, -1, 1), divided by its length, the square root of 3.
    expectVec3(box.normal.data[1], glm::vec3(-1, -1, 1) / std::sqrt(3.0f));
    EXPECT_EQ(box.uv.data[1], glm::vec2(0, 0));
    // Twelve edges with two ends each.
    ASSERT_EQ(box.indices.data.size(), 24u);
    // Every edge joins corners that differ on exactly one axis.
    for (std::size_t e = 0; e < 24; e += 2) {
        const glm::vec3 d =
            box.position.data[box.indices.data[e]] - box.position.data[box.indices.data[e + 1]];
        // Each comparison counts as 0 or 1, so the sum is the number of differing axes: 1 for an
        // edge, 2 for a face diagonal, 3 for a space diagonal.
        EXPECT_EQ((d.x != 0) + (d.y != 0) + (d.z != 0), 1) << "edge " << e / 2;
    }
}

// A box moved to new corners (as a node's box follows its bounds) holds
// what a box made at those corners holds.
TEST(PrimitiveGeometry, AMovedWireBoxEqualsOneMadeThere)
{
    CubeLineGeometry moved({0, 0, 0}, {2, 2, 2});
    // The first corner has the larger x but the smaller y and z, so neither corner is the minimum
    // of the box.
    moved.changeTo({5, -1, 3}, {-2, 4, 7});
    const CubeLineGeometry made({5, -1, 3}, {-2, 4, 7});
    EXPECT_EQ(moved.position.data.elements(), made.position.data.elements());
    EXPECT_EQ(moved.normal.data, made.normal.data);
    EXPECT_EQ(moved.uv.data, made.uv.data);
    EXPECT_EQ(moved.indices.data, made.indices.data);
    EXPECT_TRUE(moved.position.enabled && moved.normal.enabled && moved.uv.enabled);
    // Zero tolerance: both boxes must end with equal bounds, not merely close ones.
    expectVec3(moved.bounds.min, made.bounds.min, 0.0f);
    expectVec3(moved.bounds.max, made.bounds.max, 0.0f);
}

TEST(PrimitiveGeometry, SpherePolesAndEquator)
{
    SphereGeometry sphere(2.0f);
    // 21 rows of 21 points, and 20 by 20 cells of two triangles, which makes 2400 indices.
    ASSERT_EQ(sphere.position.data.size(), 441u);
    EXPECT_EQ(sphere.indices.data.size(), 2400u);
    expectVec3(sphere.position.data[0], {0, 2, 0});
    // The whole first row sits on the pole, so its first and last points, 0 and 20, coincide.
    expectVec3(sphere.position.data[20], {0, 2, 0});
    // Point 210 is 10 * 21, the start of the middle row. The wider tolerance allows for rounding
    // in the trigonometry at the equator.
    expectVec3(sphere.position.data[210], {2, 0, 0}, 1e-4f);
    // The normal is the unnormalised position vector.
    EXPECT_EQ(sphere.normal.data[210], sphere.position.data[210]);
    for (uint32_t index : sphere.indices.data)
        EXPECT_LT(index, 441u);
}

TEST(PrimitiveGeometry, PlaneNormalAndUvs)
{
    // The corner order decides the side the normal faces: the edges (0, 0, 2) and (2, 0, 2) from
    // the first corner have the cross product (0, 4, 0), which is +y.
    PlaneGeometry plane({-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1});
    for (const glm::vec3& n : plane.normal.data)
        expectVec3(n, {0, 1, 0});
    EXPECT_EQ(plane.uv.data[2], glm::vec2(1, 1));
    // Two triangles that share the diagonal from corner 0 to corner 2.
    EXPECT_EQ(plane.indices.data, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(PrimitiveGeometry, GridLinesFallOnWholeCoordinates)
{
    GridGeometry grid(10.0f, 4, {1, 0, 0}, {0, 1, 0});
    // Four divisions give five steps of four points each; the first two of each four are a line
    // along x.
    ASSERT_EQ(grid.position.data.size(), 20u);
    // These match steps of 10 / 4 = 2.5 from -5 with the fraction dropped after each step: -2.5
    // becomes -2, then 0.5 becomes 0, 2.5 becomes 2 and 4.5 becomes 4.
    const float expected[] = {-5, -2, 0, 2, 4};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(grid.position.data[4 * k].z, expected[k]);
        EXPECT_EQ(grid.position.data[4 * k].x, -5.0f);
        EXPECT_EQ(grid.position.data[4 * k + 1].x, 5.0f);
    }
    // Zero divisions is valid and leaves a single step of four points; a negative count throws.
    EXPECT_EQ(GridGeometry(10.0f, 0, {}, {}).position.data.size(), 4u);
    EXPECT_THROW(GridGeometry(10.0f, -1, {}, {}), std::out_of_range);
}

TEST(PrimitiveGeometry, AxisLinesTakeStoredColourForNegativeArgument)
{
    AxisGeometry axis({{0, 0, 0}, {1, 0, 0}}, {-1, 0, 0});
    for (const glm::vec3& c : axis.color.data)
        expectVec3(c, {-1, 0, 0});
    axis.colour = {0, 1, 0};
    // A negative component in the argument selects the colour field, so the line turns green; the
    // next call passes a usable colour and gets exactly that.
    axis.updateGeometry({{0, 0, 0}, {0, 1, 0}}, {-1, 0, 0});
    expectVec3(axis.color.data[1], {0, 1, 0});
    axis.updateGeometry({{0, 0, 0}, {0, 1, 0}}, {0, 0, 1});
    expectVec3(axis.color.data[0], {0, 0, 1});
    EXPECT_EQ(axis.drawMode, 1u);

    // One normal, uv and colour for every vertex, held compact and read in
    // full, copies included.
    AxisGeometry flat({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 2, 0}}, {0.25f, 0.5f, 1});
    EXPECT_TRUE(flat.normal.data.isRepeated());
    EXPECT_TRUE(flat.uv.data.isRepeated());
    EXPECT_TRUE(flat.color.data.isRepeated());
    EXPECT_TRUE(flat.normal.enabled && flat.uv.enabled && flat.color.enabled);
    EXPECT_EQ(flat.normal.data, std::vector<glm::vec3>(4, {0, 1, 0}));
    EXPECT_EQ(flat.uv.data, std::vector<glm::vec2>(4, {0, 0}));
    EXPECT_EQ(flat.color.data, std::vector<glm::vec3>(4, {0.25f, 0.5f, 1}));
    // The size in bytes is that of the full array, four vectors, even while a single value is
    // held.
    EXPECT_EQ(flat.normal.byteSize(), 4 * sizeof(glm::vec3));
    EXPECT_TRUE(flat.indices.data.isSequence());
    EXPECT_EQ(flat.indices.data, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(flat.getTriangleList(), flat.position.data);
    // Building the triangle list read the indices without expanding them.
    EXPECT_TRUE(flat.indices.data.isSequence());
    std::unique_ptr<Geometry> flatCopy(flat.clone());
    EXPECT_TRUE(flatCopy->color.data.isRepeated());
    EXPECT_TRUE(flatCopy->indices.data.isSequence());
    EXPECT_EQ(flatCopy->color.data, flat.color.data);

    // The default constructor accepts having no points and still sets line drawing, whereas the
    // constructor that takes a list throws when it is empty.
    AxisGeometry empty;
    EXPECT_TRUE(empty.position.data.empty());
    EXPECT_EQ(empty.drawMode, 1u);
    EXPECT_THROW(AxisGeometry({}, {1, 1, 1}), std::out_of_range);
    EXPECT_THROW(Line3DGeometry({}), std::out_of_range);
}

TEST(PrimitiveGeometry, ClonesKeepTheirClass)
{
    const CubeLineGeometry box({0, 0, 0}, {1, 1, 1});
    std::unique_ptr<Geometry> copy(box.clone());
    EXPECT_NE(dynamic_cast<CubeLineGeometry*>(copy.get()), nullptr);
    EXPECT_EQ(copy->position.data, box.position.data);
    const AxisGeometry axis({{0, 0, 0}, {1, 0, 0}}, {0.5f, 0.5f, 0.5f});
    std::unique_ptr<Geometry> axisCopy(axis.clone());
    // The colour field has to travel with the clone, since later updates with a negative argument
    // read it.
    EXPECT_EQ(dynamic_cast<AxisGeometry*>(axisCopy.get())->colour, glm::vec3(0.5f));
}
