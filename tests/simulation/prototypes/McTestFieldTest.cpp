/*
 * Checks the knife path, its playback, the surface made from the voxel field and what draw records
 * into a batch. Path points store the length travelled so far; while playing, draw advances
 * animTime along that length, and getPositionByAnimTime turns such a value into a position. The
 * batch is inspected as plain data, without a graphics context.
 */
#include "simulation/prototypes/MCHelper.h"
#include "simulation/prototypes/PrimitiveBatch.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

MCHelper fieldHelperOn(float x, float y, float z)
{
    return MCHelper([=] { return glm::AABB(glm::vec3(0.0f), glm::vec3(x, y, z)); });
}

} // namespace

TEST(McTestField, PathLengthsAndLookup)
{
    MCHelper h;
    h.setKnifePath({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
    ASSERT_EQ(h.path.size(), 3u);
    EXPECT_EQ(h.path[0].length, 0.0f);
    EXPECT_EQ(h.path[1].length, 5.0f);
    EXPECT_EQ(h.path[2].length, 17.0f);
    const struct
    {
        float t;
        glm::vec3 p;
    } cases[] = {
        {2.5f, {1.5f, 2, 0}}, {11, {3, 4, 6}}, {17, {3, 4, 12}}, {20, {3, 4, 12}}, {-1, {0, 0, 0}}};
    // The time is a distance along the path: 11 is 5 for the first leg plus 6 of the 12 in the
    // second, hence (3, 4, 6). Past 17 the last point holds.
    for (const auto& c : cases)
        EXPECT_LT(glm::length(h.getPositionByAnimTime(c.t) - c.p), 1e-5f) << c.t;
    // One point: that point from 0 on.
    MCHelper one;
    one.setKnifePath({{7, 8, 9}});
    EXPECT_EQ(one.getPositionByAnimTime(0.0f), glm::vec3(7, 8, 9));
    EXPECT_EQ(one.getPositionByAnimTime(100.0f), glm::vec3(7, 8, 9));
    // A negative time gives the origin, not the first point, which the path above cannot show
    // because it starts there.
    EXPECT_EQ(one.getPositionByAnimTime(-0.5f), glm::vec3(0.0f));
    // An empty list changes nothing.
    h.animTime = 3.0f;
    h.playing = true;
    h.setKnifePath({});
    EXPECT_EQ(h.path.size(), 3u);
    EXPECT_EQ(h.animTime, 3.0f);
    EXPECT_TRUE(h.playing);
    h.setKnifePath({{1, 1, 1}, {2, 2, 2}});
    EXPECT_EQ(h.animTime, 0.0f);
    EXPECT_FALSE(h.playing);
}

TEST(McTestField, PlayingWrapsAtThePathLength)
{
    MCHelper h = fieldHelperOn(40, 40, 10);
    h.initializeDPlane();
    h.setKnifePath({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
    PrimitiveBatch batch;
    h.draw(batch); // disabled: nothing
    EXPECT_TRUE(batch.lines.empty());
    EXPECT_EQ(h.animTime, 0.0f);
    h.enabled = true;
    h.play(true);
    int frames = 0;
    float last = 0.0f;
    // The limit ends the loop if the time never returns to zero. The exact comparison below needs
    // wrapping to set zero and keep no remainder.
    while (frames < 1000) {
        last = h.animTime;
        h.draw(batch);
        ++frames;
        if (h.animTime == 0.0f)
            break;
    }
    // 0.1 per frame up to 17 (in single precision, 170 or 171 frames).
    EXPECT_GE(frames, 170);
    EXPECT_LE(frames, 171);
    EXPECT_GT(last + h.animSpeed, 16.9f);
}

TEST(McTestField, FieldSurfaceIsTheInnerBox)
{
    MCHelper h;
    h.generate_geometry(); // no field yet: empty
    EXPECT_TRUE(h.vertices.empty());
    h.generateVoxel();
    h.generate_geometry();
    ASSERT_FALSE(h.vertices.empty());
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MCVertex& v : h.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_EQ(lo, glm::vec3(1.5f));
    EXPECT_EQ(hi, glm::vec3(63.5f));
}

TEST(McTestField, DrawStopsAtAnIndexAboveTwoMillion)
{
    MCHelper h;
    h.enabled = true;
    h.vertices.assign(6, MCVertex{glm::vec3(1.0f), glm::vec3(0.25f)});
    h.indices = {0, 1, 2, 3, 4, 5};
    PrimitiveBatch batch;
    h.draw(batch);
    EXPECT_EQ(batch.triangles.size(), 6u);
    // Axes (3 lines) and 180 chords of the cutter circle.
    EXPECT_EQ(batch.lines.size(), 2u * (3 + 180));
    EXPECT_EQ(batch.lines[0].colour, glm::vec3(1, 0, 0));
    EXPECT_EQ(batch.lines[1].position, glm::vec3(0, 0, 100));
    // The mesh is drawn unlit, its normal as colour, moved by origin.
    EXPECT_EQ(batch.triangles[0].colour, glm::vec3(0.25f));
    EXPECT_EQ(batch.triangles[0].lit, 0.0f);
    EXPECT_EQ(batch.triangles[0].position, glm::vec3(1.0f) + h.origin);
    // The fourth index is far beyond the six vertices, so the check has to come before the lookup.
    // The first triangle stays, and a count of 3 instead of 9 shows that draw replaces the batch's
    // earlier content.
    h.indices = {0, 1, 2, 2000001, 3, 4};
    h.draw(batch);
    EXPECT_EQ(batch.triangles.size(), 3u);
}

TEST(McTestField, WorldSizedFromTheGrid)
{
    MCHelper h = fieldHelperOn(100, 100, 50);
    h.initializeWorld();
    // A unit is two voxels and a block spans 32, so 200, 200 and 100 voxels need 7 * 7 * 4 = 196
    // blocks.
    EXPECT_EQ(h.world->blocks.size(), 196u);
    EXPECT_EQ(h.knifePos, glm::vec3(0, 0, 50));
    EXPECT_EQ(h.world->knife->pos, glm::vec3(0.0f)); // not moved here
    h.setDisplayScale(glm::vec3(3.0f));
    EXPECT_EQ(h.displayScale, glm::vec3(1.0f));
}
