// The hole analysis of a plate under a moved work frame (through holes of
// 3.0 and 4.0 seen as openings, blind holes known only to the STEP fake,
// one of them taken by a drill item), and the through-hole outlines made
// from it, kept between calls while the plate is unchanged.

#include "tests/toolpath/heightmap/pocket/HoleScene.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"
#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysis.h"
#include "toolpath/heightmap/pocket/PocketRoughPreparedAnalyses.h"

#include <gtest/gtest.h>

namespace {

using PocketRoughHoleAnalysis::buildPocketRoughHoleAnalysisSnapshot;
using pockettest::FaceModel;
using pockettest::FakeHoleTable;
using pockettest::Opening;
using pockettest::PlateFaces;
using pockettest::PocketRoughScene;

// Runs the pocket roughing's hole analysis over one plate whose five holes come from a fake table,
// then checks how the holes are sorted, which faces they give up and which outlines are made. The
// fixture builds the plate, moves the work frame and fills the table before each test, so a test
// may change the table or the plate first and analyse afterwards. Later tests follow the outlines
// through a store shared by the whole process: an analysis is put in, found again by its roots,
// and replaced once the plate changes. The fake's call counters show whether an answer was
// computed or reused.
const glm::vec3 kSnapshotFrame(5.0f, -3.0f, 2.0f);
const Opening kSmallThrough{3, 3, 6, 6};
const Opening kLargeThrough{10, 3, 14, 7};

class HoleSnapshot : public ::testing::Test, protected PocketRoughScene
{
protected:
    void SetUp() override
    {
        // The store outlives a single test, so it is emptied here as well as in TearDown; an entry
        // left over would upset the size and call counts checked below.
        PocketRoughBuilder::clearPreparedThroughContourAnalyses();
        FaceModel model;
        faces = pockettest::plateWithOpenings(model, {0, 0, 1}, {30, 20, 6},
                                              {kSmallThrough, kLargeThrough});
        plate = stepModel(model);
        id = plate->uuid;
        moveFrame(kSnapshotFrame);

        // All three blind holes get the same rectangle whatever their diameter, and the plate
        // model has no opening there, so they exist only as table entries.
        auto blind = [this](int32_t hole, double diameter, std::vector<int32_t> walls,
                            std::vector<int32_t> floor) {
            StepFaceSelection::TopViewCircularHoleFeature h = FakeHoleTable::hole(
                plate, hole, diameter, {20, 10, 22, 12}, std::move(walls), true);
            h.bottomFaceIds = std::move(floor);
            return h;
        };
        // The odd ids are deliberate inputs: hole 3 lists its floors out of order, hole 4 has only
        // the non-positive floor ids 0 and -3, and hole 5 shares wall 90 with hole 3.
        holes.holes = {
            FakeHoleTable::hole(plate, 1, 3.0, kSmallThrough, faces.openingWalls[0]),
            FakeHoleTable::hole(plate, 2, 4.0, kLargeThrough, faces.openingWalls[1]),
            blind(3, 2.0, {90}, {92, 91}),
            blind(4, 1.0, {94}, {0, -3}),
            blind(5, 5.0, {95, 90}, {96}),
        };
        holes.bottoms = {FakeHoleTable::bottom(plate, 1, kSmallThrough, 1.0),
                         FakeHoleTable::bottom(plate, 2, kLargeThrough, 1.0)};
        // Face 95 is a wall of hole 5 alone, so the item claims that hole and not hole 3, although
        // the two share wall 90.
        holes.items.drillItems = {{{id, {95}}}};
    }
    void TearDown() override { PocketRoughBuilder::clearPreparedThroughContourAnalyses(); }

    std::size_t frameChildren() { return scene.getCoordinateById(coordinateId)->children.size(); }
    // The corner of an outline mesh's first point in the frame.
    glm::vec2 cornerOf(Mesh* outline)
    {
        const glm::mat4 toFrame = glm::inverse(scene.getCoordinateById(coordinateId)->worldMatrix);
        // The minimum is taken on each axis over all points, giving the lower corner of the
        // outline's bounds. An outline without points would return 1e9 and fail the comparisons.
        glm::vec2 min(1e9f);
        for (const glm::vec3& p : outline->geometry->position.data)
            min = glm::min(min, glm::vec2(toFrame * outline->worldMatrix * glm::vec4(p, 1.0f)));
        return min;
    }

    FakeHoleTable holes;
    PlateFaces faces;
    Mesh* plate = nullptr;
    std::string id;
};

// Keeps the order of the holes, so comparing the keys checks their order as well as their
// membership.
std::vector<std::string> holeKeys(const std::vector<PocketRoughHoleFeature>& holes)
{
    std::vector<std::string> keys;
    for (const PocketRoughHoleFeature& h : holes)
        keys.push_back(h.key);
    return keys;
}

TEST_F(HoleSnapshot, EmptyInputGivesTheDefaults)
{
    // With no objects the completeness and consistency flags are true because nothing is lacking;
    // a caller can't read them as proof that holes were found.
    const PocketRoughHoleAnalysisSnapshot s = buildPocketRoughHoleAnalysisSnapshot({}, false);
    EXPECT_TRUE(s.throughContourFeatures.empty());
    EXPECT_TRUE(s.holeFeatureSets.allHoles.empty());
    EXPECT_TRUE(s.holeFeatureSets.setsConsistent);
    EXPECT_TRUE(s.smallHoleFacesComplete);
    EXPECT_TRUE(s.smallHoleContoursComplete);
    EXPECT_EQ(s.smallHolesWithoutFacesCount, 0);
    EXPECT_EQ(s.smallHoleContourMismatchCount, 0);
    EXPECT_TRUE(s.roughExcludedFaceSelection.empty());
    EXPECT_TRUE(PocketRoughBuilder::analyze({}, true).allHoleFaceSelection.empty());
}

TEST_F(HoleSnapshot, ThePlatesHolesAndTheirFaces)
{
    const std::size_t before = frameChildren();
    // The plate is passed twice on purpose: the exact key lists below fail if a repeated object
    // doubles its holes.
    const PocketRoughHoleAnalysisSnapshot s = PocketRoughBuilder::analyze({plate, plate}, false);
    EXPECT_EQ(frameChildren(), before) << "no outlines asked for";
    const PocketRoughHoleFeatureSets& sets = s.holeFeatureSets;
    // A key is the kind, the object's uuid and the hole's number joined by bars, so hole 5 ends in
    // "|5".
    const std::string c = "Circular|" + id + "|";
    EXPECT_EQ(holeKeys(sets.claimedHoles), (std::vector<std::string>{c + "5"}));
    // Claiming comes before size: hole 5 measures 5.0 but is missing here because the drill item
    // has it. Of the rest, 4.0 counts as large and 3.0 as small.
    EXPECT_EQ(holeKeys(sets.largeHoles), (std::vector<std::string>{c + "2"}));
    EXPECT_EQ(holeKeys(sets.smallHoles), (std::vector<std::string>{c + "1", c + "3", c + "4"}));
    EXPECT_TRUE(sets.setsConsistent);
    EXPECT_EQ(sets.missingClaimedHoleCount, 0);

    // These sizes are asserted, not just expected, because the indices are used as subscripts
    // right after.
    ASSERT_EQ(s.throughContourFeatures.size(), 2u);
    ASSERT_EQ(sets.smallHoleContourIndices.size(), 1u);
    ASSERT_EQ(sets.largeHoleContourIndices.size(), 1u);
    const PocketRoughThroughContourFeature& small =
        s.throughContourFeatures[sets.smallHoleContourIndices[0]];
    const PocketRoughThroughContourFeature& large =
        s.throughContourFeatures[sets.largeHoleContourIndices[0]];
    EXPECT_EQ(small.logicalHoleId, 1);
    EXPECT_NEAR(small.minX, kSmallThrough.x0, 1e-3);
    EXPECT_EQ(large.logicalHoleId, 2);
    EXPECT_NEAR(large.minX, kLargeThrough.x0, 1e-3);
    EXPECT_TRUE(s.smallHoleContoursComplete);

    // Blind holes are reached through their floors; hole 4 has none.
    EXPECT_EQ(s.allHoleFaceSelection, (StepFaceSelectionMap{{id, {91, 92, 96}}}));
    // The one large hole, 2, goes through and brings no floor. Floor 96 belongs to claimed hole 5,
    // so it appears only in the selection of all holes.
    EXPECT_TRUE(s.largeHoleFaceSelection.empty());
    EXPECT_EQ(s.smallHoleFaceSelection, (StepFaceSelectionMap{{id, {91, 92}}}));
    EXPECT_FALSE(s.smallHoleFacesComplete);
    // This is hole 4: neither 0 nor -3 is accepted as a face, which leaves it without any.
    EXPECT_EQ(s.smallHolesWithoutFacesCount, 1);

    // The claimed and the small holes leave the roughing, face 90 (shared
    // by holes 3 and 5) once.
    std::vector<int> own = faces.openingWalls[0];
    // Hole 2 is large and unclaimed, so its walls stay in the roughing. The list is not sorted
    // here, so the result must give the opening's walls first and then 90, 94, 95.
    own.insert(own.end(), {90, 94, 95});
    EXPECT_EQ(s.roughExcludedOwnFaceSelection, (StepFaceSelectionMap{{id, own}}));
    std::vector<int> all = own;
    all.insert(all.end(), {91, 92, 96});
    // The floors fall between the walls, as in 90, 91, 92, 94, 95, 96, and the comparison depends
    // on order.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(s.roughExcludedFaceSelection, (StepFaceSelectionMap{{id, all}}));
}

TEST_F(HoleSnapshot, ASmallThroughHoleWithoutItsOpening)
{
    // Hole 6 goes through but shows no opening of its own in the plate.
    holes.holes.push_back(FakeHoleTable::hole(plate, 6, 2.5, {20, 15, 22.5f, 17.5f}, {60}));
    PocketRoughHoleAnalysisSnapshot s = buildPocketRoughHoleAnalysisSnapshot({plate}, false);
    EXPECT_FALSE(s.smallHoleContoursComplete);
    // Through holes 1 and 6 are both small but only hole 1 has an opening, hence one mismatch. A
    // missing opening makes the small contours incomplete without making the sets inconsistent.
    EXPECT_EQ(s.smallHoleContourMismatchCount, 1);
    EXPECT_TRUE(s.holeFeatureSets.setsConsistent);

    // The small outlines would not cover every small through hole: none.
    const std::size_t before = frameChildren();
    EXPECT_TRUE(PocketRoughBuilder::buildSmallHoleThroughContours({plate}).empty());
    EXPECT_EQ(frameChildren(), before);
    const PocketRoughThroughContours made =
        PocketRoughBuilder::buildPreparedThroughContours({plate}, true, true);
    EXPECT_TRUE(made.small.empty());
    // The gap among the small holes holds back the small outlines only; hole 2 still gets its own.
    EXPECT_EQ(made.large.size(), 1u);
}

class PreparedThroughContours : public HoleSnapshot
{
};

TEST_F(PreparedThroughContours, OutlinesOfTheLargeAndSmallOpenings)
{
    const std::size_t before = frameChildren();
    EXPECT_TRUE(
        PocketRoughBuilder::buildPreparedThroughContours({plate}, false, false).large.empty());
    EXPECT_EQ(PreparedThroughContourAnalyses::instance().size(), 0u) << "nothing read or stored";
    EXPECT_EQ(holes.holeCalls, 0);

    const PocketRoughThroughContours both =
        PocketRoughBuilder::buildPreparedThroughContours({plate}, true, true);
    ASSERT_EQ(both.large.size(), 1u);
    ASSERT_EQ(both.small.size(), 1u);
    EXPECT_NEAR(cornerOf(both.large[0]).x, kLargeThrough.x0, 1e-3);
    EXPECT_NEAR(cornerOf(both.small[0]).x, kSmallThrough.x0, 1e-3);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // name begins with this prefix.
    EXPECT_EQ(both.small[0]->name.rfind("project_contour", 0), 0u);
    EXPECT_EQ(frameChildren(), before + 2);

    // The preview's fresh analyses, one class at a time.
    ASSERT_EQ(PocketRoughBuilder::buildSmallHoleThroughContours({plate}).size(), 1u);
    ASSERT_EQ(PocketRoughBuilder::buildLargeHoleThroughContours({plate}).size(), 1u);
}

TEST_F(PreparedThroughContours, OneEntryPerSetOfRootsWhileTheyAreUnchanged)
{
    // Only a hole analysis asks for the walled-in floors: floorCalls counts
    // analyses.
    Mesh* other = stepBoxes({{{40, 0, 0}, {50, 10, 5}}});
    const PocketRoughHoleAnalysisSnapshot s =
        PocketRoughBuilder::analyzeAndPrepareThroughContours({other->uuid, id, id});
    EXPECT_EQ(s.holeFeatureSets.largeHoles.size(), 1u);
    EXPECT_EQ(PreparedThroughContourAnalyses::instance().size(), 1u);
    EXPECT_EQ(holes.floorCalls, 1);

    // The analysis was prepared from uuids in another order with the plate repeated; this call
    // passes meshes, with the plate repeated again. Both must come down to the same set of roots
    // to share one entry.
    PocketRoughThroughContours made =
        PocketRoughBuilder::buildPreparedThroughContours({plate, other, plate}, true, false);
    EXPECT_EQ(made.large.size(), 1u);
    EXPECT_TRUE(made.small.empty());
    EXPECT_EQ(PreparedThroughContourAnalyses::instance().size(), 1u);
    EXPECT_EQ(holes.floorCalls, 1) << "the kept analysis serves reordered, repeated objects";

    PocketRoughBuilder::clearPreparedThroughContourAnalyses();
    made = PocketRoughBuilder::buildPreparedThroughContours({plate}, true, true);
    EXPECT_EQ(made.large.size(), 1u);
    EXPECT_EQ(made.small.size(), 1u);
    EXPECT_EQ(holes.floorCalls, 2);
    EXPECT_EQ(PreparedThroughContourAnalyses::instance().size(), 1u);
    // The outlines are ignored here; only the unchanged call count matters.
    PocketRoughBuilder::buildPreparedThroughContours({plate}, true, true);
    EXPECT_EQ(holes.floorCalls, 2) << "stored by the first call";

    // An edit of the plate since: its openings are analysed afresh.
    plate->move(glm::vec3(0.0f, 0.0f, 0.5f));
    made = PocketRoughBuilder::buildPreparedThroughContours({plate}, true, true);
    EXPECT_EQ(holes.floorCalls, 3);
    EXPECT_EQ(made.large.size(), 1u);
    // The outdated entry for the same root is replaced, not kept beside the new one.
    EXPECT_EQ(PreparedThroughContourAnalyses::instance().size(), 1u);
}

TEST_F(PreparedThroughContours, KeptIndicesOnlyOfUsableOpenings)
{
    PocketRoughHoleAnalysisSnapshot s;
    s.throughContourFeatures.resize(4);
    s.throughContourFeatures[0].objectId = id;
    s.throughContourFeatures[0].contourIndex = 2;
    s.throughContourFeatures[1].contourIndex = 1; // no object
    s.throughContourFeatures[2].objectId = id;    // no index
    s.throughContourFeatures[3].objectId = id;
    s.throughContourFeatures[3].contourIndex = 0;
    // Entry 0 gives contour 2; entries 1 and 2 lack an object or an index, 9 lies past the four
    // features, and the second 0 is a repeat. Only {2} remains.
    s.holeFeatureSets.largeHoleContourIndices = {0, 1, 2, 9, 0};
    // Feature 3 has contour index 0, which is a valid index and must not be taken for a missing
    // one.
    s.holeFeatureSets.smallHoleContourIndices = {3};
    s.holeFeatureSets.setsConsistent = false;
    PocketRoughBuilder::prepareThroughContourAnalysis({plate, plate}, s);

    const PreparedThroughContourAnalysis* kept = PreparedThroughContourAnalyses::instance().find(
        {id}, PocketRoughBuilder::smallHoleRequirementInputKey({id}));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->largeHoleContours, (std::map<std::string, std::vector<int>>{{id, {2}}}));
    EXPECT_EQ(kept->smallHoleContours, (std::map<std::string, std::vector<int>>{{id, {0}}}));
    // The flags are stored with the indices, so a later call served from the store still knows the
    // sets were inconsistent.
    EXPECT_FALSE(kept->holeSetsConsistent);
    EXPECT_TRUE(kept->smallHoleContoursComplete);
}

TEST_F(PreparedThroughContours, NoSmallOutlinesFromAnInconsistentAnalysis)
{
    // An opening the holes cannot be tied to: the sets are inconsistent.
    holes.bottoms[0].points[0][0] += 0.5f;
    PocketRoughThroughContours made =
        PocketRoughBuilder::buildPreparedThroughContours({plate}, false, true);
    EXPECT_TRUE(made.small.empty());
    EXPECT_TRUE(made.large.empty());
    made = PocketRoughBuilder::buildPreparedThroughContours({plate}, true, true);
    // Inconsistent sets hold back the small outlines only, even when both classes are asked for.
    EXPECT_EQ(made.large.size(), 1u);
    EXPECT_TRUE(made.small.empty());
    EXPECT_TRUE(PocketRoughBuilder::buildSmallHoleThroughContours({plate}).empty());

    plate->show(false);
    // Emptied so that the size check below counts only what the call on the hidden plate stores.
    PocketRoughBuilder::clearPreparedThroughContourAnalyses();
    made = PocketRoughBuilder::buildPreparedThroughContours({plate}, true, true);
    EXPECT_TRUE(made.large.empty());
    EXPECT_EQ(PreparedThroughContourAnalyses::instance().size(), 0u) << "hidden roots: no key";
}

} // namespace
