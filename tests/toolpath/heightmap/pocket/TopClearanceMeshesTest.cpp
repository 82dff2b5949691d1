// The outlines of a top-clearance height group: laid 0.1 mm above the
// group's top in a moved work coordinate system, the whole object's
// outline for a contour without faces, nothing for a mixed group.

#include "tests/toolpath/heightmap/pocket/PocketRoughScene.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using pockettest::PocketRoughScene;

// Outlines are checked in this frame, not in the world: one laid at 20.1 here has a world height
// of 23.1.
const glm::vec3 kMovedFrame(-4.0f, 6.0f, 3.0f);

// The groups are mostly written by hand, so a test can state a top that differs from the geometry.
// Each test places its parts first and then moves the frame, which carries them along.
class TopClearanceMeshes : public ::testing::Test, protected PocketRoughScene
{
protected:
    void SetUp() override
    {
        // The stock is placed in the world with the offset added, so its top reads 30 once a test
        // has moved the frame.
        addStock(glm::vec3(-50, -50, 0) + kMovedFrame, glm::vec3(50, 50, 30) + kMovedFrame);
    }
    // Builds a contour without mesh id and faces, which stands for the whole object. Its depth
    // follows from the stock top: for a top of 20 it is 30 - 20 - 0.1 = 9.9.
    static PocketRoughTopClearanceContour whole(Mesh* root, double topZ)
    {
        return {root->uuid, std::string(), {}, topZ, 30.0 - topZ - 0.1, 1};
    }
    static PocketRoughTopClearanceAnalysis group(std::vector<PocketRoughTopClearanceContour> c)
    {
        // The overall minimum and maximum depths keep their defaults; the tests here build
        // outlines from the contours' own values.
        PocketRoughTopClearanceAnalysis a;
        a.valid = true;
        a.stockTopZ = 30.0;
        a.contours = std::move(c);
        return a;
    }
    std::size_t frameChildren() { return scene.getCoordinateById(coordinateId)->children.size(); }
    // The outline's corners in the work frame.
    std::vector<glm::vec3> inFrame(Mesh* outline)
    {
        const glm::mat4 toFrame = glm::inverse(scene.getCoordinateById(coordinateId)->worldMatrix);
        std::vector<glm::vec3> out;
        for (const glm::vec3& p : outline->geometry->position.data)
            out.emplace_back(toFrame * outline->worldMatrix * glm::vec4(p, 1.0f));
        return out;
    }
    // The fatal check for null leaves this helper but not the calling test, so a missing outline
    // does not stop the checks after it.
    void expectOutlineAt(Mesh* outline, float z, const glm::vec2& lo, const glm::vec2& hi)
    {
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->name, "pocket_rough_top_clearance_contour_" + outline->uuid);
        EXPECT_TRUE(outline->pickable);
        EXPECT_EQ(outline->parent, scene.getCoordinateById(coordinateId));
        EXPECT_EQ(scene.getMeshById(outline->uuid), outline);
        // The limits start reversed so that the first point replaces them. An outline without
        // points would keep 1e9 and fail the comparisons.
        glm::vec2 min(1e9f), max(-1e9f);
        for (const glm::vec3& p : inFrame(outline)) {
            EXPECT_NEAR(p.z, z, 1e-4);
            min = glm::min(min, glm::vec2(p));
            max = glm::max(max, glm::vec2(p));
        }
        EXPECT_NEAR(min.x, lo.x, 1e-3);
        EXPECT_NEAR(min.y, lo.y, 1e-3);
        EXPECT_NEAR(max.x, hi.x, 1e-3);
        EXPECT_NEAR(max.y, hi.y, 1e-3);
    }
};

TEST_F(TopClearanceMeshes, NothingForNoGroupOrAMixedOne)
{
    Mesh* a = box({0, 0, 0}, {4, 4, 20.0f});
    Mesh* b = box({10, 0, 0}, {14, 4, 19.99f});
    moveFrame(kMovedFrame);
    const std::size_t before = frameChildren();
    // The contour itself is usable, so the cleared flag is the one reason for the empty result.
    PocketRoughTopClearanceAnalysis invalid = group({whole(a, 20.0)});
    invalid.valid = false;
    // 20.0 and 19.99 are 0.01 apart, too far for one height group. NaN is a case of its own
    // because it compares false with everything. In both cases the first contour is fine, and
    // still no outline may be left in the scene.
    const struct
    {
        const char* what;
        PocketRoughTopClearanceAnalysis analysis;
    } cases[] = {
        {"invalid", invalid},
        {"no contours", group({})},
        {"20.0 beside 19.99", group({whole(a, 20.0), whole(b, 19.99)})},
        {"a top that is not finite", group({whole(a, 20.0), whole(b, std::nan(""))})},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(PocketRoughBuilder::buildTopClearanceContours(c.analysis).empty()) << c.what;
        EXPECT_EQ(frameChildren(), before) << c.what;
    }
}

TEST_F(TopClearanceMeshes, OneGroupIsLaidAtItsTopAndATenth)
{
    Mesh* a = box({0, 0, 0}, {4, 4, 20.0f});
    Mesh* b = box({10, 0, 0}, {13, 2, 19.9995f});
    moveFrame(kMovedFrame);
    // Both lie at 20.0 + 0.1, the height of the group's highest contour. Laying the second at its
    // own 19.9995 + 0.1 would miss by 0.0005 and fail the 0.0001 tolerance.
    const std::vector<Mesh*> outlines =
        PocketRoughBuilder::buildTopClearanceContours(group({whole(a, 20.0), whole(b, 19.9995)}));
    ASSERT_EQ(outlines.size(), 2u);
    expectOutlineAt(outlines[0], 20.1f, {0, 0}, {4, 4});
    expectOutlineAt(outlines[1], 20.1f, {10, 0}, {13, 2});
}

TEST_F(TopClearanceMeshes, AnOutlineIsMovedByItsHeightBelowTheTarget)
{
    // A flat plate at z 0 in a group topped at 20.0 rises by 20.1; one
    // already at 20.1 stays.
    Mesh* low = underFrame(heightmaptest::plateMesh(0, 0, 5, 5, 0.0f));
    Mesh* high = underFrame(heightmaptest::plateMesh(10, 0, 15, 5, 20.1f));
    moveFrame(kMovedFrame);
    const std::vector<Mesh*> outlines =
        PocketRoughBuilder::buildTopClearanceContours(group({whole(low, 20.0), whole(high, 20.0)}));
    ASSERT_EQ(outlines.size(), 2u);
    // Column 3 of a glm matrix holds the translation, so this is the lift in the parent frame.
    EXPECT_NEAR(outlines[0]->localMatrix[3].z, 20.1f, 1e-5);
    EXPECT_NEAR(outlines[1]->localMatrix[3].z, 0.0f, 1e-5);
    expectOutlineAt(outlines[0], 20.1f, {0, 0}, {5, 5});
    expectOutlineAt(outlines[1], 20.1f, {10, 0}, {15, 5});
}

TEST_F(TopClearanceMeshes, AWholeStepObjectIgnoresItsFaceSelection)
{
    // An L of two boxes in one body; its user picked the small box's top.
    pockettest::FaceModel model;
    // The boxes meet at x = 10. An outline limited to the selected faces would start there, while
    // the whole object runs from 0 to 14.
    pockettest::boxFaces(model, {0, 0, 0}, {10, 4, 20});
    pockettest::boxFaces(model, {10, 0, 0}, {14, 4, 20});
    Mesh* part = stepModel(model);
    part->selectedFaces = {8, 9};
    part->pickedFace = 9;
    moveFrame(kMovedFrame);
    const std::vector<Mesh*> outlines =
        PocketRoughBuilder::buildTopClearanceContours(group({whole(part, 20.0)}));
    ASSERT_EQ(outlines.size(), 1u);
    expectOutlineAt(outlines[0], 20.1f, {0, 0}, {14, 4});
    // The user's selection and picked face must be the same afterwards, even though they play no
    // part in the outline.
    EXPECT_EQ(part->selectedFaces, (std::vector<int32_t>{8, 9}));
    EXPECT_EQ(part->pickedFace, 9);
}

TEST_F(TopClearanceMeshes, FaceContoursProjectTheirFacesAndMissingMeshesAddNothing)
{
    Mesh* part = stepBoxes({{{0, 0, 0}, {4, 4, 20}}, {{10, 0, 0}, {16, 3, 20}}});
    moveFrame(kMovedFrame);
    PocketRoughTopClearanceContour second = whole(part, 20.0);
    // With a mesh id and faces 7 to 12 the contour covers the second box alone, so its outline
    // starts at x = 10 and not at 0.
    second.meshId = part->uuid;
    second.faceIds = {7, 8, 9, 10, 11, 12};
    // The two broken copies differ in what cannot be found: here the mesh under a known root,
    // below the root of a known mesh. Each is skipped by itself, unlike a wrong height, which
    // empties the whole group.
    PocketRoughTopClearanceContour lost = second;
    lost.meshId = "missing";
    PocketRoughTopClearanceContour orphan = second;
    orphan.rootObjectId = "missing";
    const std::vector<Mesh*> outlines =
        PocketRoughBuilder::buildTopClearanceContours(group({second, lost, orphan}));
    ASSERT_EQ(outlines.size(), 1u);
    expectOutlineAt(outlines[0], 20.1f, {10, 0}, {16, 3});
}

TEST_F(TopClearanceMeshes, TheGroupsOfAnAnalysisGiveOneOutlinePerContour)
{
    Mesh* a = box({0, 0, 0}, {4, 4, 12.0f});
    Mesh* b = stepBoxes({{{10, 0, 0}, {14, 4, 12.0f}}, {{20, 0, 0}, {24, 4, 7.0f}}});
    moveFrame(kMovedFrame);
    // Groups are formed by height and not by object: the plain box and the first STEP body share
    // the top of 12, while the second body of the same part goes into a group of its own at 7.
    const std::vector<PocketRoughTopClearanceAnalysis> groups =
        PocketRoughBuilder::analyzeTopClearanceContourGroups({a->uuid, b->uuid});
    ASSERT_EQ(groups.size(), 2u);
    const std::vector<Mesh*> upper = PocketRoughBuilder::buildTopClearanceContours(groups[0]);
    ASSERT_EQ(upper.size(), 2u);
    expectOutlineAt(upper[0], 12.1f, {0, 0}, {4, 4});
    expectOutlineAt(upper[1], 12.1f, {10, 0}, {14, 4});
    // This group is laid by its own top, 7.0 + 0.1, without regard to the higher group built
    // before it.
    const std::vector<Mesh*> lower = PocketRoughBuilder::buildTopClearanceContours(groups[1]);
    ASSERT_EQ(lower.size(), 1u);
    expectOutlineAt(lower[0], 7.1f, {20, 0}, {24, 4});
}

} // namespace
