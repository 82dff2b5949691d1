// The 3D pocket keeps to the stock: with a model that runs past the stock
// or stands above it, no cutting move leaves the stock's box in the plane
// or cuts above its top, and the part of the model inside the stock is
// still roughed.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include "toolpath/heightmap/pocket/PocketStockClip.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using pockettest::PocketScene;

// The span of the feed moves of a run's previews.
struct CutSpan
{
    int feedMoves = 0;
    glm::vec3 lo{std::numeric_limits<float>::max()};
    glm::vec3 hi{std::numeric_limits<float>::lowest()};
    float highestLevel = std::numeric_limits<float>::lowest(); // level moves only
};

class RoughingInsideStock : public ::testing::Test, protected PocketScene
{
protected:
    CutSpan cutsOf(const Pocket3DGenerator::PreviewMap& map)
    {
        CutSpan span;
        for (const auto& [from, to] : feedSegments(map)) {
            ++span.feedMoves;
            for (const glm::vec3& end : {from, to}) {
                span.lo = glm::min(span.lo, end);
                span.hi = glm::max(span.hi, end);
            }
            if (std::abs(to.z - from.z) < 1e-4f)
                span.highestLevel = std::max(span.highestLevel, to.z);
        }
        return span;
    }
};

TEST_F(RoughingInsideStock, NoCutLeavesTheStockAndTheModelInsideItIsRoughed)
{
    // A 20 x 20 plate, its top at z -2, under stocks whose top is at z 2
    // (6 for the stock that holds it whole); the flat 2 mm cutter's first
    // layer would be 6 mm up.
    Mesh* model = box({0, 0, -5}, {20, 20, -2});
    struct Case
    {
        const char* name;
        glm::AABB stock;
        bool cuts;
    };
    const Case cases[] = {
        {"half the model outside in x, the first layer above the stock",
         glm::AABB(glm::vec3(10, -5, -10), glm::vec3(40, 25, 2)), true},
        {"a quarter of it inside, the corner at (12, 15)",
         glm::AABB(glm::vec3(12, 15, -10), glm::vec3(40, 40, 2)), true},
        {"the model wholly beside the stock",
         glm::AABB(glm::vec3(30, 0, -10), glm::vec3(60, 20, 2)), false},
        {"the stock holds the model whole", glm::AABB(glm::vec3(-5, -5, -10), glm::vec3(25, 25, 6)),
         true},
    };
    for (const Case& c : cases) {
        ContourParam p = flatRecord();
        p.startDepth = -6.0f;
        pocket.setStockBox(c.stock);
        pocket.setSelectedMeshes({model});
        int result = 99;
        const auto map = pocket.generateToScene(p, result, false);
        const CutSpan cut = cutsOf(map);
        if (!c.cuts) {
            EXPECT_EQ(result, Pocket3DGenerator::NoPass) << c.name;
            EXPECT_EQ(cut.feedMoves, 0) << c.name;
            continue;
        }
        EXPECT_EQ(result, Pocket3DGenerator::Done) << c.name;
        ASSERT_GT(cut.feedMoves, 0) << c.name;
        constexpr float eps = 1e-3f;
        EXPECT_GE(cut.lo.x, c.stock.min.x - eps) << c.name;
        EXPECT_GE(cut.lo.y, c.stock.min.y - eps) << c.name;
        EXPECT_LE(cut.hi.x, c.stock.max.x + eps) << c.name;
        EXPECT_LE(cut.hi.y, c.stock.max.y + eps) << c.name;
        EXPECT_LE(cut.highestLevel, c.stock.max.z + eps) << c.name;
        // The overlap is roughed out to the model's edges (a cutter's
        // radius in from them).
        const float right = std::min(c.stock.max.x, 19.0f);
        const float back = std::min(c.stock.max.y, 19.0f);
        EXPECT_NEAR(cut.hi.x, right, 0.5f) << c.name;
        EXPECT_NEAR(cut.hi.y, back, 0.5f) << c.name;
        EXPECT_NEAR(cut.lo.x, std::max(c.stock.min.x, 1.0f), 0.5f) << c.name;
        EXPECT_NEAR(cut.lo.y, std::max(c.stock.min.y, 1.0f), 0.5f) << c.name;
    }
}

TEST_F(RoughingInsideStock, RunsAreCutAtTheStockEdgeAndReenteredByARapid)
{
    const auto cut = [](double x, double y) {
        PathVertex v;
        v.x = x;
        v.y = y;
        v.z = -1.0;
        return v;
    };
    const auto rapid = [&](double x, double y) {
        PathVertex v = cut(x, y);
        v.moveKind = PathVertex::kRapid;
        return v;
    };
    struct Case
    {
        const char* name;
        std::vector<PathVertex> in;
        std::vector<PathVertex> out;
    };
    // The stock spans 0..10 in x and y.
    const Case cases[] = {
        {"inside: unchanged",
         {rapid(1, 1), cut(9, 1), cut(9, 9)},
         {rapid(1, 1), cut(9, 1), cut(9, 9)}},
        {"a first cutting vertex inside: unchanged, to the bit",
         {cut(0.1, 0.7), cut(0.3, 9.9)},
         {cut(0.1, 0.7), cut(0.3, 9.9)}},
        {"leaving: cut at the edge", {rapid(5, 5), cut(15, 5)}, {rapid(5, 5), cut(10, 5)}},
        {"out and back in: a new run at the entry",
         {rapid(5, 2), cut(15, 2), cut(15, 8), cut(5, 8)},
         {rapid(5, 2), cut(10, 2), rapid(10, 8), cut(5, 8)}},
        {"a run that starts outside opens at the edge",
         {rapid(-5, 5), cut(5, 5)},
         {rapid(0, 5), cut(5, 5)}},
        {"wholly outside: nothing", {rapid(20, 20), cut(30, 20)}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<PathVertex> got = clipPassesToStock(c.in, {0, 0}, {10, 10});
        ASSERT_EQ(got.size(), c.out.size()) << c.name;
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].x, c.out[k].x) << c.name << " " << k;
            EXPECT_EQ(got[k].y, c.out[k].y) << c.name << " " << k;
            EXPECT_EQ(got[k].z, -1.0) << c.name << " " << k;
            EXPECT_EQ(got[k].moveKind, c.out[k].moveKind) << c.name << " " << k;
        }
    }
}

} // namespace
