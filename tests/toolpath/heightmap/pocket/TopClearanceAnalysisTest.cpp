// The stock above selected objects: per STEP body or whole object, the
// common depth, the height groups and the root objects, in a moved work
// coordinate system.

#include "tests/toolpath/heightmap/pocket/PocketRoughScene.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using pockettest::PocketRoughScene;

// The work frame sits here in the world; heights below are in the frame.
const glm::vec3 kFrameAt(5.0f, -3.0f, 2.0f);

// Parts are created first, in frame coordinates, and stockTo() is called after them: it moves the
// frame and the parts go along. A part added later would have to allow for the moved frame itself.
class TopClearanceAnalysis : public ::testing::Test, protected PocketRoughScene
{
protected:
    // A stock from z 0 to `top` in the frame, then the frame moved.
    void stockTo(float top)
    {
        // The stock is given in world coordinates with the frame's offset already added. A top of
        // 20 is therefore 22 in the world and reads as 20 again once the frame has moved.
        addStock(glm::vec3(-50, -50, 0) + kFrameAt, glm::vec3(50, 50, top) + kFrameAt);
        moveFrame(kFrameAt);
    }
    Mesh* boxTo(float x, float top) { return box({x, 0, 0}, {x + 4, 4, top}); }

    // An empty face selection means no restriction: every body of the given objects is considered.
    static PocketRoughTopClearanceAnalysis analyze(const std::vector<std::string>& ids,
                                                   const StepFaceSelectionMap& faces = {})
    {
        return PocketRoughBuilder::analyzeTopClearanceContours(ids, faces);
    }
};

// An invalid result must carry no leftover figures. The zeros are compared exactly because nothing
// should have been computed.
void expectInvalid(const PocketRoughTopClearanceAnalysis& a, const char* why)
{
    EXPECT_FALSE(a.valid) << why;
    EXPECT_EQ(a.stockTopZ, 0.0) << why;
    EXPECT_EQ(a.maxClearanceDepth, 0.0) << why;
    EXPECT_EQ(a.minClearanceDepth, 0.0) << why;
    EXPECT_TRUE(a.contours.empty()) << why;
}

TEST_F(TopClearanceAnalysis, NoIdsNoFrameOrNoStockIsInvalid)
{
    Mesh* part = boxTo(0, 10);
    expectInvalid(analyze({}), "no ids");
    expectInvalid(analyze({part->uuid}), "no stock");
    stockTo(20);
    // Proves that the set-up is complete, so each failure below can be put down to the one thing
    // taken away.
    ASSERT_TRUE(analyze({part->uuid}).valid);
    scene.currentCoordinateId = "none";
    expectInvalid(analyze({part->uuid}), "no active frame");
    // The frame is restored before the scene is removed, which keeps the two causes apart.
    scene.currentCoordinateId = coordinateId;
    SceneView::install(nullptr);
    expectInvalid(analyze({part->uuid}), "no main scene");
}

TEST_F(TopClearanceAnalysis, WholeObjectsMeasuredFromTheStockTop)
{
    // Stock top 20: a top at 19.95 leaves less than 0.1 mm, one at 15.0
    // leaves 4.9.
    Mesh* high = boxTo(0, 19.95f);
    Mesh* low = boxTo(10, 15.0f);
    stockTo(20);
    // The high box would have 20 - 19.95 - 0.1 = -0.05 and gets no contour. The low one has 20 -
    // 15 - 0.1 = 4.9.
    const PocketRoughTopClearanceAnalysis both = analyze({high->uuid, low->uuid});
    ASSERT_TRUE(both.valid);
    EXPECT_NEAR(both.stockTopZ, 20.0, 1e-5);
    ASSERT_EQ(both.contours.size(), 1u);
    const PocketRoughTopClearanceContour& c = both.contours[0];
    EXPECT_EQ(c.rootObjectId, low->uuid);
    // An empty mesh id together with an empty face list marks a contour that stands for the whole
    // object.
    EXPECT_TRUE(c.meshId.empty());
    EXPECT_TRUE(c.faceIds.empty());
    EXPECT_NEAR(c.topZ, 15.0, 1e-5);
    EXPECT_NEAR(c.clearanceDepth, 4.9, 1e-5);
    EXPECT_EQ(c.expectedOutlineCount, 1);
    EXPECT_NEAR(both.maxClearanceDepth, 4.9, 1e-5);
    // The minimum is the depth that all given objects share, so one object without clearance
    // brings it to 0 while the maximum remains 4.9.
    EXPECT_EQ(both.minClearanceDepth, 0.0) << "the high object has no clearance";

    const PocketRoughTopClearanceAnalysis alone = analyze({low->uuid});
    EXPECT_NEAR(alone.minClearanceDepth, 4.9, 1e-5);
}

TEST_F(TopClearanceAnalysis, AnUnknownIdKeepsTheOthersButNoCommonDepth)
{
    Mesh* part = boxTo(0, 12.0f);
    stockTo(20);
    const PocketRoughTopClearanceAnalysis a = analyze({part->uuid, "missing"});
    ASSERT_TRUE(a.valid);
    ASSERT_EQ(a.contours.size(), 1u);
    // 20 - 12 - 0.1. The known part keeps its contour, but a depth common to all cannot be stated
    // while one id is unresolved.
    EXPECT_NEAR(a.contours[0].clearanceDepth, 7.9, 1e-5);
    EXPECT_EQ(a.minClearanceDepth, 0.0);

    // Filled beforehand to show that a failure empties the list: neither the old entry nor the one
    // id that could be resolved is left in it.
    std::vector<std::string> roots{"stale"};
    EXPECT_FALSE(
        PocketRoughBuilder::resolveTopClearanceRootMeshIds({part->uuid, "missing"}, roots));
    EXPECT_TRUE(roots.empty());
}

TEST_F(TopClearanceAnalysis, MeshesOfOneModelFormOneObject)
{
    // A model with a taller child: naming either, or both, is one object
    // measured over its whole tree.
    Mesh* model = boxTo(0, 10.0f);
    Mesh* child = heightmaptest::boxMesh({1, 1, 0}, {2, 2, 14.0f});
    model->add(child);
    Mesh* other = boxTo(10, 8.0f);
    stockTo(20);
    // The child is named before its model, yet both lead to the model as root, and the second
    // mention adds no further contour. The taller child sets the height: 20 - 14 - 0.1 = 5.9.
    const PocketRoughTopClearanceAnalysis a = analyze({child->uuid, model->uuid, other->uuid});
    ASSERT_EQ(a.contours.size(), 2u);
    EXPECT_EQ(a.contours[0].rootObjectId, model->uuid);
    EXPECT_NEAR(a.contours[0].topZ, 14.0, 1e-5);
    EXPECT_EQ(a.contours[1].rootObjectId, other->uuid);
    EXPECT_NEAR(a.minClearanceDepth, 5.9, 1e-5);

    std::vector<std::string> roots;
    ASSERT_TRUE(PocketRoughBuilder::resolveTopClearanceRootMeshIds(
        {child->uuid, model->uuid, other->uuid}, roots));
    // Duplicates are merged and the order of first mention is kept.
    EXPECT_EQ(roots, (std::vector<std::string>{model->uuid, other->uuid}));
}

TEST_F(TopClearanceAnalysis, EachStepBodyIsOneContour)
{
    // Two bodies of one STEP model, faces 1-6 and 7-12.
    Mesh* part = stepBoxes({{{0, 0, 0}, {4, 4, 12}}, {{10, 0, 0}, {14, 4, 9}}});
    stockTo(20);
    const PocketRoughTopClearanceAnalysis a = analyze({part->uuid});
    ASSERT_TRUE(a.valid);
    ASSERT_EQ(a.contours.size(), 2u);
    const std::vector<int32_t> first{1, 2, 3, 4, 5, 6}, second{7, 8, 9, 10, 11, 12};
    EXPECT_EQ(a.contours[0].meshId, part->uuid);
    EXPECT_EQ(a.contours[0].faceIds, first);
    EXPECT_NEAR(a.contours[0].topZ, 12.0, 1e-5);
    EXPECT_EQ(a.contours[1].faceIds, second);
    // 20 - 9 - 0.1 for the lower body. The taller one has 20 - 12 - 0.1 = 7.9, which is the depth
    // both share.
    EXPECT_NEAR(a.contours[1].clearanceDepth, 10.9, 1e-5);
    EXPECT_NEAR(a.maxClearanceDepth, 10.9, 1e-5);
    EXPECT_NEAR(a.minClearanceDepth, 7.9, 1e-5);

    // A selection counts only the body holding a selected face.
    const PocketRoughTopClearanceAnalysis picked = analyze({part->uuid}, {{part->uuid, {9}}});
    ASSERT_EQ(picked.contours.size(), 1u);
    EXPECT_EQ(picked.contours[0].faceIds, second);
}

TEST_F(TopClearanceAnalysis, ABodyNearTheStockTopAddsNoContourAndNoCommonDepth)
{
    // Tops 19.95 and 19.899 (0.101 below the stock top) and above it.
    const std::vector<float> tops{19.95f, 19.899f, 21.0f};
    std::vector<Mesh*> parts;
    for (std::size_t i = 0; i < tops.size(); ++i) {
        // Each part reaches 14 along x, so steps of 30 keep the three apart.
        const float x = 30.0f * float(i);
        parts.push_back(
            stepBoxes({{{x, 0, 0}, {x + 4, 4, tops[i]}}, {{x + 10, 0, 0}, {x + 14, 4, 9}}}));
    }
    stockTo(20);
    for (std::size_t i = 0; i < tops.size(); ++i) {
        const PocketRoughTopClearanceAnalysis a = analyze({parts[i]->uuid});
        ASSERT_EQ(a.contours.size(), 1u) << tops[i];
        // The contour left is that of the second body, whose top is 9 in each part.
        EXPECT_NEAR(a.contours[0].topZ, 9.0, 1e-5) << tops[i];
        EXPECT_EQ(a.minClearanceDepth, 0.0) << tops[i];
    }
}

TEST_F(TopClearanceAnalysis, AnUnreadableComponentFallsBackToTheWholeObject)
{
    // The component analysis names a plain mesh for the second body: the
    // object is measured whole, its earlier components dropped.
    Mesh* part = stepBoxes({{{0, 0, 0}, {4, 4, 6}}});
    // Higher than the STEP box, 11 against 6, so the measured top tells whether the object was
    // taken whole.
    Mesh* plain = heightmaptest::boxMesh({1, 1, 0}, {2, 2, 11.0f});
    part->add(plain);
    stockTo(20);
    HeightMapServices table = faces.table();
    // Answers for the first id alone, which is enough as each analysis here passes one object.
    // Part and plain mesh are captured by reference and outlive the scripted table.
    table.stepComponents = [&](const std::vector<std::string>& ids) {
        StepFaceSelection::StepConnectedComponentsAnalysis out;
        out.analyzed = true;
        out.objects.push_back(
            {ids.at(0), {{part->uuid, 1, {1, 2, 3, 4, 5, 6}}, {plain->uuid, 1, {1}}}});
        return out;
    };
    const ScopedHeightMapServices scripted(table);

    const PocketRoughTopClearanceAnalysis whole = analyze({part->uuid});
    ASSERT_EQ(whole.contours.size(), 1u);
    // The contour already found for the readable body, with its top at 6, must not remain beside
    // that of the whole object.
    EXPECT_TRUE(whole.contours[0].meshId.empty());
    EXPECT_NEAR(whole.contours[0].topZ, 11.0, 1e-5);
    EXPECT_NEAR(whole.minClearanceDepth, 8.9, 1e-5);

    // With a selection that reaches the unreadable component the object
    // gives nothing; one that leaves it out keeps the readable body.
    const PocketRoughTopClearanceAnalysis selected =
        analyze({part->uuid}, {{part->uuid, {1}}, {plain->uuid, {1}}});
    // Valid but empty differs from the invalid results above: frame, stock and object were found,
    // yet no contour could be given for the selected faces.
    EXPECT_TRUE(selected.valid);
    EXPECT_TRUE(selected.contours.empty());
    EXPECT_EQ(selected.minClearanceDepth, 0.0);
    const PocketRoughTopClearanceAnalysis readable = analyze({part->uuid}, {{part->uuid, {1}}});
    ASSERT_EQ(readable.contours.size(), 1u);
    EXPECT_EQ(readable.contours[0].meshId, part->uuid);
    // The top is 6 and not 11, so the plain mesh had no influence once the selection left it out.
    EXPECT_NEAR(readable.contours[0].topZ, 6.0, 1e-5);
}

TEST_F(TopClearanceAnalysis, GroupsSpanAThousandthFromTheirHighestContour)
{
    // Tops 19.9992, 20.0, 19.998, 19.9996 and a second 20.0; stock top 30.
    const std::vector<float> tops{19.9992f, 20.0f, 19.998f, 19.9996f, 20.0f};
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < tops.size(); ++i)
        ids.push_back(boxTo(10.0f * float(i), tops[i])->uuid);
    stockTo(30);
    const std::vector<PocketRoughTopClearanceAnalysis> groups =
        PocketRoughBuilder::analyzeTopClearanceContourGroups(ids);
    ASSERT_EQ(groups.size(), 2u);
    std::vector<std::string> first;
    for (const PocketRoughTopClearanceContour& c : groups[0].contours)
        first.push_back(c.rootObjectId);
    // Sorted from the highest top down; the two tops of 20.0 keep the order in which their ids
    // were given.
    EXPECT_EQ(first, (std::vector<std::string>{ids[1], ids[4], ids[3], ids[0]}));
    EXPECT_NEAR(groups[0].minClearanceDepth, 9.9, 1e-5);
    // The lowest member gives the maximum: 30 - 19.9992 - 0.1 = 9.9008. The highest gives the
    // minimum, 9.9.
    EXPECT_NEAR(groups[0].maxClearanceDepth, 9.9008, 1e-5);
    ASSERT_EQ(groups[1].contours.size(), 1u);
    EXPECT_EQ(groups[1].contours[0].rootObjectId, ids[2]);
    for (const PocketRoughTopClearanceAnalysis& g : groups) {
        EXPECT_TRUE(g.valid);
        EXPECT_NEAR(g.stockTopZ, 30.0, 1e-5);
    }
    // An analysis without contours yields no groups at all, not one group marked invalid.
    EXPECT_TRUE(PocketRoughBuilder::analyzeTopClearanceContourGroups({"missing"}).empty());
}

} // namespace
