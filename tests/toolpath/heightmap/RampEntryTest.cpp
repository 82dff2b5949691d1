// Ramp entries in front of a pass, case by case, on passes along +X.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using fbvh::FBVH;

namespace {

struct RampArgs
{
    bool full = false;
    float distance = 5.0f;
    float angle = std::asin(0.25f); // layer entry: Lr = d / 0.25
    float angle2 = std::asin(0.5f); // full-height entry: Lr = (d + z) / 0.5
    float rampZ = 1.0f;
    float step = 1.0f;
    float level = 0.0f;
};

std::vector<glm::vec4> rampOf(const std::vector<glm::vec4>& pass, const RampArgs& a)
{
    const FBVH engine;
    return engine.addRampEntry(pass, a.full, a.distance, a.angle, a.angle2, a.rampZ, a.step,
                               a.level);
}

void expectPoint(const glm::vec4& got, const glm::vec4& want, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
    EXPECT_EQ(got.w, want.w);
}

void expectEntry(const std::vector<glm::vec4>& got, const std::vector<glm::vec4>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        expectPoint(got[i], want[i], ("point " + std::to_string(i)).c_str());
}

bool allFinite(const std::vector<glm::vec4>& points)
{
    for (const glm::vec4& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
            !std::isfinite(p.w))
            return false;
    return true;
}

// A pass from x 0 down to z -1 at x 10; its last point ends the pass.
const std::vector<glm::vec4> kSloped = {{0, 0, 0, 0}, {10, 0, -1, 1}};

} // namespace

TEST(EntryRampBuilder, PassesOfFewerThanTwoPointsGetNoEntry)
{
    EXPECT_TRUE(rampOf({}, {}).empty());
    EXPECT_TRUE(rampOf({{1, 2, 3, 0}}, {}).empty());
}

TEST(EntryRampBuilder, RampThatFitsDescendsOnceAndWalksBackAtCutLevel)
{
    // Full height: T = rampingZ + level + d = 2, Lr = 2 / 0.5 = 4; the point
    // at x 4 lies at z -0.4 on the pass, below the floor 0, so it takes 0.
    RampArgs full;
    full.full = true;
    expectEntry(rampOf(kSloped, full), {{0, 0, 2, 0}, {4, 0, 0, 1}, {0, 0, 0, 0}});
    // Layer entry: T = F + d = 1, Lr = 1 / 0.25 = 4.
    expectEntry(rampOf(kSloped, {}), {{0, 0, 1, 0}, {4, 0, 0, 1}, {0, 0, 0, 0}});
}

TEST(EntryRampBuilder, LongRampWithOneLegEndsAtTheFirstPointWithoutReturnWalk)
{
    // Lr = 1 / (1 / 6) = 6 = 1.5 D: one leg back over the first D.
    RampArgs a;
    a.distance = 4.0f;
    a.angle = std::asin(1.0f / 6.0f);
    const std::vector<glm::vec4> pass = {{0, 0, 0, 0}, {20, 0, 0, 1}};
    const float atD = 1.0f - 4.0f / 6.0f; // the line height at travel D
    expectEntry(rampOf(pass, a), {{0, 0, 1, 0}, {4, 0, atD, 1}, {2, 0, 0, 0}, {0, 0, 0, 0}});
}

TEST(EntryRampBuilder, FirstPointAboveTheLevelRaisesTheFloor)
{
    const std::vector<glm::vec4> pass = {{0, 0, 3, 0}, {10, 0, 3, 1}};
    const auto entry = rampOf(pass, {});
    ASSERT_GE(entry.size(), 2u);
    EXPECT_FLOAT_EQ(entry.front().z, 3.0f + 2.0f);
    EXPECT_FLOAT_EQ(entry.back().z, 3.0f + 1.0f);
    EXPECT_EQ(entry.back().x, 0.0f);
}

TEST(EntryRampBuilder, NegativeStepActsAsItsMagnitude)
{
    for (bool full : {false, true}) {
        RampArgs up;
        up.full = full;
        RampArgs down = up;
        down.step = -1.0f;
        EXPECT_EQ(rampOf(kSloped, up), rampOf(kSloped, down)) << "full " << full;
    }
}

TEST(EntryRampBuilder, ZeroRampDistancePlungesAtTheFirstPoint)
{
    RampArgs a;
    a.distance = 0.0f;
    // Two leading points on one spot: the travel target lies on a step of
    // no length and takes its end point instead of dividing by zero.
    const std::vector<std::vector<glm::vec4>> passes = {
        kSloped, {{0, 0, 0, 0}, {0, 0, 0, 0}, {10, 0, -1, 1}}};
    for (const auto& pass : passes) {
        const auto entry = rampOf(pass, a);
        ASSERT_GE(entry.size(), 2u);
        EXPECT_FLOAT_EQ(entry.front().z, 1.0f);
        EXPECT_FLOAT_EQ(entry.back().z, 0.0f);
        for (const glm::vec4& p : entry) {
            EXPECT_EQ(p.x, 0.0f);
            EXPECT_EQ(p.y, 0.0f);
        }
    }
}

TEST(EntryRampBuilder, ZeroAngleStaysAtStartHeightAlongDAndReturnsAtCutLevel)
{
    RampArgs a;
    a.angle = 0.0f;
    // A long pass: along D at the start height, back at cut level.
    expectEntry(rampOf({{0, 0, 0, 0}, {20, 0, 0, 1}}, a),
                {{0, 0, 1, 0}, {5, 0, 1, 1}, {5, 0, 0, 0}, {0, 0, 0, 0}});
    // A pass shorter than D: zig-zag over it at the start height until D of
    // travel, then back at cut level to its first point.
    const auto entry = rampOf({{0, 0, 0, 0}, {2, 0, 0, 1}}, a);
    ASSERT_GE(entry.size(), 4u);
    std::size_t atTop = 0;
    while (atTop < entry.size() && entry[atTop].z == 1.0f)
        ++atTop;
    EXPECT_GE(atTop, 4u); // 5 mm of travel over a 2 mm pass
    for (std::size_t i = atTop; i < entry.size(); ++i)
        EXPECT_EQ(entry[i].z, 0.0f) << i;
    EXPECT_EQ(entry.back().x, 0.0f);
}

TEST(EntryRampBuilder, RampRidesOverPassHeightsAboveTheLine)
{
    // Lr = 1 / 0.125 = 8 with D 9: the line stands at 1 - t / 8; a bump of
    // 0.9 at x 3 rises above the line there (0.625).
    RampArgs a;
    a.distance = 9.0f;
    a.angle = std::asin(0.125f);
    const std::vector<glm::vec4> pass = {
        {0, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0.9f, 0}, {4, 0, 0, 0}, {10, 0, 0, 1}};
    expectEntry(rampOf(pass, a), {{0, 0, 1, 0},
                                  {2, 0, 0.75f, 0},
                                  {3, 0, 0.9f, 0},
                                  {4, 0, 0.5f, 0},
                                  {8, 0, 0, 1},
                                  {4, 0, 0, 0},
                                  {3, 0, 0.9f, 0},
                                  {2, 0, 0, 0},
                                  {0, 0, 0, 0}});
}

TEST(EntryRampBuilder, TinyAndDuplicatePointPassesGiveFinitePoints)
{
    const std::vector<std::vector<glm::vec4>> passes = {
        {{0, 0, 0, 0}, {1e-7f, 0, 0, 0}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}},
        {{5, 5, 0, 0}, {5, 5, 0, 0}},
    };
    for (bool full : {false, true})
        for (float distance : {1.0f, 10.0f}) // under and over the ramp length
            for (const auto& pass : passes) {
                RampArgs a;
                a.full = full;
                a.distance = distance;
                const auto entry = rampOf(pass, a);
                SCOPED_TRACE(testing::Message() << "full " << full << ", D " << distance << ", "
                                                << pass.size() << " points");
                ASSERT_FALSE(entry.empty());
                EXPECT_TRUE(allFinite(entry));
                EXPECT_LE(entry.size(), 40010u); // never the unbounded zig-zag
                EXPECT_NEAR(entry.front().x, pass[0].x, 1e-6f);
                EXPECT_NEAR(entry.back().x, pass[0].x, 1e-6f);
            }
    // The 1e-7 mm pass would need millions of legs: it gets the plunge of
    // a ramp distance of 0 instead, start height then cut level.
    for (bool full : {false, true}) {
        RampArgs a;
        a.full = full;
        const float top = full ? 2.0f : 1.0f;
        EXPECT_EQ(rampOf(passes[0], a), (std::vector<glm::vec4>{{0, 0, top, 0}, {0, 0, 0, 0}}))
            << "full " << full;
    }
}

TEST(EntryRampBuilder, LegsOverAShortPassStayOnItAndEndAtItsStart)
{
    // Layer entry over a 2 mm pass with D 3 and Lr 4 (case of a short pass
    // under a long ramp) and with D 10 (a short pass under a short ramp):
    // every point lies on the pass's route and the entry ends at its start.
    const std::vector<glm::vec4> pass = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 1}};
    for (float distance : {3.0f, 10.0f}) {
        RampArgs a;
        a.distance = distance;
        const auto entry = rampOf(pass, a);
        ASSERT_FALSE(entry.empty()) << distance;
        for (const glm::vec4& p : entry) {
            EXPECT_GE(p.x, -1e-5f) << distance;
            EXPECT_LE(p.x, 2.0f + 1e-5f) << distance;
            EXPECT_GE(p.z, -1e-5f) << distance; // never below the floor
            EXPECT_LE(p.z, 1.0f + 1e-5f) << distance;
        }
        EXPECT_FLOAT_EQ(entry.front().z, 1.0f);
        EXPECT_EQ(entry.back().x, 0.0f);
    }
}

TEST(EntryRampBuilder, ZigZagsAndWalksBackNeverGoBelowAShortPass)
{
    // A pass with a hump in its middle, shorter than the ramp (Lr 4): the
    // legs walk back and forth over it, and every point they leave, also
    // on the way back at cut level, must stay on or above the pass there.
    const std::vector<glm::vec4> pass = {{0, 0, 0, 0}, {1, 0, 0.5f, 0}, {2, 0, 0, 0}};
    const auto passHeight = [&](float x) {
        const std::size_t i = x < 1.0f ? 0 : 1;
        const float t = std::clamp(x - float(i), 0.0f, 1.0f);
        return pass[i].z + t * (pass[i + 1].z - pass[i].z);
    };
    for (float distance : {3.0f, 10.0f}) { // D under, then over the ramp
        for (bool full : {false, true}) {
            RampArgs a;
            a.distance = distance;
            a.full = full;
            const auto entry = rampOf(pass, a);
            SCOPED_TRACE(testing::Message() << "D " << distance << ", full " << full);
            ASSERT_GE(entry.size(), 4u);
            for (const glm::vec4& p : entry)
                EXPECT_GE(p.z, passHeight(p.x) - 1e-5f) << "at x " << p.x;
            EXPECT_EQ(entry.back().x, 0.0f);
        }
    }
}
