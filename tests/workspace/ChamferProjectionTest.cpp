// Chamfer generation (the side offset from the cutter's cone, the depths,
// the cutter checks) and the projection of picked STEP faces to 2D.

#include "tests/workspace/BridgeFakes.h"

#include "geometry/PointOnLine.h"
#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "workspace/Interaction.h"
#include "workspace/PickedStepFaceUnits.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

using bridgetest::cutter;
using bridgetest::FakeWorkspace;

// Both angles are set on the tool whatever its type, so a test can give the one that should be
// ignored a misleading value. The first two arguments of cutter() are fixed, which leaves type,
// angles and tip as the only differences between cases.
Tool* chamferCutter(int type, double angle, double halfAngle, double tip)
{
    Tool* tool = cutter(6.0, 1.0, type);
    tool->setAngle(angle);
    tool->setHalfAngle(halfAngle);
    tool->setTipDiameter(tip);
    return tool;
}

// FakeWorkspace is a base class, so it is fully built before the members below are initialised and
// rectangle() can already be called for outline. GoogleTest builds a new fixture for each test, so
// what the fakes recorded in one test is not seen by the next.
class ChamferGenerationTest : public ::testing::Test, protected FakeWorkspace
{
protected:
    Interaction& facade = *Interaction::getInstance();
    Mesh* outline = rectangle(0, 0, 40, 30);
};

// Both cutters work out at a 45 degree half angle: 0.5 tip offset * tan 45 + 0.2 / 2 tip radius =
// 0.6. The tip offset also shifts both depths, 0 to 0.5 and 1 to 1.5. The unused angle is 10 in
// each case, so reading the wrong one would give a different offset.
TEST_F(ChamferGenerationTest, SideOffsetAndDepthsFromTheCone)
{
    struct Case
    {
        int type;
        double angle;
        double halfAngle;
        float offset;
    };
    // A V-bit halves its full angle; an engraving cutter uses its half
    // angle and its full angle is not read.
    const Case cases[] = {{2, 90.0, 10.0, 0.6f}, {3, 10.0, 45.0, 0.6f}};
    for (const Case& c : cases) {
        Chamfer2DPath flat;
        flat.appendTool(chamferCutter(c.type, c.angle, c.halfAngle, 0.2));
        flat.setSelectedMeshesUuid({outline->uuid});
        flat.chamferTipOffset = 0.5;
        flat.getDepth()->setStartDepth(0.0);
        flat.getDepth()->setEndDepth(1.0);
        // Switched on here so that the false expected in the handed parameters shows that
        // chamfering turns it off, rather than passing on a default.
        flat.getDepth()->setEnableLastLayer(true);
        ASSERT_EQ(facade.generate2DChamferPath(&flat, false), 0);
        const ContourParam& p = paths->handed;
        EXPECT_NEAR(p.positionOffset, c.offset, 1e-6) << c.type;
        EXPECT_FLOAT_EQ(p.startDepth, 0.5f);
        EXPECT_FLOAT_EQ(p.endDepth, 1.5f);
        EXPECT_FALSE(p.enableLastLayer);
        EXPECT_EQ(p.finishStepDown, 0.0f);
        EXPECT_TRUE(p.chamferMode);
        EXPECT_EQ(p.offsetDirection, 4);
        // The 3D run further down expects both flags true, so this pair tells the two kinds of
        // chamfer apart.
        EXPECT_EQ(paths->flags, (std::vector<bool>{false, false}));
    }

    Chamfer3DPath edge;
    edge.appendTool(chamferCutter(2, 90.0, 45.0, 0.2));
    edge.alreadyChamfer = false;
    edge.chamferClearance = 0.7;
    edge.chamferTipOffset = 0.5;
    edge.getDepth()->setEndDepth(1.0);
    edge.setSelectedMeshesUuid({outline->uuid});
    std::vector<Mesh*> lines;
    ASSERT_EQ(facade.generate3DChamferPath(&edge, false, lines), 0);
    EXPECT_FLOAT_EQ(paths->handed.startDepth, 0.5f);
    // The 3D chamfer shifts its depth by the tip offset as well: 1.0 + 0.5 = 1.5. The same sum is
    // expected again in chamferEndDepth.
    EXPECT_FLOAT_EQ(paths->handed.endDepth, 1.5f);
    EXPECT_FLOAT_EQ(paths->handed.chamferTipOffset, 0.5f);
    EXPECT_FLOAT_EQ(paths->handed.chamferEndDepth, 1.5f);
    EXPECT_EQ(paths->handed.chamferClearance, 0.7);
    EXPECT_FALSE(paths->handed.alreadyChamfer);
    EXPECT_EQ(paths->flags, (std::vector<bool>{true, true}));
}

// Each kind has its own refusal code for an unusable cone, -7 for 2D and -4 for 3D. The check
// comes before generation, so the run counter stays at 0.
TEST_F(ChamferGenerationTest, CuttersWithoutAUsableConeAreRefused)
{
    struct Case
    {
        const char* name;
        int type;
        double angle;
        double halfAngle;
    };
    // Each row isolates one reason. The flat end has usable angles and fails on its type; the
    // engraving rows keep a full angle of 60, so their half angle must be what fails. At 0 degrees
    // the tangent is 0 and at 90 it has no finite value.
    const Case cases[] = {
        {"flat end", 1, 90.0, 45.0},
        {"V-bit of 0 degrees", 2, 0.0, 0.0},
        {"engraving of 0 degrees", 3, 60.0, 0.0},
        {"engraving of 90 degrees", 3, 60.0, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chamfer2DPath flat;
        flat.appendTool(chamferCutter(c.type, c.angle, c.halfAngle, 0.2));
        flat.setSelectedMeshesUuid({outline->uuid});
        flat.setMapGcodeMeshesUuid({{0, {"kept"}}});
        EXPECT_EQ(facade.generate2DChamferPath(&flat, false), -7);
        // A refused run must leave the earlier preview record in place, so the cutter has to be
        // checked before the old map is cleared.
        EXPECT_EQ(flat.getMapGcodeMeshesUuid().at(0).front(), "kept");
        Chamfer3DPath edge;
        edge.appendTool(chamferCutter(c.type, c.angle, c.halfAngle, 0.2));
        edge.alreadyChamfer = false;
        edge.setSelectedMeshesUuid({outline->uuid});
        std::vector<Mesh*> lines;
        EXPECT_EQ(facade.generate3DChamferPath(&edge, false, lines), -4);
    }
    EXPECT_EQ(paths->runs, 0);
}

// The codes mean the same for both kinds, -6 for no meshes and -5 for no cutter, but the order
// differs. With both missing, 2D reports the meshes first and 3D the cutter first.
TEST_F(ChamferGenerationTest, MissingMeshesAndCuttersInEachKindsOrder)
{
    Chamfer2DPath flat;
    EXPECT_EQ(facade.generate2DChamferPath(&flat, false), -6);
    flat.setSelectedMeshesUuid({outline->uuid});
    EXPECT_EQ(facade.generate2DChamferPath(&flat, false), -5);

    Chamfer3DPath edge;
    edge.alreadyChamfer = false;
    std::vector<Mesh*> lines;
    EXPECT_EQ(facade.generate3DChamferPath(&edge, false, lines), -5);
    edge.appendTool(chamferCutter(2, 90.0, 45.0, 0.2));
    EXPECT_EQ(facade.generate3DChamferPath(&edge, false, lines), -6);
    EXPECT_EQ(paths->runs, 0);
}

// No mesh is selected here, yet the call succeeds: with alreadyChamfer set, the missing selection
// is not refused with -6. The lines come back through the output argument.
TEST_F(ChamferGenerationTest, AlreadyChamferedEdgesComeBackFromTheGenerator)
{
    Chamfer3DPath edge;
    edge.appendTool(chamferCutter(2, 90.0, 45.0, 0.2));
    edge.alreadyChamfer = true;
    paths->chamferLines = {outline};
    std::vector<Mesh*> lines;
    ASSERT_EQ(facade.generate3DChamferPath(&edge, false, lines), 0);
    EXPECT_EQ(paths->runs, 1);
    EXPECT_TRUE(paths->handed.alreadyChamfer);
    EXPECT_EQ(lines, (std::vector<Mesh*>{outline}));
}

class FaceProjectionTest : public ::testing::Test, protected FakeWorkspace
{
protected:
    Interaction& facade = *Interaction::getInstance();
};

// The repeated 3 and the -1 are dropped, and the picked face 3 is not added again. A picked face
// that is not in the selection, 9, goes on the end.
TEST_F(FaceProjectionTest, PickedFaceIdsOnceAndPositive)
{
    Mesh* model = stepModel({3, 3, -1, 8}, 3);
    EXPECT_EQ(collectSelectedStepFaceIds(model), (std::vector<int32_t>{3, 8}));
    model->pickedFace = 9;
    EXPECT_EQ(collectSelectedStepFaceIds(model), (std::vector<int32_t>{3, 8, 9}));
    // Without face records every face is a unit of its own.
    EXPECT_EQ(groupSelectedStepFaces(model), (std::vector<std::vector<int32_t>>{{3}, {8}, {9}}));
}

// Each projection has to see a single selected face that is also the picked one, so the model's
// selection is changed for every call. Afterwards both the list and the picked face must be as
// they were.
TEST_F(FaceProjectionTest, SeveralFacesAreProjectedOneByOneAndTheSelectionComesBack)
{
    Mesh* model = stepModel({3, 8}, 8);
    const std::vector<Mesh*> regions = facade.Get3DModel2DProj_SelectFace(model);
    EXPECT_EQ(regions.size(), 2u);
    EXPECT_EQ(pocket->projected, (std::vector<std::vector<int32_t>>{{3}, {8}}));
    EXPECT_EQ(pocket->projectedPicked, (std::vector<int32_t>{3, 8}));
    EXPECT_EQ(model->selectedFaces, (std::vector<int32_t>{3, 8}));
    EXPECT_EQ(model->pickedFace, 8);
}

TEST_F(FaceProjectionTest, OneFaceOrAPlainMeshIsProjectedOnceUnchanged)
{
    Mesh* model = stepModel({5}, 5);
    Mesh* plain = rectangle(0, 0, 10, 10);
    EXPECT_EQ(facade.Get3DModel2DProj_SelectFace(model).size(), 1u);
    EXPECT_EQ(facade.Get3DModel2DProj_SelectFace(plain).size(), 1u);
    // The plain mesh still gets one projection, with an empty face list.
    EXPECT_EQ(pocket->projected, (std::vector<std::vector<int32_t>>{{5}, {}}));
    EXPECT_TRUE(facade.Get3DModel2DProj(QColor(Qt::red)).empty());
}

TEST(FaceProjectionGeometryTest, PointsOnLinesAndSegments)
{
    const glm::vec3 a(0, 0, 0);
    const glm::vec3 b(10, 0, 0);
    struct Case
    {
        glm::vec3 p;
        bool onSegment;
    };
    const Case cases[] = {
        {{10.05f, 0, 0}, true}, {{10.2f, 0, 0}, false},  {{5, 0.0005f, 0}, true},
        {{5, 0.01f, 0}, false}, {{-0.005f, 0, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPointOnSegment(a, b, c.p, 0.01f), c.onSegment) << c.p.x << " " << c.p.y;
    EXPECT_TRUE(isPointOnInfiniteLine(a, b, {50, 0, 0}, 0.01f));
    EXPECT_FALSE(isPointOnInfiniteLine(a, b, {50, 0.01f, 0}, 0.01f));
    // With both ends equal there is no direction: the line test accepts any point given here, even
    // at zero tolerance, while the segment test rejects the end point itself.
    EXPECT_TRUE(isPointOnInfiniteLine(a, a, {3, 4, 5}, 0.0f));
    EXPECT_FALSE(isPointOnSegment(a, a, a, 0.01f));
}

} // namespace
