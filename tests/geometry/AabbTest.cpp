// The axis-aligned box: emptiness, growth, transforms and the box queries.
#include "geometry/Aabb.h"

#include <gtest/gtest.h>

#include <cmath>

using glm::AABB;
using glm::vec3;

namespace {

// Sets the corners directly, because the two-corner constructor sorts them on each axis and could
// not hold an inverted box.
AABB box(vec3 lo, vec3 hi)
{
    AABB b;
    b.min = lo;
    b.max = hi;
    return b;
}

// Compares without tolerance, so expected corners must be values that float arithmetic reaches
// exactly, such as halves and whole numbers.
void expectBox(const AABB& b, vec3 lo, vec3 hi)
{
    EXPECT_EQ(b.min, lo);
    EXPECT_EQ(b.max, hi);
}

} // namespace

TEST(Aabb, EmptyBoxGrowsIntoAPoint)
{
    AABB b;
    EXPECT_TRUE(b.isEmpty());
    EXPECT_FALSE(b.contain(vec3(0)));
    EXPECT_EQ(b.getDiagonal(), vec3(0));
    EXPECT_EQ(b.getCenter(), vec3(0));
    EXPECT_EQ(b.getLongestEdge(), 0.0f);

    // The first point has to replace the empty box's corners of 1 and -1. Merging with them would
    // leave min at (1, 1, 1) instead of (2, 3, 4).
    b.extend(vec3(2, 3, 4));
    EXPECT_FALSE(b.isEmpty());
    expectBox(b, vec3(2, 3, 4), vec3(2, 3, 4));
    EXPECT_EQ(b.getDiagonal(), vec3(0));
    EXPECT_EQ(b.getCenter(), vec3(2, 3, 4));
    EXPECT_TRUE(b.contain(vec3(2, 3, 4)));
}

TEST(Aabb, Construction)
{
    // Corners may come in any order: x is given as 5 then 1 and z as 0 then -1, and each axis is
    // sorted on its own.
    expectBox(AABB(vec3(5, 0, 0), vec3(1, 2, -1)), vec3(1, 0, -1), vec3(5, 2, 0));
    expectBox(AABB(vec3(1, 2, 3), 0.5f), vec3(0.5f, 1.5f, 2.5f), vec3(1.5f, 2.5f, 3.5f));

    // A box empty on every axis copies (and assigns) as the canonical empty box.
    const AABB odd = box(vec3(3), vec3(2));
    expectBox(AABB(odd), vec3(1), vec3(-1));
    AABB assigned(vec3(0), vec3(1));
    assigned = odd;
    expectBox(assigned, vec3(1), vec3(-1));
    // A box empty on one axis only is still empty.
    EXPECT_TRUE(box(vec3(0, 0, 2), vec3(1, 1, 1)).isEmpty());
}

TEST(Aabb, ExtendByBoxCubeAndMargin)
{
    AABB b(vec3(0), vec3(1));
    b.extend(AABB());
    expectBox(b, vec3(0), vec3(1));

    AABB e;
    e.extend(b);
    expectBox(e, vec3(0), vec3(1));

    AABB cube;
    cube.extend(vec3(0), 1.0f);
    expectBox(cube, vec3(-1), vec3(1));
    // This cube spans 2.5 to 3.5 in x and -0.5 to 0.5 in y and z, so only max.x moves.
    cube.extend(vec3(3, 0, 0), 0.5f);
    expectBox(cube, vec3(-1), vec3(3.5f, 1, 1));

    AABB m(vec3(0), vec3(1));
    m.extend(0.5f);
    expectBox(m, vec3(-0.5f), vec3(1.5f));
    // min goes from -0.5 to 1.5 and max from 1.5 to -0.5.
    m.extend(-2.0f); // shrinks past itself: empty
    EXPECT_TRUE(m.isEmpty());
    AABB untouched;
    // A margin must not make a box out of nothing: applied to corners 1 and -1, it would give -2
    // to 2.
    untouched.extend(3.0f);
    expectBox(untouched, vec3(1), vec3(-1));
}

TEST(Aabb, ExtendDisk)
{
    AABB up;
    // The normal has length 2, yet the disk keeps radius 1: only the normal's direction counts.
    up.extendDisk(vec3(0), vec3(0, 0, 2), 1.0f);
    expectBox(up, vec3(-1, -1, 0), vec3(1, 1, 0));

    // A downward normal spans the same flat disk as an upward one.
    AABB down;
    down.extendDisk(vec3(0), vec3(0, 0, -1), 1.0f);
    expectBox(down, vec3(-1, -1, 0), vec3(1, 1, 0));

    // A disk tilted 45 degrees about y reaches r / sqrt(2) along x and z.
    AABB tilted;
    tilted.extendDisk(vec3(0), vec3(1, 0, 1), 2.0f);
    EXPECT_NEAR(tilted.max.x, std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(tilted.max.y, 2.0f, 1e-6f);
    EXPECT_NEAR(tilted.max.z, std::sqrt(2.0f), 1e-6f);

    AABB tiny;
    // A normal too short to give a direction adds just the centre, and the radius is ignored.
    tiny.extendDisk(vec3(4, 5, 6), vec3(1e-13f, 0, 0), 3.0f);
    expectBox(tiny, vec3(4, 5, 6), vec3(4, 5, 6));
}

TEST(Aabb, Transforms)
{
    AABB m(vec3(1, 0, 0), vec3(2, 1, 1));
    // The factor -1 turns x from 1..2 into -1..-2, so the corners are sorted again afterwards.
    m.multiply(vec3(-1, 1, 1));
    expectBox(m, vec3(-2, 0, 0), vec3(-1, 1, 1));

    AABB empty;
    // Corners 1 and -1 become 3 and -3 and are then sorted, so the empty box turns into a real
    // one.
    empty.multiply(vec3(3)); // no emptiness test
    expectBox(empty, vec3(-3), vec3(3));

    AABB t(vec3(0), vec3(1));
    t.translate(vec3(1, 2, 3));
    expectBox(t, vec3(1, 2, 3), vec3(2, 3, 4));
    AABB et;
    et.translate(vec3(5));
    expectBox(et, vec3(1), vec3(-1));

    AABB s(vec3(1), vec3(3));
    // The second argument is the fixed point: max goes to 1 + (3 - 1) * 2 = 5 while min stays at
    // 1.
    s.scale(vec3(2), vec3(1));
    expectBox(s, vec3(1), vec3(5));
    // In x, min becomes -1 and max -5.
    s.scale(vec3(-1, 1, 1), vec3(0)); // not re-ordered: inverted
    EXPECT_TRUE(s.isEmpty());
}

TEST(Aabb, ContainAndEdges)
{
    const AABB b(vec3(0), vec3(1, 2, 3));
    EXPECT_TRUE(b.contain(vec3(1, 2, 3)));
    EXPECT_FALSE(b.contain(vec3(1, 2, 3.001f)));
    EXPECT_TRUE(b.containXY(vec3(0.5f, 0.5f, 100)));
    EXPECT_FALSE(b.containXY(vec3(-0.1f, 0.5f, 0)));
    EXPECT_FALSE(AABB().containXY(vec3(0)));
    EXPECT_EQ(b.getLongestEdge(), 3.0f);
    EXPECT_EQ(b.getShortestEdge(), 1.0f);
    EXPECT_EQ(b.getCenter(), vec3(0.5f, 1, 1.5f));
}

TEST(Aabb, OverlapAndOverlappedBox)
{
    const AABB a(vec3(0), vec3(2));
    EXPECT_TRUE(a.overlaps(AABB(vec3(2, 0, 0), vec3(3, 1, 1)))); // touching faces
    EXPECT_FALSE(a.overlaps(AABB(vec3(2.5f, 0, 0), vec3(3, 1, 1))));
    EXPECT_FALSE(a.overlaps(AABB()));

    expectBox(a.overlappedBox(AABB(vec3(1), vec3(5))), vec3(1), vec3(2));
    // Boxes that share just a face overlap in a box of zero width, which does not count as empty.
    const AABB flat = a.overlappedBox(AABB(vec3(2, 0, 0), vec3(3, 1, 1)));
    expectBox(flat, vec3(2, 0, 0), vec3(2, 1, 1));
    EXPECT_TRUE(a.overlappedBox(AABB(vec3(3), vec3(4))).isEmpty());
    EXPECT_TRUE(a.overlappedBox(AABB()).isEmpty());
}

TEST(Aabb, IntersectClassification)
{
    const AABB a(vec3(0), vec3(1));
    struct Case
    {
        const char* name;
        AABB other;
        int expected;
    };
    // Expected results are 0 for wholly inside, 1 for partly overlapping or touching, and 2 for
    // apart. A gap above in z still counts as touching at 5e-7 but not at 2e-6, while x has no
    // such allowance.
    const Case cases[] = {
        {"itself", a, 0},
        {"inside", AABB(vec3(0.25f), vec3(0.75f)), 0},
        {"sticks out on one side", AABB(vec3(0.5f), vec3(1.5f, 0.9f, 0.9f)), 1},
        {"above, gap 5e-7 in z", AABB(vec3(0, 0, 1.0000005f), vec3(1, 1, 2)), 1},
        {"above, gap 2e-6 in z", AABB(vec3(0, 0, 1.000002f), vec3(1, 1, 2)), 2},
        {"beside, gap 5e-7 in x", AABB(vec3(1.0000005f, 0, 0), vec3(2, 1, 1)), 2},
        {"beside, gap 2e-6 in x", AABB(vec3(1.000002f, 0, 0), vec3(2, 1, 1)), 2},
        {"touching in x", AABB(vec3(1, 0, 0), vec3(2, 1, 1)), 1},
        {"empty", AABB(), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(a.intersect(c.other), c.expected) << c.name;
    EXPECT_EQ(AABB().intersect(a), 2);
}

TEST(Aabb, IsSimilarTo)
{
    const AABB a(vec3(0), vec3(10));
    // The tolerance is relative: 0.1 of an edge of 10 allows a corner to move by about 1, so 0.9
    // passes and 1.1 does not.
    EXPECT_TRUE(a.isSimilarTo(AABB(vec3(0.9f, 0, 0), vec3(10)), 0.1f));
    EXPECT_FALSE(a.isSimilarTo(AABB(vec3(1.1f, 0, 0), vec3(10)), 0.1f));
    EXPECT_FALSE(a.isSimilarTo(AABB(), 1.0f));
}

TEST(Aabb, GetCorners)
{
    const std::vector<vec3> c = AABB(vec3(0), vec3(1)).getCorners(vec3(1, 0, 0));
    // Order matters here: the four corners at low z come first, then the four at high z in the
    // same sequence, so corner i + 4 lies directly above corner i. The argument shifts every
    // corner, here by 1 in x.
    const std::vector<vec3> expected = {vec3(1, 0, 0), vec3(1, 1, 0), vec3(2, 1, 0), vec3(2, 0, 0),
                                        vec3(1, 0, 1), vec3(1, 1, 1), vec3(2, 1, 1), vec3(2, 0, 1)};
    EXPECT_EQ(c, expected);
}
