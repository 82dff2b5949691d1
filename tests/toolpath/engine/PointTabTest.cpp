// The point tab, and the path generator's tab list.
#include "tests/support/EngineScene.h"
#include "tests/toolpath/engine/FakeTabs.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/PathSupportPoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One vertex the tab should append: the end point of a move and the kind of move that leads to it.
// The move's start is not listed, so a path cut from x = -5 to the sphere at x = -1 gives one
// entry, {-1, 0, 0} with kCut.
struct Expected
{
    glm::dvec3 p;
    int32_t kind;
};

// Runs one straight move at a time against a unit sphere at the origin. A move through it comes
// back in up to three pieces: a cut to the entry point, a rapid to the exit point, a cut to the
// end. Pieces the move does not have are left out, so a move wholly inside gives a single rapid.
TEST(PointTab, MovesThroughTheSphere)
{
    const PathSupportPoint tab(glm::dvec3(0, 0, 0), 1.0);
    const double chordY = 0.99999; // a chord of about 0.009, shorter than the exit search gap
    // Half the chord from x² + y² = 1: the square root of 1 - 0.99999² is about 0.00447, so the
    // line enters at x = -0.00447 and would leave at +0.00447.
    const double entryX = -std::sqrt(1.0 - chordY * chordY);
    struct Case
    {
        const char* name;
        glm::dvec3 from, to;
        bool hit;
        std::vector<Expected> out;
    };
    // The short chord and the tangent both count as hits though neither yields a rapid: the move
    // is split at the entry point and goes on as a cut. A move of no length still gives one
    // vertex, its kind set by whether the point lies inside.
    const std::vector<Case> cases = {
        {"misses", {-5, 3, 0}, {5, 3, 0}, false, {{{5, 3, 0}, PathVertex::kCut}}},
        {"starts inside",
         {0, 0, 0},
         {5, 0, 0},
         true,
         {{{1, 0, 0}, PathVertex::kRapid}, {{5, 0, 0}, PathVertex::kCut}}},
        {"passes through",
         {-5, 0, 0},
         {5, 0, 0},
         true,
         {{{-1, 0, 0}, PathVertex::kCut},
          {{1, 0, 0}, PathVertex::kRapid},
          {{5, 0, 0}, PathVertex::kCut}}},
        {"ends inside",
         {-5, 0, 0},
         {0, 0, 0},
         true,
         {{{-1, 0, 0}, PathVertex::kCut}, {{0, 0, 0}, PathVertex::kRapid}}},
        {"wholly inside", {-0.5, 0, 0}, {0.5, 0, 0}, true, {{{0.5, 0, 0}, PathVertex::kRapid}}},
        {"short chord",
         {-5, chordY, 0},
         {5, chordY, 0},
         true,
         {{{entryX, chordY, 0}, PathVertex::kCut}, {{5, chordY, 0}, PathVertex::kCut}}},
        {"tangent",
         {-5, 1, 0},
         {5, 1, 0},
         true,
         {{{0, 1, 0}, PathVertex::kCut}, {{5, 1, 0}, PathVertex::kCut}}},
        {"no length outside", {3, 3, 0}, {3, 3, 0}, false, {{{3, 3, 0}, PathVertex::kCut}}},
        {"no length inside", {0.2, 0, 0}, {0.2, 0, 0}, true, {{{0.2, 0, 0}, PathVertex::kRapid}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vertex at 9, 9, 9 stands for earlier output, so a call that cleared or replaced the
        // list would fail the size check.
        std::vector<PathVertex> out{PathVertex{9, 9, 9, PathVertex::kCut}};
        EXPECT_EQ(tab.isIntersect(c.from, c.to, out), c.hit);
        // Stops the test on a wrong count, since the loop below reads out[i + 1] for each expected
        // vertex.
        ASSERT_EQ(out.size(), c.out.size() + 1); // appended after what was there
        for (size_t i = 0; i < c.out.size(); ++i) {
            const PathVertex& v = out[i + 1];
            EXPECT_NEAR(v.x, c.out[i].p.x, 1e-9) << i;
            EXPECT_NEAR(v.y, c.out[i].p.y, 1e-9) << i;
            EXPECT_NEAR(v.z, c.out[i].p.z, 1e-9) << i;
            EXPECT_EQ(v.moveKind, c.out[i].kind) << i;
            EXPECT_EQ(v.spindleAngle, 0.0);
            EXPECT_EQ(v.flag, 0);
            EXPECT_EQ(v.attribute, 0);
        }
    }
}

TEST(PointTab, ShapeAndWholePathAnswers)
{
    // Halves and whole numbers are exact in float and double, so the outline points can be
    // compared with ==. They come in pairs along x, y and z, the lower one first.
    const PathSupportPoint tab(glm::dvec3(1, 2, 3), 0.5);
    EXPECT_EQ(
        tab.getOutlinePoints(),
        (std::vector<glm::vec3>{
            {0.5f, 2, 3}, {1.5f, 2, 3}, {1, 1.5f, 3}, {1, 2.5f, 3}, {1, 2, 2.5f}, {1, 2, 3.5f}}));
    EXPECT_TRUE(tab.getVertices().empty());
    EXPECT_TRUE(tab.inside({1, 2, 3.49}));
    EXPECT_FALSE(tab.inside({1, 2, 3.5})); // on the surface is outside

    std::vector<PathVertex> out{PathVertex{}};
    // Three different values, so that a write to one of them or a swap shows up below.
    int nearest = 7, entry = 8, exit = 9;
    // This path starts at the tab's centre and leaves through the sphere at x = 1.5, yet both
    // whole-path calls answer false and leave their outputs alone.
    const std::vector<PathVertex> path{PathVertex{1, 2, 3, PathVertex::kRapid},
                                       PathVertex{5, 2, 3, PathVertex::kCut}};
    EXPECT_FALSE(tab.isIntersectNew(path, out, nearest, entry, exit));
    EXPECT_FALSE(tab.isIntersectYK(path, out, nearest, entry, exit, 0));
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(nearest, 7);
    EXPECT_EQ(entry, 8);
    EXPECT_EQ(exit, 9);
}

// Counts its own destruction, to see who deletes tabs.
class CountedTab : public enginetest::FixedTab
{
public:
    explicit CountedTab(int& deleted) : FixedTab(0, 0, 0, {}), deleted(deleted) {}
    ~CountedTab() override { ++deleted; }

private:
    // A reference to the test's own counter, which must outlive the tab because the destructor
    // writes to it.
    int& deleted;
};

TEST(PointTab, GeneratorAddsPointTabsAndClearsTheResult)
{
    // Declared before the generator, which keeps a pointer to the scene, so the scene is destroyed
    // after it.
    brenwick::test::EngineScene fixture;
    PathGenerator generator(&fixture.scene);
    EXPECT_EQ(generator.scene, &fixture.scene);
    EXPECT_FALSE(generator.pathHelper);
    ASSERT_TRUE(generator.clipperHelper);
    // With no result holder yet, clear has nothing to empty and must not create one.
    generator.clear();
    EXPECT_FALSE(generator.pathHelper);

    generator.pathHelper = std::make_shared<PathHelper>();
    generator.addSupport({23, 22, 0}, 4.0f);
    ASSERT_EQ(generator.pathHelper->supports.size(), 1u);
    // The list holds tabs by their base type; the cast gives null for another kind of tab, which
    // the next check catches before the fields are read. The list still owns the tab, so this
    // pointer is dead after the clear below.
    const auto* point =
        dynamic_cast<const PathSupportPoint*>(generator.pathHelper->supports[0].get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->center, glm::dvec3(23, 22, 0));
    EXPECT_EQ(point->radius, 4.0);

    int deleted = 0;
    generator.pathHelper->supports.push_back(std::make_unique<CountedTab>(deleted));
    generator.pathHelper->vertices.push_back(PathVertex{});
    generator.pathHelper->gcodeLines.push_back("G0 X0 Y0 Z5");
    generator.pathHelper->firstClines.push_back({{0, 0}});
    // The list now holds the point tab and the counted one; the counter sees the second alone,
    // hence 1.
    generator.clear();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(generator.pathHelper->supports.empty());
    EXPECT_TRUE(generator.pathHelper->vertices.empty());
    EXPECT_TRUE(generator.pathHelper->gcodeLines.empty());
    EXPECT_EQ(generator.pathHelper->firstClines.size(), 1u); // kept for the next rest round

    // The helper's destruction deletes the tabs it still holds.
    generator.pathHelper->supports.push_back(std::make_unique<CountedTab>(deleted));
    // The generator's pointer is the sole owner here, so the reset destroys the holder at once,
    // while the counter is still alive. The count runs on from 1 to 2.
    generator.pathHelper.reset();
    EXPECT_EQ(deleted, 2);
}

// A tab added before any run made a result holder is kept: the generator
// makes the holder, and the next run's passes ride over the tab.
TEST(TabsWithoutHelper, APointTabAddedBeforeAnyRunIsKept)
{
    brenwick::test::EngineScene fixture;
    PathGenerator generator(&fixture.scene);
    // Without this the test would not show that addSupport itself makes the holder.
    ASSERT_FALSE(generator.pathHelper);
    generator.addSupport({0, 22, 0}, 4.0f);
    ASSERT_TRUE(generator.pathHelper);
    ASSERT_EQ(generator.pathHelper->supports.size(), 1u);
    const auto* point =
        dynamic_cast<const PathSupportPoint*>(generator.pathHelper->supports[0].get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->center, glm::dvec3(0, 22, 0));
    EXPECT_EQ(point->radius, 4.0);
    // A second tab must join the same holder; a fresh one for each call would leave the count at
    // 1.
    generator.addSupport({5, 22, 0}, 2.0f);
    EXPECT_EQ(generator.pathHelper->supports.size(), 2u);
}

} // namespace
