// The top-view openings of a plate under a moved work frame: which are
// kept for outlines, how each is tied to a circular through hole's bottom
// outline and where its bottom lies, and the openings a drill item claims.

#include "tests/toolpath/heightmap/pocket/HoleScene.h"
#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using PocketRoughHoleAnalysis::generatePocketRoughThroughContourFeatures;
using pockettest::FaceModel;
using pockettest::FakeHoleTable;
using pockettest::Opening;
using pockettest::PlateFaces;
using pockettest::PocketRoughScene;

// The offset is non-zero on every axis, so a world coordinate taken for a frame coordinate shows
// up at once: a bottom at 0.5 in the frame lies at 3.5 in the world.
const glm::vec3 kPlateFrame(-4.0f, 6.0f, 3.0f);
// Narrow (3.18 x 5), just large (3.2 x 3.2) and wide (6 x 4) openings.
const Opening kNarrow{2.0f, 2.0f, 5.18f, 7.0f};
// As floats 13.2 and 5.2 both fall just short of their decimals, so the sides come to about
// 3.1999998. The tests still expect this opening to be kept.
const Opening kSquare{10.0f, 2.0f, 13.2f, 5.2f};
const Opening kWide{18.0f, 10.0f, 24.0f, 14.0f};

// Each test gets a fresh plate from z 1 to z 6 with the three openings. The fake hole table starts
// without records, so a test describes just the holes it needs before it calls run().
class ThroughContourFeatures : public ::testing::Test, protected PocketRoughScene
{
protected:
    void SetUp() override
    {
        // The order of the openings fixes the index into faces.openingWalls: 0 is the narrow one,
        // 1 the square one, 2 the wide one. The frame is moved last, after the plate exists, so
        // the openings' numbers stay valid as frame coordinates.
        FaceModel model;
        faces =
            pockettest::plateWithOpenings(model, {0, 0, 1}, {30, 20, 6}, {kNarrow, kSquare, kWide});
        plate = stepModel(model);
        moveFrame(kPlateFrame);
    }
    // A null selection leaves the choice of outlines to the opening's size; a selection, even one
    // that does not mention the plate, replaces that rule. With `meshes` false the features are
    // still listed, which is how a test learns a contour index beforehand.
    std::vector<PocketRoughThroughContourFeature> run(bool meshes,
                                                      const StepFaceSelectionMap* selection)
    {
        return generatePocketRoughThroughContourFeatures({plate}, meshes, selection);
    }
    // The feature whose bounds start at the opening's corner.
    static const PocketRoughThroughContourFeature*
    featureAt(const std::vector<PocketRoughThroughContourFeature>& features, const Opening& o)
    {
        // Bounds are compared in the work frame, and hasBounds is tested first so that unset
        // bounds cannot match. Null means that no feature starts at this corner, which the test of
        // claimed openings relies on.
        for (const PocketRoughThroughContourFeature& f : features)
            if (f.hasBounds && std::abs(f.minX - o.x0) < 1e-3 && std::abs(f.minY - o.y0) < 1e-3)
                return &f;
        return nullptr;
    }
    // Built outlines are hung under the work frame, so the difference between two counts tells how
    // many a run added to the scene.
    std::size_t frameChildren() { return scene.getCoordinateById(coordinateId)->children.size(); }
    float frameZ(Mesh* outline)
    {
        // Takes the point from the outline's own space to the world and then into the frame. One
        // point is enough because the outline is expected to be flat.
        const glm::mat4 toFrame = glm::inverse(scene.getCoordinateById(coordinateId)->worldMatrix);
        return (toFrame * outline->worldMatrix *
                glm::vec4(outline->geometry->position.data.front(), 1.0f))
            .z;
    }

    FakeHoleTable holes;
    PlateFaces faces;
    Mesh* plate = nullptr;
};

TEST_F(ThroughContourFeatures, LargeOpeningsKeptWithoutASelection)
{
    // Counted after SetUp, so the later difference of 2 comes from the run alone: the square and
    // the wide outline.
    const std::size_t before = frameChildren();
    const std::vector<PocketRoughThroughContourFeature> features = run(true, nullptr);
    ASSERT_EQ(features.size(), 3u);
    const struct
    {
        const Opening& opening;
        double diameter;
        // The expected diameter is the shorter side: 3.18 of 3.18 x 5 and 4.0 of 6 x 4. The limit
        // for keeping an outline therefore falls between 3.18 and 3.2, and the narrow opening's
        // length of 5 does not save it.
        bool kept;
    } cases[] = {{kNarrow, 3.18, false}, {kSquare, 3.2, true}, {kWide, 4.0, true}};
    for (const auto& c : cases) {
        const PocketRoughThroughContourFeature* f = featureAt(features, c.opening);
        // Stops the test before the null pointer would be read below.
        ASSERT_NE(f, nullptr) << c.diameter;
        EXPECT_EQ(f->objectId, plate->uuid);
        EXPECT_GE(f->contourIndex, 0);
        EXPECT_NEAR(f->diameter, c.diameter, 1e-3);
        EXPECT_EQ(f->contourKept, c.kept) << c.diameter;
        EXPECT_EQ(f->contourMesh != nullptr, c.kept) << c.diameter;
        // Nothing is known of the holes: openings of other shapes.
        EXPECT_TRUE(f->specialOpening);
        EXPECT_EQ(f->logicalHoleId, -1);
        EXPECT_FALSE(f->hasBottomZ);
        EXPECT_GE(f->points.size(), 4u);
    }
    EXPECT_EQ(frameChildren(), before + 2);
}

TEST_F(ThroughContourFeatures, ASelectionKeepsOnlyTheIndicesItNames)
{
    const std::vector<PocketRoughThroughContourFeature> all = run(false, nullptr);
    // The narrow opening is the one the size rule drops, so its outline can appear further down
    // only because the selection names it. The index has to stay the same from one run to the
    // next.
    const int narrowIndex = featureAt(all, kNarrow)->contourIndex;

    const std::size_t before = frameChildren();
    // The indices 0 to 2 belong to another object's id, so they must not be applied to the plate.
    const StepFaceSelectionMap otherObject{{"elsewhere", {0, 1, 2}}};
    std::vector<PocketRoughThroughContourFeature> features = run(true, &otherObject);
    EXPECT_EQ(features.size(), 3u) << "every opening is still recorded";
    for (const PocketRoughThroughContourFeature& f : features) {
        EXPECT_FALSE(f.contourKept);
        EXPECT_EQ(f.contourMesh, nullptr);
    }
    EXPECT_EQ(frameChildren(), before);

    const StepFaceSelectionMap narrowOnly{{plate->uuid, {narrowIndex}}};
    features = run(true, &narrowOnly);
    ASSERT_EQ(features.size(), 3u);
    // Holds in both directions: the narrow opening is kept in spite of its size, while the square
    // and the wide one are dropped although they are large enough.
    for (const PocketRoughThroughContourFeature& f : features)
        EXPECT_EQ(f.contourKept, f.contourIndex == narrowIndex);
    EXPECT_NE(featureAt(features, kNarrow)->contourMesh, nullptr);
    EXPECT_EQ(frameChildren(), before + 1);
}

TEST_F(ThroughContourFeatures, OpeningsTiedToBottomOutlinesAndTheirHeights)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Records 2 and 3 both sit at the wide opening but list different wall faces, which gives that
    // opening two candidate holes. The other two openings have one record each.
    holes.holes = {FakeHoleTable::hole(plate, 1, 3.2, kSquare, faces.openingWalls[1]),
                   FakeHoleTable::hole(plate, 2, 4.0, kWide, faces.openingWalls[2]),
                   FakeHoleTable::hole(plate, 3, 4.0, kWide, {faces.top}),
                   FakeHoleTable::hole(plate, 4, 3.18, kNarrow, faces.openingWalls[0])};
    // Moving both x ends by 0.01 keeps the 6 x 4 size and shifts the centre by 0.01, too little to
    // tell the two outlines apart.
    Opening shifted = kWide;
    shifted.x0 += 0.01f;
    shifted.x1 += 0.01f;
    // The heights 0.5 and 0.25 differ from the plate's underside at 1.0, so the bottomZ of a
    // feature reveals whether it came from an outline or from the walls.
    holes.bottoms = {FakeHoleTable::bottom(plate, 1, kSquare, 0.5),
                     FakeHoleTable::bottom(plate, 2, kWide, 0.25),
                     FakeHoleTable::bottom(plate, 3, shifted, 0.25),
                     FakeHoleTable::bottom(plate, 4, kNarrow, nan)};
    // The square opening has no wall entry because its outline already gives a finite height.
    holes.walls = {{plate->uuid, kWide, {{plate->uuid, faces.openingWalls[2]}}},
                   {plate->uuid, kNarrow, {{plate->uuid, faces.openingWalls[0]}}}};

    const std::vector<PocketRoughThroughContourFeature> features = run(true, nullptr);
    ASSERT_EQ(features.size(), 3u);

    const PocketRoughThroughContourFeature* square = featureAt(features, kSquare);
    // One circular through hole matches, so the opening no longer counts as special, and the
    // outline's object, hole id and height are taken over together.
    EXPECT_FALSE(square->specialOpening);
    EXPECT_EQ(square->bottomObjectId, plate->uuid);
    EXPECT_EQ(square->logicalHoleId, 1);
    EXPECT_TRUE(square->hasBottomZ);
    EXPECT_DOUBLE_EQ(square->bottomZ, 0.5);
    ASSERT_NE(square->contourMesh, nullptr);
    EXPECT_NEAR(frameZ(square->contourMesh), 0.5f, 1e-5) << "the outline lies at the bottom";

    // Two outlines of one size within 0.02: neither is taken, the walls
    // give the bottom.
    const PocketRoughThroughContourFeature* wide = featureAt(features, kWide);
    // An ambiguous match still means that circular holes are known here, so the opening is not
    // special even though no hole id is assigned.
    EXPECT_FALSE(wide->specialOpening);
    EXPECT_TRUE(wide->ambiguousBottomMatch);
    EXPECT_TRUE(wide->bottomObjectId.empty());
    EXPECT_EQ(wide->logicalHoleId, -1);
    EXPECT_TRUE(wide->hasBottomZ);
    // The plate's underside, not the 0.25 that both candidate outlines carry.
    EXPECT_DOUBLE_EQ(wide->bottomZ, 1.0);

    // Matched to an outline without a finite bottom: the walls again.
    const PocketRoughThroughContourFeature* narrow = featureAt(features, kNarrow);
    // The match itself stands, with its hole id; just the NaN height is replaced by the one from
    // the walls.
    EXPECT_EQ(narrow->logicalHoleId, 4);
    EXPECT_FALSE(narrow->ambiguousBottomMatch);
    EXPECT_TRUE(narrow->hasBottomZ);
    EXPECT_DOUBLE_EQ(narrow->bottomZ, 1.0);
    EXPECT_EQ(holes.wallCalls, 2) << "each opening analysed once, walls only when needed";
}

TEST_F(ThroughContourFeatures, ClaimedOpeningsAreLeftOut)
{
    holes.holes = {FakeHoleTable::hole(plate, 1, 3.2, kSquare, faces.openingWalls[1])};
    holes.bottoms = {FakeHoleTable::bottom(plate, 1, kSquare, 0.5)};
    // The drill item names a single wall face of the square opening, and that is enough to claim
    // the whole hole. A claimed opening disappears from the result, whereas one that is merely not
    // kept is still recorded.
    holes.items.drillItems = {{{plate->uuid, {faces.openingWalls[1][2]}}}};
    const std::size_t before = frameChildren();
    const std::vector<PocketRoughThroughContourFeature> features = run(true, nullptr);
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(featureAt(features, kSquare), nullptr);
    EXPECT_EQ(frameChildren(), before + 1) << "only the wide opening's outline";
}

TEST_F(ThroughContourFeatures, NothingForAHiddenRootOrWithoutAScene)
{
    holes.holes = {FakeHoleTable::hole(plate, 1, 3.2, kSquare, faces.openingWalls[1])};
    // Hiding the plate must end the work before any hole question, which the zero call count
    // confirms. It is shown again so that the next empty results have their own cause: first no
    // ids, then no installed scene.
    plate->show(false);
    EXPECT_TRUE(run(true, nullptr).empty());
    EXPECT_EQ(holes.holeCalls, 0) << "a hidden root is not asked about";
    plate->show(true);
    EXPECT_TRUE(generatePocketRoughThroughContourFeatures({}, true, nullptr).empty());
    SceneView::install(nullptr);
    EXPECT_TRUE(run(true, nullptr).empty());
    // Puts the fixture's view back, since the installed view is not local to this test.
    SceneView::install(&view);
}

} // namespace
