// Ramp entries of the rotary passes, built on a synthetic cylinder map
// (radius 10 about the X axis of the work frame, 0.1 mm cells), and the
// evenly spaced points they are densified with.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using fbvh::FBVH;
using fbvh::HeightMap;

namespace {

constexpr int kColumns = 628;
constexpr int kRows = 120;

// Depth `d` everywhere (100000: no surface).
HeightMap<glm::vec3> uniformMap(float d)
{
    HeightMap<glm::vec3> map(kColumns, kRows);
    for (glm::vec3& cell : map.data)
        cell.z = d;
    return map;
}

struct RampState
{
    RampState()
    {
        e.cylinderDiameter = 20.0;
        e.cellSize = 0.1f;
        e.stepDown = 2.0f;
        e.useRamping = true;
        e.rampingDistance = 1.0f;
        e.rampingAngle = 0.3f;
        e.rampingZ = 1.0f;
        // A pass point on the layer above, then the entry at radius 7, both
        // at angle 0 (+z) and x = 5.
        add(glm::vec4(5.0f, 0.0f, 9.0f, 0.1f), 0, 11, 0.5);
        add(glm::vec4(5.0f, 0.0f, 7.0f, 0.1f), 0, 22, 1.0);
    }
    void add(const glm::vec4& p, int flag, unsigned zFlag, double speed)
    {
        e.pathVertex.push_back(p);
        e.pathFlags.push_back(flag);
        e.pathZFlags.push_back(zFlag);
        e.rayPathVertex.emplace_back(p.x, 0.0f, 10.0f);
        e.speeds.push_back(speed);
    }
    // The inserted points: everything before the last element, after the
    // `kept` leading ones.
    std::vector<glm::vec4> inserted(std::size_t kept = 1) const
    {
        return {e.pathVertex.begin() + std::ptrdiff_t(kept), e.pathVertex.end() - 1};
    }
    void expectParallel() const
    {
        const std::size_t n = e.pathVertex.size();
        EXPECT_EQ(e.pathFlags.size(), n);
        EXPECT_EQ(e.pathZFlags.size(), n);
        EXPECT_EQ(e.rayPathVertex.size(), n);
        EXPECT_EQ(e.speeds.size(), n);
    }
    static float radius(const glm::vec4& p) { return std::hypot(p.y, p.z); }

    FBVH e;
};

struct RotaryRampEntries : testing::Test, RampState
{
};

enum class Ramp { AxialForward, AxialBackward, Circumferential, Axial2, Circumferential2 };

void run(FBVH& e, Ramp kind, const HeightMap<glm::vec3>& map, int index = 1)
{
    switch (kind) {
    case Ramp::AxialForward:
        e.genRampingPath(1, map, kColumns, index, true);
        break;
    case Ramp::AxialBackward:
        e.genRampingPath(1, map, kColumns, index, false);
        break;
    case Ramp::Circumferential:
        e.genRampingPath(0, map, kColumns, index, true);
        break;
    case Ramp::Axial2:
        e.genRampingPath2(1, map, 0, index);
        break;
    case Ramp::Circumferential2:
        e.genRampingPath2(0, map, 0, index);
        break;
    }
}

const Ramp kAllRamps[] = {Ramp::AxialForward, Ramp::AxialBackward, Ramp::Circumferential,
                          Ramp::Axial2, Ramp::Circumferential2};

} // namespace

TEST_F(RotaryRampEntries, SamplePointsBetweenTwoPoints)
{
    const glm::vec4 a(0, 0, 0, 7), b(10, 0, 0, 7);
    const auto ten = FBVH::samplePointsBetween3D(a, b, 10);
    ASSERT_EQ(ten.size(), 11u);
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(ten[std::size_t(i)], glm::vec4(float(i), 0, 0, 0));
    const glm::vec4 p(1.5f, -2, 3, 9);
    EXPECT_EQ(FBVH::samplePointsBetween3D(p, p, 3),
              std::vector<glm::vec4>(4, glm::vec4(1.5f, -2, 3, 0)));
    EXPECT_TRUE(FBVH::samplePointsBetween3D(a, b, -1).empty());
    EXPECT_EQ(FBVH::samplePointsBetween3D(a, b, 0), std::vector<glm::vec4>{glm::vec4(0, 0, 0, 0)});
}

TEST_F(RotaryRampEntries, EveryRampKeepsTheListsParallelInFrontOfTheEntry)
{
    const auto map = uniformMap(2.0f);
    for (const Ramp kind : kAllRamps) {
        SCOPED_TRACE(int(kind));
        RampState f;
        run(f.e, kind, map);
        f.expectParallel();
        ASSERT_GT(f.e.pathVertex.size(), 2u);
        EXPECT_EQ(f.e.pathVertex.front(), glm::vec4(5, 0, 9, 0.1f));
        EXPECT_EQ(f.e.pathVertex.back(), glm::vec4(5, 0, 7, 0.1f)); // the entry stays last
        const std::size_t n = f.e.pathVertex.size();
        // The copies: the element before the entry, or the first one for
        // the second variant along the axis (here the same).
        for (std::size_t i = 1; i + 1 < n; ++i) {
            ASSERT_EQ(f.e.pathZFlags[i], 11u);
            ASSERT_EQ(f.e.speeds[i], 0.5);
            ASSERT_EQ(f.e.pathVertex[i].w, 0.0f);
        }
        // Nothing rides below the surface at radius 8.
        for (const glm::vec4& p : f.inserted())
            ASSERT_GE(radius(p), 8.0f - 1e-4f) << p.x << " " << p.y << " " << p.z;
    }
}

TEST_F(RotaryRampEntries, DistanceUnderOneCellInsertsNothing)
{
    const auto map = uniformMap(2.0f);
    for (const Ramp kind : kAllRamps) {
        RampState f;
        f.e.rampingDistance = 0.05f;
        run(f.e, kind, map);
        EXPECT_EQ(f.e.pathVertex.size(), 2u) << int(kind);
        f.expectParallel();
    }
}

TEST_F(RotaryRampEntries, AxialRampsRunOverTheirSideOfTheEntry)
{
    const auto map = uniformMap(2.0f);
    run(e, Ramp::AxialForward, map);
    const auto forward = inserted();
    ASSERT_FALSE(forward.empty());
    EXPECT_NEAR(forward.front().x, 6.0f, 1e-5); // starts at the high-X end
    for (const glm::vec4& p : forward)
        EXPECT_TRUE(p.x >= 5.0f - 1e-5f && p.x <= 6.0f + 1e-5f) << p.x;

    RampState b;
    run(b.e, Ramp::AxialBackward, map);
    const auto backward = b.inserted();
    ASSERT_FALSE(backward.empty());
    EXPECT_NEAR(backward.front().x, 5.0f, 1e-5); // starts at the entry
    for (const glm::vec4& p : backward)
        EXPECT_TRUE(p.x >= 4.0f - 1e-5f && p.x <= 5.0f + 1e-5f) << p.x;
}

TEST_F(RotaryRampEntries, AngleCodesSaturateAtOneTurnOnlyInTheFirstVariant)
{
    // An entry just off the axis: the arc of the ramp is longer than the
    // circumference at the ramp's lowest points.
    const auto map = uniformMap(9.99f);
    for (const Ramp kind : {Ramp::Circumferential, Ramp::Circumferential2}) {
        RampState f;
        f.e.pathVertex[1] = glm::vec4(5.0f, 0.0f, 0.05f, 0.1f);
        f.e.pathFlags = {720000, 720000};
        f.e.rampingDistance = 2.0f;
        run(f.e, kind, map);
        const auto top = std::max_element(f.e.pathFlags.begin() + 1, f.e.pathFlags.end() - 1);
        if (kind == Ramp::Circumferential)
            EXPECT_EQ(*top, 720000 + 360000);
        else
            EXPECT_GT(*top, 720000 + 360000);
    }
}

TEST_F(RotaryRampEntries, EmptyAndOutsideCellsLiftToTheCylinderAfterTheCap)
{
    struct LiftCase
    {
        float depth;
        bool cap;
        float margin;
        float entryX;
        float surface;
    };
    for (const LiftCase c : {LiftCase{100000.0f, false, 10.0f, 5.0f, 10.0f},
                             LiftCase{100000.0f, true, -3.0f, 5.0f, 3.0f},
                             LiftCase{2.0f, false, 10.0f, 50.0f, 10.0f}}) {
        SCOPED_TRACE(c.depth);
        for (const Ramp kind : kAllRamps) {
            RampState f;
            f.e.capHeights = c.cap;
            f.e.heightCapMargin = c.margin;
            f.e.pathVertex[0] = glm::vec4(c.entryX, 0.0f, 2.0f, 0.1f);
            f.e.pathVertex[1] = f.e.pathVertex[0];
            run(f.e, kind, uniformMap(c.depth));
            float lowest = 1e9f;
            for (const glm::vec4& p : f.inserted())
                lowest = std::min(lowest, radius(p));
            ASSERT_LT(lowest, 1e8f) << int(kind);
            EXPECT_NEAR(lowest, c.surface, 1e-4) << int(kind);
        }
    }
}

TEST_F(RotaryRampEntries, SecondVariantTakesShallowDepthsAsTheStartHeights)
{
    // Entry at radius 1; with a depth above 0.01 the start points lie at
    // R - d - 1 over the entry, high enough to raise the whole ramp off
    // the surface; at 0.01 or less they lie at d - 1, under it.
    struct StartCase
    {
        float depth;
        bool raised;
    };
    for (const StartCase c : {StartCase{0.01f, false}, StartCase{0.02f, true}}) {
        RampState f;
        f.e.pathVertex = {glm::vec4(5.0f, 0.0f, 1.0f, 0.1f), glm::vec4(5.0f, 0.0f, 1.0f, 0.1f)};
        run(f.e, Ramp::Axial2, uniformMap(c.depth));
        float highest = 0.0f;
        for (const glm::vec4& p : f.inserted())
            highest = std::max(highest, radius(p));
        if (c.raised)
            EXPECT_GT(highest, 10.0f - c.depth + 0.5f);
        else
            EXPECT_NEAR(highest, 10.0f - c.depth, 1e-4);
    }
}

TEST_F(RotaryRampEntries, BumpUnderAnAxialRampLiftsItOverTheBump)
{
    // A ridge (surface radius 9.5) under x 5.3 .. 5.6 near angle 0.
    auto map = uniformMap(2.0f);
    for (int r = 53; r <= 56; ++r)
        for (int c : {0, 1, kColumns - 1})
            map.data[std::size_t(r * kColumns + c)].z = 0.5f;
    run(e, Ramp::AxialForward, map);
    bool overRidge = false;
    bool lowElsewhere = false;
    for (const glm::vec4& p : inserted()) {
        if (p.x > 5.25f && p.x < 5.65f) {
            overRidge = true;
            EXPECT_GE(radius(p), 9.5f - 1e-4f) << p.x;
        } else if (radius(p) < 9.0f) {
            lowElsewhere = true;
        }
    }
    EXPECT_TRUE(overRidge);
    EXPECT_TRUE(lowElsewhere);
}

TEST_F(RotaryRampEntries, FieldsWrittenByEveryRampAndNothingWithoutRamping)
{
    const auto map = uniformMap(2.0f);
    for (const Ramp kind : kAllRamps) {
        RampState f;
        run(f.e, kind, map);
        EXPECT_EQ(f.e.depthLimit, -7.12f);
        const bool first = kind == Ramp::AxialForward || kind == Ramp::AxialBackward ||
                           kind == Ramp::Circumferential;
        EXPECT_EQ(f.e.rampingAngle2, first ? 0.034907f : 0.3f) << int(kind);

        RampState off;
        off.e.useRamping = false;
        run(off.e, kind, map);
        EXPECT_EQ(off.e.pathVertex.size(), 2u);
        EXPECT_EQ(off.e.depthLimit, -50.0f);
        EXPECT_EQ(off.e.rampingAngle2, 1.0f);
    }
}

TEST_F(RotaryRampEntries, IndexWithoutAPredecessorOrPastTheEndInsertsNothing)
{
    const auto map = uniformMap(2.0f);
    for (const Ramp kind : kAllRamps)
        for (const int index : {0, 2, -1}) {
            if (kind == Ramp::Axial2 && index == 0)
                continue; // reads only the first point and the index itself
            RampState f;
            EXPECT_THROW(run(f.e, kind, map, index), std::out_of_range) << int(kind) << index;
            EXPECT_EQ(f.e.pathVertex.size(), 2u);
            f.expectParallel();
        }
}

TEST_F(RotaryRampEntries, EntryOnTheAxisKeepsItsAngleCode)
{
    // No surface: the ramp rides at radius R, every point finite, the
    // points at radial height 0 taking the entry's own code.
    for (const Ramp kind : kAllRamps) {
        RampState f;
        f.e.pathVertex[0] = glm::vec4(5.0f, 0.0f, 0.0f, 0.1f);
        f.e.pathVertex[1] = f.e.pathVertex[0];
        f.e.pathFlags = {90000, 90000};
        run(f.e, kind, uniformMap(100000.0f));
        ASSERT_GT(f.e.pathVertex.size(), 2u) << int(kind);
        for (std::size_t i = 1; i + 1 < f.e.pathVertex.size(); ++i) {
            const glm::vec4& p = f.e.pathVertex[i];
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
            EXPECT_NEAR(radius(p), 10.0f, 1e-4);
            EXPECT_GE(f.e.pathFlags[i], 90000) << int(kind);
        }
    }
}
