// The figures the tool recommender reads of a roughing item's objects and
// whether they hold a small hole no drill or thread item machines, over a
// plate with openings under a moved work frame and a fake of the STEP
// questions.

#include "tests/toolpath/heightmap/pocket/HoleScene.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include <gtest/gtest.h>

namespace {

using pockettest::FaceModel;
using pockettest::FakeHoleTable;
using pockettest::Opening;
using pockettest::PlateFaces;
using pockettest::PocketRoughScene;

// Sizes and depths must not depend on where the work frame stands, so it is moved away from the
// world origin here too.
const glm::vec3 kMetricsFrame(-2.0f, 7.0f, 1.0f);
// These two are round by their hole records: the openings are squares whose sides, 3 and 4, equal
// the recorded diameters. The slot is 6 x 5, so its size counts as 5.
const Opening kSmallRound{3, 3, 6, 6};
const Opening kLargeRound{10, 3, 14, 7};
const Opening kLargeSlot{18, 3, 24, 8};

// The plate's geometry is there for every test, but the hole records and the scripted metrics are
// not: a test calls knownHoles() for the former and installs metricTable() for the latter.
class SmallHoleMetricsFromObjects : public ::testing::Test, protected PocketRoughScene
{
protected:
    void SetUp() override
    {
        FaceModel model;
        faces = pockettest::plateWithOpenings(model, {0, 0, 1}, {30, 20, 6},
                                              {kSmallRound, kLargeRound, kLargeSlot});
        plate = stepModel(model);
        id = plate->uuid;
        moveFrame(kMetricsFrame);
    }
    // Holes 1 and 2 through, 3 blind with floor 91; the slot is known to
    // no hole record.
    void knownHoles()
    {
        // Hole 3 exists in the records alone, since the plate has no opening at this place. Its
        // wall is face 90, and its floor is added separately because walls and floor are treated
        // differently in the results.
        StepFaceSelection::TopViewCircularHoleFeature blind =
            FakeHoleTable::hole(plate, 3, 2.0, {20, 12, 22, 14}, {90}, true);
        blind.bottomFaceIds = {91};
        holes.holes = {FakeHoleTable::hole(plate, 1, 3.0, kSmallRound, faces.openingWalls[0]),
                       FakeHoleTable::hole(plate, 2, 4.0, kLargeRound, faces.openingWalls[1]),
                       blind};
        holes.bottoms = {FakeHoleTable::bottom(plate, 1, kSmallRound, 1.0),
                         FakeHoleTable::bottom(plate, 2, kLargeRound, 1.0)};
        // Without a hole record the slot's walls can be found only by its opening, so they are
        // filed under that rectangle.
        holes.walls = {{id, kLargeSlot, {{id, faces.openingWalls[2]}}}};
    }
    // Metrics: 6 for the round large hole's walls, 7 for the slot's.
    HeightMapServices metricTable()
    {
        // Starts from a copy of the table in force and replaces three entries, so the remaining
        // questions are answered as before. The lambdas capture the fixture, so the table must not
        // be used after the test object is gone.
        HeightMapServices t = HeightMapServices::get();
        t.verticalToolMetric = [this](const StepFaceSelectionMap& selection,
                                      const StepFaceSelection::StepVerticalFaceFilterOptions&) {
            StepFaceSelection::VerticalToolMetric m;
            // `none` is a member so that the reference has a lasting empty list to bind to when
            // the plate is not in the selection.
            const std::vector<int>& walls = selection.count(id) ? selection.at(id) : none;
            // The whole list must match, order included. Walls of several holes asked for
            // together, or those of a small hole, fall through to the default metric.
            if (walls == faces.openingWalls[1])
                m = {true, 6.0, 0.0};
            if (walls == faces.openingWalls[2])
                m = {true, 7.0, 0.0};
            return m;
        };
        t.autoFaces = [this](const std::vector<std::string>&,
                             StepFaceSelection::Pocket3DAutoFaceSelectionKind kind, bool) {
            // Keeps the order of the questions, which the test of the plate's figures compares.
            kindsAsked.push_back(kind);
            // Mixes faces that should stay with some that belong to small holes: 91 is the floor
            // of hole 3, and the curved face below is a wall of hole 1. Both have to be taken out
            // again by the builder.
            if (kind == StepFaceSelection::HorizontalPlanes)
                return StepFaceSelectionMap{{id, {faces.top, 91}}};
            if (kind == StepFaceSelection::CurvedFaces)
                return StepFaceSelectionMap{{id, {faces.openingWalls[0][0]}}};
            return StepFaceSelectionMap();
        };
        t.depthMetric = [this](const StepFaceSelectionMap& selection) {
            // Remembers the selection so that a test can check that the depth was asked for the
            // reduced faces, not for the raw automatic ones.
            depthAsked = selection;
            StepFaceSelection::Pocket3DProcessingDepthMetric m;
            m.hasSelection = true;
            m.valid = true;
            m.unitCount = 1;
            m.maxUnitDepth = 5.0;
            m.minZ = 1.0;
            m.maxZ = 6.0;
            return m;
        };
        return t;
    }

    FakeHoleTable holes;
    PlateFaces faces;
    Mesh* plate = nullptr;
    std::string id;
    std::vector<int> none;
    std::vector<StepFaceSelection::Pocket3DAutoFaceSelectionKind> kindsAsked;
    StepFaceSelectionMap depthAsked;
};

TEST_F(SmallHoleMetricsFromObjects, NothingForNoOrUnknownObjects)
{
    // An empty list and an id that matches no object have to give the same untouched result.
    for (const std::vector<std::string>& ids :
         {std::vector<std::string>{}, std::vector<std::string>{"missing"}}) {
        const PocketRoughToolRecommendationBuildResult r =
            PocketRoughBuilder::buildToolRecommendationMetrics(ids);
        EXPECT_FALSE(r.analyzed);
        // Consistency starts out true, so without `analyzed` it says nothing about the objects.
        EXPECT_TRUE(r.holeSetsConsistent);
        EXPECT_FALSE(r.hasLargeHoles || r.largeHoleSizeValid || r.largeHoleDepthValid);
        EXPECT_FALSE(r.hasSmallHoles || r.smallHoleSizeValid || r.smallHoleDepthValid);
        // Sizes and depths that are not negative can add up to 0.0 only if each of them is 0.0.
        EXPECT_EQ(r.minimumLargeHoleSize + r.largeHoleMachiningDepth + r.minimumSmallHoleSize +
                      r.smallHoleMachiningDepth,
                  0.0);
        EXPECT_FALSE(r.smallHoleRequirement.analyzed);
        EXPECT_TRUE(r.roughFaceSelection.empty());
        EXPECT_FALSE(PocketRoughBuilder::hasUnselectedSmallHoleFromObjects(ids));
        EXPECT_FALSE(PocketRoughBuilder::build(ids, true).analyzed);
    }
}

TEST_F(SmallHoleMetricsFromObjects, ObjectsWithoutHoles)
{
    // The plate with its 3 mm opening is still in the scene. The result for the block must come
    // from the ids passed in, not from everything present.
    Mesh* block = stepBoxes({{{40, 0, 0}, {50, 10, 5}}});
    const PocketRoughToolRecommendationBuildResult r =
        PocketRoughBuilder::buildToolRecommendationMetrics({block->uuid});
    EXPECT_TRUE(r.analyzed);
    EXPECT_FALSE(r.hasLargeHoles);
    // Having no large hole is a valid answer here, unlike above where nothing was analysed.
    // Readers must look at hasLargeHoles before they use the size or depth.
    EXPECT_TRUE(r.largeHoleSizeValid);
    EXPECT_TRUE(r.largeHoleDepthValid);
    EXPECT_FALSE(r.hasSmallHoles);
    EXPECT_TRUE(r.smallHoleSizeValid);
    EXPECT_TRUE(r.smallHoleDepthValid);
    EXPECT_TRUE(r.smallHoleRequirement.fitMetric.reason.empty());
    EXPECT_FALSE(PocketRoughBuilder::hasUnselectedSmallHoleFromObjects({block->uuid}));
}

TEST_F(SmallHoleMetricsFromObjects, FiguresOfThePlate)
{
    knownHoles();
    // Stays installed to the end of the test, so build() further down works with the same figures.
    const ScopedHeightMapServices metrics(metricTable());
    // The id is passed twice on purpose: the questions asked and the face lists below must still
    // show the plate once.
    const PocketRoughToolRecommendationBuildResult r =
        PocketRoughBuilder::buildToolRecommendationMetrics({id, id});
    EXPECT_TRUE(r.analyzed);
    EXPECT_TRUE(r.holeSetsConsistent);

    // The round hole (4.0, its walls 6 deep) and the slot (5 wide, walls
    // found along its opening, 7 deep).
    EXPECT_TRUE(r.hasLargeHoles);
    EXPECT_TRUE(r.largeHoleSizeValid);
    EXPECT_NEAR(r.minimumLargeHoleSize, 4.0, 1e-3);
    EXPECT_TRUE(r.largeHoleDepthValid);
    // Size and depth may come from different holes: the smallest size is the round hole's 4.0, the
    // greatest depth is max(6.0, 7.0), the slot's.
    EXPECT_DOUBLE_EQ(r.largeHoleMachiningDepth, 7.0);

    // Holes 1 (3.0) and 3 (2.0), both 5 deep.
    EXPECT_TRUE(r.hasSmallHoles);
    EXPECT_TRUE(r.smallHoleSizeValid);
    EXPECT_DOUBLE_EQ(r.minimumSmallHoleSize, 2.0);
    // The recommended diameter stays a thousandth below the smallest hole: 2.0 - 0.001.
    EXPECT_DOUBLE_EQ(r.smallHoleRequirement.fitMetric.recommendedDiameter, 1.999);
    EXPECT_TRUE(r.smallHoleDepthValid);
    EXPECT_DOUBLE_EQ(r.smallHoleMachiningDepth, 5.0);

    // The automatic faces less the small holes' floors and walls.
    EXPECT_EQ(kindsAsked, (std::vector<StepFaceSelection::Pocket3DAutoFaceSelectionKind>{
                              StepFaceSelection::HorizontalPlanes, StepFaceSelection::CurvedFaces,
                              StepFaceSelection::SlopedPlanes}));
    // The automatic faces were the top, 91 and one wall of hole 1. Taking out the floor and the
    // wall leaves the top.
    EXPECT_EQ(r.roughFaceSelection, (StepFaceSelectionMap{{id, {faces.top}}}));
    EXPECT_EQ(depthAsked, r.roughFaceSelection);
    EXPECT_TRUE(r.processingDepthMetric.processingFacesFound);
    EXPECT_TRUE(r.processingDepthMetric.depthRangeFound);
    EXPECT_DOUBLE_EQ(r.processingDepthMetric.maxDepth, 5.0);
    EXPECT_DOUBLE_EQ(r.processingDepthMetric.minZ, 1.0);
    EXPECT_DOUBLE_EQ(r.processingDepthMetric.maxZ, 6.0);
    // The walls of hole 1 come first, then wall 90 of hole 3; the lists are compared in order.
    // Floor 91 is missing here although it was removed from the rough faces.
    std::vector<int> own = faces.openingWalls[0];
    own.push_back(90);
    EXPECT_EQ(r.roughExcludedOwnFaceSelection, (StepFaceSelectionMap{{id, own}}));

    const PocketRoughBuildResult built = PocketRoughBuilder::build({id}, true);
    EXPECT_TRUE(built.analyzed);
    EXPECT_EQ(built.roughExcludedOwnFaceSelection, r.roughExcludedOwnFaceSelection);
    EXPECT_DOUBLE_EQ(built.smallHoleRequirement.minimumHoleSize, 2.0);
    // With the second argument false the small-hole requirement is left unanalysed.
    EXPECT_FALSE(PocketRoughBuilder::build({id}, false).smallHoleRequirement.analyzed);
}

TEST_F(SmallHoleMetricsFromObjects, UnselectedSmallHoles)
{
    // Describes an enclosed floor whose narrowest span is `width`; the other values stay the same,
    // so the width alone decides the outcome.
    auto floorOf = [this](double width) {
        StepFaceSelection::EnclosedHorizontalPlaneFeature e;
        e.meshUuid = id;
        e.seedFaceId = 50;
        e.faceIds = {50};
        e.minSpan = width;
        e.depth = 1.0;
        return e;
    };
    // A 3.1 floor answers before any analysis; 3.195 and 0.09 do not.
    holes.floors = {floorOf(3.1)};
    EXPECT_TRUE(PocketRoughBuilder::hasUnselectedSmallHoleFromObjects({id}));
    EXPECT_EQ(holes.holeCalls, 0);
    // These widths lie just outside the accepted range at its two ends. The answer is still true,
    // but now it is found through the hole analysis, as the call count shows.
    for (double width : {3.195, 0.09}) {
        holes.floors = {floorOf(width)};
        EXPECT_TRUE(PocketRoughBuilder::hasUnselectedSmallHoleFromObjects({id}))
            << width << ": the 3.0 opening is small";
        EXPECT_GT(holes.holeCalls, 0) << width;
    }

    // The direct hole question is told which holes the items take.
    knownHoles();
    holes.floors.clear();
    // One wall face of hole 2 in a thread item excludes that hole as a whole, so the question is
    // expected to carry {id, 2}.
    holes.items.threadItems = {{{id, {faces.openingWalls[1][0]}}}};
    holes.selectableSmall = true;
    // The loop above raised the count. Starting again from 0 shows that a yes to the direct
    // question ends the search before the hole analysis.
    holes.holeCalls = 0;
    EXPECT_TRUE(PocketRoughBuilder::hasUnselectedSmallHoleFromObjects({id}));
    EXPECT_EQ(holes.holeCalls, 0);
    EXPECT_EQ(holes.excludedAsked, (std::vector<StepFaceSelection::LogicalClosedHoleId>{{id, 2}}));

    // The fake would still answer yes, so the false result is due to the hidden plate alone.
    plate->show(false);
    EXPECT_FALSE(PocketRoughBuilder::hasUnselectedSmallHoleFromObjects({id}));
}

} // namespace
