// The records every generation operation builds: a ContourParam's defaults,
// the cutter's fields, the operation's safe position and depths, the ramp
// rule, and the loan of an operation's STEP face selection to the scene.

#include "model/Pocket2DPath.h"
#include "model/Ramping.h"
#include "model/Tool.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/gcode/ContourParamFill.h"
#include "workspace/Application.h"
#include "workspace/StepFaceLoan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// One row of the defaults table. The templated constructor lets a single array mix bools,
// integers, floats and doubles. The name only labels a failure; the member written beside it is
// what gets checked, so a row called "arcTolerance" reports on threadPitch.
struct DefaultCase
{
    // Every field compared as a double: bools as 0 and 1, floats widened.
    template <typename T>
    DefaultCase(const char* name, T value, double wanted)
        : field(name), actual(static_cast<double>(value)), expected(wanted)
    {
    }
    const char* field;
    double actual;
    double expected;
};

// The table is written by hand, so a field added to ContourParam goes unchecked until it gets a
// row here.
TEST(BridgeRecordsTest, NewRecordHoldsEveryDefault)
{
    const ContourParam p;
    // The values are compared exactly, which works because the wanted ones are whole numbers apart
    // from tabHeight. That one is written as 0.001f and widened, since the float nearest to 0.001
    // is not equal to the double 0.001.
    const DefaultCase cases[] = {
        {"machiningType", p.contourType, 0},
        {"positionOffset", p.positionOffset, 0},
        {"startDepth", p.startDepth, 0},
        {"baseStartDepth", p.chamferTipOffset, 0},
        {"endDepth", p.endDepth, 5.0},
        {"baseEndDepth", p.chamferEndDepth, 0},
        {"enableLastLayer", p.enableLastLayer, 0},
        {"finishLayerStepDown", p.finishStepDown, 1.0},
        {"stepOver", p.stepOver, 1.0},
        {"enableStartPosition", p.enableStartPosition, 0},
        {"rotaryStartMove", p.rotaryStartMove, 0},
        {"safeZ", p.safeZ, 15.0},
        {"startX", p.startX, 0},
        {"startY", p.startY, 0},
        {"startZ", p.startZ, 15.0},
        {"workDirection", p.workDirection, 1},
        {"pathOrder", p.pathOrder, 0},
        {"pathDirection", p.offsetDirection, 0},
        {"parallelAngle", p.parallelAngle, 0},
        {"toolType", p.toolType, 0},
        {"toolRadius", p.toolRadius, 1.0},
        {"toolAngle", p.toolAngle, 0},
        {"toolHalfAngle", p.toolHalfAngle, 0},
        {"tipRadius", p.tipRadius, 1.0},
        {"stepDown", p.stepDown, 1.0},
        {"feedrate", p.feedRate, 1.0},
        {"plungeFeedrate", p.plungeFeedRate, 1.0},
        {"spindleSpeed", p.spindleSpeed, 1000.0},
        {"toolNumber", p.toolNumber, 0},
        {"cornerRadius", p.cornerRadius, 0},
        {"supportTabs", p.tabsOn, 0},
        {"tabsWidth", p.tabWidth, 1.0},
        {"tabsHeight", p.tabHeight, static_cast<double>(0.001f)},
        {"useRamping", p.useRamping, 0},
        {"rampingDistance", p.rampingDistance, 1.0},
        {"rampAngle", p.rampAngle, 1.0},
        {"rampAngleZ", p.rampAngle2, 1.0},
        {"rampingZ", p.rampingZ, 1.0},
        {"rampByDistance", p.helixRamp, 0},
        {"coolant", p.coolant, 0},
        {"isDrill", p.isDrill, 0},
        {"useArcFitting", p.isThread, 0},
        {"isChamfer", p.chamferMode, 0},
        {"retractPosition", p.retractPosition, 0},
        {"retractZ", p.retractZ, 0},
        {"retractDistance", p.retractDistance, 0},
        {"boundType", p.boundType, 0},
        {"boundOffset", p.relief_bound_offset, 0},
        {"finishing", p.finishing, 0},
        {"reliefDirection", p.reliefDirection, 0},
        {"toolContainment", p.nToolContainment, 0},
        {"radialAllowance", p.radialAllowance, 0},
        {"axialAllowance", p.axialAllowance, 0},
        {"isSquareStockShape", p.isSquareStockShape, 1},
        {"passCount", p.passesNum, 1},
        {"passZOffset", p.laserZOffset, 0},
        {"alreadyChamfer", p.alreadyChamfer, 0},
        {"pathAngle", p.pathAngle, -1.0},
        {"fluteLength", p.fluteLength, 15.0},
        {"maxFeedrate", p.maxFeedRate, 3000.0},
        {"arcTolerance", p.threadPitch, 0},
        {"spiral", p.spiral, 0},
        {"useHelix", p.useHelix, 0},
        {"helixStartOffset", p.helixStartOffset, 0},
        {"useHelixRetract", p.useHelixRetract, 0},
        {"retractLayerDepth", p.retractLayerDepth, 0},
        {"sideAllowance", p.sideAllowance, 0},
        {"enableRestMachining", p.restMachining, 1},
    };
    for (const DefaultCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.field;
    // Strings and lists have no conversion to double, so they are checked outside the table.
    EXPECT_TRUE(p.toolId.empty());
    EXPECT_TRUE(p.toolName.empty());
    EXPECT_TRUE(p.supports.empty());
    EXPECT_TRUE(p.prePaths.isEmpty());
}

// Every value set here differs from the record's default, so a field that is not copied shows up.
// Diameters arrive halved: 6 gives a radius of 3, and a tip of 0.2 gives 0.1. The step-over of 40
// arrives as it is, not scaled by the diameter.
TEST(BridgeRecordsTest, CutterFieldsComeFromTheTool)
{
    Tool tool;
    tool.setId("{tool-1}");
    tool.setToolName(QString::fromUtf8("Fräser 6"));
    tool.setToolType(4);
    tool.setDiameter(6.0);
    tool.setTipDiameter(0.2);
    tool.setAngle(90.0);
    tool.setHalfAngle(45.0);
    tool.setCornerRadius(0.5);
    tool.setToolNumber(7);
    tool.setSpindleSpeed(18000);
    tool.setFeedrate(1200);
    tool.setPlungeFeedrate(300);
    tool.setStepDown(1.5);
    tool.setStepOver(40.0);
    tool.setCoolant(2);
    tool.setFluteLength(22.0);

    const ContourParam p = GetContourParam(&tool);
    EXPECT_EQ(p.toolId, "{tool-1}");
    // The name is expected in UTF-8, where the umlaut takes two bytes. The second escape ends by
    // itself at the "s", which is not a hex digit.
    EXPECT_EQ(p.toolName, "Fr\xC3\xA4ser 6");
    EXPECT_EQ(p.toolType, 4);
    EXPECT_FLOAT_EQ(p.toolRadius, 3.0f);
    EXPECT_FLOAT_EQ(p.tipRadius, 0.1f);
    EXPECT_FLOAT_EQ(p.toolAngle, 90.0f);
    EXPECT_FLOAT_EQ(p.toolHalfAngle, 45.0f);
    EXPECT_FLOAT_EQ(p.cornerRadius, 0.5f);
    EXPECT_EQ(p.toolNumber, 7);
    EXPECT_FLOAT_EQ(p.spindleSpeed, 18000.0f);
    EXPECT_FLOAT_EQ(p.feedRate, 1200.0f);
    EXPECT_FLOAT_EQ(p.plungeFeedRate, 300.0f);
    EXPECT_FLOAT_EQ(p.stepDown, 1.5f);
    EXPECT_DOUBLE_EQ(p.stepOver, 40.0);
    EXPECT_TRUE(p.coolant);
    // Only the kinds that say so take the flute length.
    EXPECT_FLOAT_EQ(p.fluteLength, 15.0f);

    // Coolant is a number on the tool but a flag in the record: 2 became true above, and 0 has to
    // become false.
    tool.setCoolant(0);
    EXPECT_FALSE(GetContourParam(&tool).coolant);
}

TEST(BridgeRecordsTest, SafePositionAndDepthsComeFromTheOperation)
{
    Pocket2DPath path;
    SafePosition safe;
    safe.setStartX(1.5);
    safe.setStartY(-2.5);
    // Start height 12 and safe height 20 differ from each other and from the default of 15 that
    // both fields share, so neither a swap nor a missed copy can pass.
    safe.setStartZ(12.0);
    safe.setSafeZ(20.0);
    path.setSafePosition(safe);
    path.getDepth()->setStartDepth(0.5);
    path.getDepth()->setEndDepth(7.25);
    path.getDepth()->setEnableLastLayer(true);
    path.getDepth()->setFinishStepDown(0.3);

    ContourParam base;
    // A radius other than the default 1 shows that SetContourParam adds to the record it is given:
    // the 4 has to come through, where a fresh record would bring back 1.
    base.toolRadius = 4.0f;
    const ContourParam p = SetContourParam(&path, base);
    EXPECT_FLOAT_EQ(p.startX, 1.5f);
    EXPECT_FLOAT_EQ(p.startY, -2.5f);
    EXPECT_FLOAT_EQ(p.startZ, 12.0f);
    EXPECT_FLOAT_EQ(p.safeZ, 20.0f);
    EXPECT_FLOAT_EQ(p.startDepth, 0.5f);
    EXPECT_FLOAT_EQ(p.endDepth, 7.25f);
    EXPECT_TRUE(p.enableLastLayer);
    EXPECT_FLOAT_EQ(p.finishStepDown, 0.3f);
    EXPECT_FLOAT_EQ(p.toolRadius, 4.0f);
}

// One ramp setting and its expected outcome. Type 1 works the angle out from the ramp length and
// the step-down, while type 0 takes `angle` in degrees. The expected angles are in radians.
struct RampCase
{
    const char* name;
    int type;
    bool on;
    double angle;
    float stepDown;
    double distance;
    double height;
    bool ok;
    double rampAngle;  // checked when ok
    double rampAngleZ; // checked when ok
};

// With type 1 each leg of a zig-zag drops half a step-down, so step-down 2 on length 4 gives a
// sine of 1/4. From height 1 the descent is 3, which takes two zig-zags, or four legs of 0.75, and
// a sine of 0.75/4 = 0.1875. A length of 0.9 is refused even with ramping off, as the sine would
// be 1/0.9, above 1. With type 0 the range matters only while ramping is on: 90 degrees passes, 0
// and 95 do not.
TEST(BridgeRecordsTest, RampRule)
{
    const double pi = 3.14159265359;
    const RampCase cases[] = {
        {"length under half a step-down, ramping off", 1, false, 0, 2.0f, 0.9, 0, false, 0, 0},
        {"length under half a step-down, ramping on", 1, true, 0, 2.0f, 0.9, 0, false, 0, 0},
        {"length 4, no descent", 1, true, 0, 2.0f, 4.0, 0, true, std::asin(0.25), std::asin(0.25)},
        {"length 4, descent from 1", 1, true, 0, 2.0f, 4.0, 1.0, true, std::asin(0.25),
         std::asin(0.1875)},
        {"zero length", 1, false, 0, 0.0f, 0.0, 0, false, 0, 0},
        {"fixed 30 degrees", 0, true, 30, 2.0f, 0.5, 0, true, 30 * pi / 180, 30 * pi / 180},
        {"fixed 90 degrees", 0, true, 90, 2.0f, 0.5, 0, true, 90 * pi / 180, 90 * pi / 180},
        {"fixed 0 degrees, ramping on", 0, true, 0, 2.0f, 0.5, 0, false, 0, 0},
        {"fixed 95 degrees, ramping on", 0, true, 95, 2.0f, 0.5, 0, false, 0, 0},
        {"fixed 0 degrees, ramping off", 0, false, 0, 2.0f, 0.5, 0, true, 0, 0},
    };
    for (const RampCase& c : cases) {
        // Names the row in a failure message, since the checks below are the same lines for every
        // row.
        SCOPED_TRACE(c.name);
        Ramping ramping;
        ramping.setUseRamping(c.on);
        ramping.setRampingType(static_cast<RampingType>(c.type));
        ramping.setAngle(c.angle);
        ramping.setRampingDistance(c.distance);
        ramping.setRampingZ(c.height);
        ContourParam p;
        p.stepDown = c.stepDown;
        const bool ok = fillContourParamRamp(p, ramping);
        // A wrong answer ends the whole test here, so the rows after it do not run.
        ASSERT_EQ(ok, c.ok);
        // These four are expected for refused rows too: the settings reach the record whether or
        // not an angle can be worked out.
        EXPECT_EQ(p.useRamping, c.on);
        EXPECT_FLOAT_EQ(p.rampingDistance, static_cast<float>(c.distance));
        EXPECT_FLOAT_EQ(p.rampingZ, static_cast<float>(c.height));
        EXPECT_EQ(p.helixRamp, c.type == 1);
        if (c.ok) {
            // Exact equality holds only because the expected angle is rounded to float like the
            // record's field; without the cast the double would rarely match.
            EXPECT_EQ(p.rampAngle, static_cast<float>(c.rampAngle));
            EXPECT_EQ(p.rampAngle2, static_cast<float>(c.rampAngleZ));
        }
    }
}

TEST(BridgeRecordsTest, PocketFurtherCutterDescendsFromTheStartDepth)
{
    // Step-down 1, ramp length 2, ramp height 2.5 and start depth 1: from
    // the ramp height the descent of 3.5 takes four zig-zags of 0.4375; from
    // the start depth the descent of 2.5 takes three of 2.5 / 6.
    Ramping ramping;
    ramping.setUseRamping(true);
    ramping.setRampingType(static_cast<RampingType>(1));
    ramping.setRampingDistance(2.0);
    ramping.setRampingZ(2.5);
    ContourParam p;
    p.stepDown = 1.0f;
    p.startDepth = 1.0f;
    ASSERT_TRUE(fillContourParamRamp(p, ramping));
    // The step-down of 1 limits a zig-zag: 3.5 in three would drop 1.17 each, so it takes four of
    // 0.875, and half of that is one leg, 0.4375.
    EXPECT_EQ(p.rampAngle2, static_cast<float>(std::asin(0.4375 / 2.0)));
    // Runs on the record the first call filled, so it has to replace rampAngle2. rampAngle keeps
    // to the step-down alone: half of 1 over the length of 2 is the 0.25 checked last.
    ASSERT_TRUE(fillContourParamRampFromStart(p, ramping));
    EXPECT_EQ(p.rampAngle2, static_cast<float>(std::asin((2.5 / 6.0) / 2.0)));
    EXPECT_EQ(p.rampAngle, static_cast<float>(std::asin(0.25)));
}

class StepFaceLoanTest : public ::testing::Test
{
protected:
    // Puts a mesh into the scene, where the loan can find it by uuid. The saved selection is set
    // to 42, a number that none of the tests lend or select, so that after a restore it can only
    // have come from the backup.
    Mesh* addMesh(int kind, std::vector<int32_t> faces, int32_t picked)
    {
        auto* mesh = new Mesh(nullptr, nullptr, kind);
        mesh->selectedFaces = faces;
        mesh->pickedFace = picked;
        mesh->savedSelectedFaces = {42};
        mesh->savedPickedFace = 42;
        app.getScene()->add("models", mesh);
        return mesh;
    }

    Application app{640, 480};
};

TEST_F(StepFaceLoanTest, LendsPositiveFacesOnceAndGivesThemBack)
{
    Mesh* step = addMesh(MeshType::StepModel, {1, 2}, 2);
    Mesh* empty = addMesh(MeshType::StepModel, {3}, 3);
    Mesh* plain = addMesh(MeshType::Model, {9}, 9);
    Pocket2DPath path;
    // Four entries for four outcomes. From the first, 0 and -2 are dropped as not positive and the
    // second 5 as a repeat, which leaves 5 and 7 in their order. The second has no usable face,
    // the third names a mesh that is not a STEP model, and the last names no mesh at all.
    path.setStepMeshFaceSelectionMap({{step->uuid, {5, 0, 7, 5, -2}},
                                      {empty->uuid, {0, -1}},
                                      {plain->uuid, {4}},
                                      {"no-such-mesh", {6}}});

    StepFaceSelectionBackup backup = applyPathStepFaceSelection(&path);
    // Only the two STEP meshes are backed up; the plain mesh and the unknown uuid leave no entry.
    EXPECT_EQ(backup.size(), 2u);
    EXPECT_EQ(step->selectedFaces, (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(*step->savedSelectedFaces, (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(step->pickedFace, 7);
    EXPECT_EQ(step->savedPickedFace, 7);
    // An operation that lists no usable face still takes over the mesh: its own selection of 3 is
    // cleared for the loan, not left showing.
    EXPECT_TRUE(empty->selectedFaces.empty());
    EXPECT_EQ(empty->pickedFace, -1);
    EXPECT_EQ(plain->selectedFaces, (std::vector<int32_t>{9}));

    // Giving back also empties the backup, so the same loan cannot be returned a second time over
    // a later selection.
    restoreStepFaceSelectionBackup(backup);
    EXPECT_TRUE(backup.empty());
    EXPECT_EQ(step->selectedFaces, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(step->pickedFace, 2);
    // The saved pair has to come back as well as the live one, because the loan overwrote both.
    EXPECT_EQ(*step->savedSelectedFaces, (std::vector<int32_t>{42}));
    EXPECT_EQ(step->savedPickedFace, 42);
    EXPECT_EQ(empty->selectedFaces, (std::vector<int32_t>{3}));
    EXPECT_EQ(empty->pickedFace, 3);
}

TEST_F(StepFaceLoanTest, NothingIsLentWithoutAnOperation)
{
    // A STEP mesh with a selection is present, so the empty backup comes from the null operation
    // and not from an empty scene.
    addMesh(MeshType::StepModel, {1}, 1);
    EXPECT_TRUE(applyPathStepFaceSelection(nullptr).empty());
}

} // namespace
