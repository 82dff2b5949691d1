// What a small-hole cutter must fit: the fit diameter of the small holes,
// their machining depth, and the key of the inputs the answer depends on.

#include "tests/toolpath/heightmap/pocket/PocketRoughScene.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"
#include "toolpath/heightmap/pocket/PocketRoughMetrics.h"

#include "cad/step/selection/StepFaceChooseState.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using pockettest::PocketRoughScene;

// Builds hole features by hand, wraps them in snapshots and checks the fit diameter, the machining
// depth and the input key derived from them. The metric tests need only a snapshot and, for wall
// heights, a replaced service table. The key tests work on a small scene: they take one key,
// change a single input, expect another key, undo the change and expect the first key again. The
// service table and the global similarity settings are shared state, so the table is installed
// through a scoped object and the settings are reset after each key test.
PocketRoughHoleFeature circular(double diameter, double depth = 2.0)
{
    PocketRoughHoleFeature hole;
    hole.featureKind = 0;
    hole.circleDiameter = diameter;
    hole.classSize = diameter;
    hole.depth = depth;
    hole.sizeClass = 2;
    return hole;
}

PocketRoughHoleFeature special(double width)
{
    // Starting from circular(0.0) keeps the depth of 2.0 and the size class, while a circle
    // diameter of 0 leaves the contour width as the only usable size.
    PocketRoughHoleFeature hole = circular(0.0);
    hole.featureKind = 1;
    hole.contourWidth = width;
    hole.classSize = width;
    return hole;
}

PocketRoughHoleAnalysisSnapshot withSmallHoles(std::vector<PocketRoughHoleFeature> holes)
{
    // Only the small holes are filled in; the completeness and consistency flags keep their
    // defaults until a test changes them.
    PocketRoughHoleAnalysisSnapshot snapshot;
    snapshot.holeFeatureSets.smallHoles = std::move(holes);
    return snapshot;
}

TEST(SmallHoleMetrics, FitDiameterOfTheSmallestHole)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* what;
        std::vector<PocketRoughHoleFeature> holes;
        bool valid;
        // The recommended diameter is the fit less 0.001, so 1.5 gives 1.499. For 0.0005 that is
        // -0.0005, which is not positive: the metric is invalid but still reports both figures.
        double fit, recommended;
        // The reasons tell apart a set without holes from a set whose sizes are all unusable,
        // though both report 0.
        const char* reason;
    } cases[] = {
        {"2.0 and 1.5", {circular(2.0), circular(1.5)}, true, 1.5, 1.499, ""},
        {"a special opening's width", {circular(2.0), special(1.2)}, true, 1.2, 1.199, ""},
        {"0.0005",
         {circular(0.0005)},
         false,
         0.0005,
         0.0005 - 0.001,
         "NoPositiveRecommendedDiameter"},
        {"sizes 0 or not finite",
         {circular(0.0), circular(nan), special(-1.0)},
         false,
         0.0,
         0.0,
         "InvalidMinimumFitDiameter"},
        {"no small hole", {}, false, 0.0, 0.0, "NoSmallHoleFeature"},
    };
    for (const auto& c : cases) {
        const PocketRoughSmallHoleFitMetric m =
            PocketRoughBuilder::buildSmallHoleFitMetric(withSmallHoles(c.holes), SmallestHoleSize);
        EXPECT_EQ(m.valid, c.valid) << c.what;
        EXPECT_DOUBLE_EQ(m.minimumFitDiameter, c.fit) << c.what;
        EXPECT_DOUBLE_EQ(m.recommendedDiameter, c.recommended) << c.what;
        EXPECT_EQ(m.reason, c.reason) << c.what;
        EXPECT_EQ(m.mode, SmallestHoleSize) << c.what;
    }
    // The hole of 2.0 would give a valid fit in the other mode, so only the mode can cause the
    // failure. The mode asked for is still returned.
    const PocketRoughSmallHoleFitMetric other = PocketRoughBuilder::buildSmallHoleFitMetric(
        withSmallHoles({circular(2.0)}), static_cast<PocketRoughSmallHoleFitMetricMode>(1));
    EXPECT_FALSE(other.valid);
    EXPECT_EQ(other.mode, 1);
    EXPECT_EQ(other.reason, "NotImplemented");
}

TEST(SmallHoleMetrics, RequirementTakesTheDeeperOfDepthAndWalls)
{
    // The wall metric answers 6 for faces of "walls", nothing otherwise.
    HeightMapServices table;
    // Filled by the lambda through a reference, so it is declared before the scoped table and
    // outlives it.
    StepFaceSelectionMap asked;
    table.verticalToolMetric = [&asked](const StepFaceSelectionMap& faces,
                                        const StepFaceSelection::StepVerticalFaceFilterOptions&) {
        asked = faces;
        StepFaceSelection::VerticalToolMetric m;
        m.found = faces.count("walls") != 0;
        m.maxHeight = m.found ? 6.0 : 0.0;
        return m;
    };
    const ScopedHeightMapServices scoped(table);

    PocketRoughHoleFeature walled = circular(2.0, 4.0);
    // Normalising removes the -1, the second 3 and the blank key, which leaves 2 and 3 under
    // "walls".
    walled.ownFaceSelection = {{"walls", {3, -1, 3, 2}}, {"", {5}}};
    PocketRoughHoleAnalysisSnapshot snapshot = withSmallHoles({walled, circular(1.5, 5.0)});
    PocketRoughSmallHoleToolRequirement r =
        PocketRoughMetrics::smallHoleRequirementFromSnapshot(snapshot);
    EXPECT_EQ(asked, (StepFaceSelectionMap{{"walls", {2, 3}}})) << "normalised before asking";
    EXPECT_TRUE(r.analyzed);
    EXPECT_TRUE(r.hasSmallHoles);
    // The first hole is 4 deep with walls of 6, the second is 5 deep without walls, so the
    // greatest figure is 6.
    EXPECT_DOUBLE_EQ(r.machiningDepth, 6.0);
    EXPECT_TRUE(r.machiningDepthValid);
    EXPECT_DOUBLE_EQ(r.minimumHoleSize, 1.5);

    // A hole without a depth or walls spoils the validity, not the figure.
    snapshot.holeFeatureSets.smallHoles.push_back(
        circular(1.0, std::numeric_limits<double>::infinity()));
    // Both flags must come back unchanged in the requirement. The added hole still counts for the
    // size and lowers the minimum from 1.5 to 1.0, although its infinite depth is ignored.
    snapshot.smallHoleFacesComplete = false;
    snapshot.holeFeatureSets.setsConsistent = false;
    r = PocketRoughMetrics::smallHoleRequirementFromSnapshot(snapshot);
    EXPECT_DOUBLE_EQ(r.machiningDepth, 6.0);
    EXPECT_FALSE(r.machiningDepthValid);
    EXPECT_FALSE(r.smallHoleFacesComplete);
    EXPECT_FALSE(r.holeSetsConsistent);
    EXPECT_DOUBLE_EQ(r.minimumHoleSize, 1.0);

    // No small holes: a valid depth of nothing and a fit metric untouched.
    r = PocketRoughMetrics::smallHoleRequirementFromSnapshot(PocketRoughHoleAnalysisSnapshot());
    // An empty snapshot still counts as analysed, so "no small holes" can be told from "not looked
    // at yet".
    EXPECT_TRUE(r.analyzed);
    EXPECT_FALSE(r.hasSmallHoles);
    EXPECT_TRUE(r.machiningDepthValid);
    // Asking for the fit metric directly would give "NoSmallHoleFeature"; an empty reason shows
    // that it was not computed here.
    EXPECT_TRUE(r.fitMetric.reason.empty());
    EXPECT_EQ(r.machiningDepth, 0.0);
}

class SmallHoleMetricsInputKey : public ::testing::Test, protected PocketRoughScene
{
protected:
    void SetUp() override
    {
        part = stepBoxes({{{0, 0, 0}, {4, 4, 6}}});
        other = box({10, 0, 0}, {12, 2, 3});
        child = heightmaptest::boxMesh({10, 0, 3}, {11, 1, 4});
        // key() names only part and other, so the child can affect the key only through its
        // parent.
        other->add(child);
        moveFrame({1, 2, 3});
        table = faces.table();
        // The lambda reads items at the time of each call, so a test can edit the lists without
        // installing a new table.
        table.schemeHoleItems = [this] { return items; };
        scoped = std::make_unique<ScopedHeightMapServices>(table);
    }
    // These settings are global to the process; without the reset, a change left behind would
    // reach later tests.
    void TearDown() override { g_step_face_similarity_config() = StepFaceSimilarityConfig(); }
    std::string key() const
    {
        return PocketRoughBuilder::smallHoleRequirementInputKey({part->uuid, other->uuid});
    }

    Mesh* part = nullptr;
    Mesh* other = nullptr;
    Mesh* child = nullptr;
    SchemeHoleItemSelections items;
    HeightMapServices table;
    // Declared last so that it is destroyed first, while the items its table refers to still
    // exist.
    std::unique_ptr<ScopedHeightMapServices> scoped;
};

TEST_F(SmallHoleMetricsInputKey, NoKeyWithoutEveryObjectOrAFrame)
{
    EXPECT_TRUE(PocketRoughBuilder::smallHoleRequirementInputKey({}).empty());
    // One unknown id voids the whole key, even though the other object is present.
    EXPECT_TRUE(PocketRoughBuilder::smallHoleRequirementInputKey({part->uuid, "missing"}).empty());
    const std::string k = key();
    EXPECT_EQ(k.size(), 64u);
    EXPECT_EQ(k.find_first_not_of("0123456789abcdef"), std::string::npos);
    // No frame has this id, so the key is empty although both objects are still there.
    scene.currentCoordinateId = "none";
    EXPECT_TRUE(key().empty());
}

TEST_F(SmallHoleMetricsInputKey, SameInputsSameKeyAnyOrder)
{
    const std::string k = key();
    EXPECT_EQ(k, key());
    // The ids act as a set: neither their order nor repeats matter, while leaving one object out
    // does change the key.
    EXPECT_EQ(k, PocketRoughBuilder::smallHoleRequirementInputKey(
                     {other->uuid, part->uuid, other->uuid, part->uuid}));
    EXPECT_NE(k, PocketRoughBuilder::smallHoleRequirementInputKey({part->uuid}));
}

TEST_F(SmallHoleMetricsInputKey, EveryInputChangesTheKey)
{
    const struct
    {
        const char* what;
        // Each undo must restore its input exactly, because all cases share one starting key. The
        // steps of 0.5 and 0.25 are exact in binary, so adding and subtracting them leaves no
        // rounding behind. The settings are put back to literal values, which therefore have to
        // equal the defaults.
        std::function<void()> change, undo;
    } cases[] = {
        {"hiding a root object", [&] { other->show(false); }, [&] { other->show(true); }},
        {"moving a child node",
         [&] {
             child->move({0.5f, 0, 0});
         },
         [&] {
             child->move({-0.5f, 0, 0});
         }},
        {"moving the frame",
         [&] {
             moveFrame({1, 2, 4});
         },
         [&] {
             moveFrame({1, 2, 3});
         }},
        {"the hole-depth tolerance",
         [] { g_step_face_similarity_config().holeDepthTolerance = 11.0; },
         [] { g_step_face_similarity_config().holeDepthTolerance = 10.0; }},
        {"the top-shading switch", [] { g_step_face_similarity_config().useTopShading = false; },
         [] { g_step_face_similarity_config().useTopShading = true; }},
        {"a vertex", [&] { part->geometry->position.data[0].z += 0.25f; },
         [&] { part->geometry->position.data[0].z -= 0.25f; }},
        {"a face record", [&] { part->stepFaceCache->stepFaceRecords[2].closedHoleId = 4; },
         [&] { part->stepFaceCache->stepFaceRecords[2].closedHoleId = -1; }},
        {"a neighbour list", [&] { part->stepFaceCache->stepFaceNeighbours[0].push_back(6); },
         [&] { part->stepFaceCache->stepFaceNeighbours[0].pop_back(); }},
        {"a drill item's faces",
         [&] {
             items.drillItems.push_back({{part->uuid, {3}}});
         },
         [&] { items.drillItems.clear(); }},
        {"a thread item", [&] { items.threadItems.emplace_back(); },
         [&] { items.threadItems.clear(); }},
    };
    // Taken once before the loop; the check after each undo keeps one case from distorting the
    // next.
    const std::string k = key();
    for (const auto& c : cases) {
        c.change();
        EXPECT_NE(key(), k) << c.what;
        c.undo();
        EXPECT_EQ(key(), k) << c.what << " undone";
    }
}

} // namespace
