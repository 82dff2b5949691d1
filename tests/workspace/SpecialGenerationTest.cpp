// Thread, V-bit, rotary relief, knife and laser generation over recording
// generators.

#include "tests/support/FacadeView.h"
#include "tests/workspace/BridgeFakes.h"

#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "model/Ramping.h"
#include "model/RotationReliefPath.h"
#include "model/TangentialCutPath.h"
#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "model/VToolPath.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

namespace {

using bridgetest::cutter;
using bridgetest::FakeWorkspace;
using bridgetest::PreviewMap;

// The angle (60) and half angle (10) disagree, so a test can tell which one reaches the generator.
// A thread record is expected to hold 30, which is half of 60 and not the stored 10.
Tool* threadCutter(double nominal, double pitch, double drill)
{
    Tool* tool = cutter(4.0, 0.5, 6);
    tool->setThreadSpecification(nominal);
    tool->setPitch(pitch);
    tool->setDrillDiameter(drill);
    tool->setAngle(60.0);
    tool->setHalfAngle(10.0);
    tool->setCoolant(1);
    return tool;
}

// True when the map has entries and each id in it names a mesh in the scene whose material hides
// the rapids. An empty map or an id with no mesh gives false, so a false result does not by itself
// mean that rapids are shown.
bool showsOnlyCuts(Scene* scene, const PreviewMap& map)
{
    bool all = !map.empty();
    for (const auto& entry : map)
        for (const std::string& id : entry.second) {
            Mesh* mesh = scene->getMeshById(id);
            // The mesh test has to stand before the cast, since && stops there for an id the scene
            // no longer knows. The static_cast is unchecked: the ids passed in must belong to
            // meshes that carry a GCodeMaterial.
            all =
                all && mesh && static_cast<GCodeMaterial*>(mesh->material.get())->showOnlySlowMove;
        }
    return all;
}

// Holds one mesh of each kind: the drawn rectangle, which 2D threads and V-bit cuts accept, and
// the STEP model, which 3D threads need.
class ThreadVBitTest : public ::testing::Test, protected FakeWorkspace
{
protected:
    Interaction& facade = facadeWorkingWith(*Interaction::getInstance(), app.workspaceView.get());
    Mesh* hole = rectangle(0, 0, 10, 10);
    Mesh* model = stepModel({}, -1);
};

TEST_F(ThreadVBitTest, LayerDepthFromTheThreadAndTheHole)
{
    struct Case
    {
        bool inside;
        int layers;
        // Half the difference between the nominal diameter and the hole or minor diameter, shared
        // among the layers. External: (10 - 8.37625) / 2 = 0.811875, over 3 layers 0.270625.
        // Internal, with the 8.5 drill: (10 - 8.5) / 2 = 0.75, over 2 layers 0.375. A count of 0
        // is taken as one layer, so the depth stays 0.75.
        double layerDepth;
    };
    // External 10 x 1.5: minor diameter 10 - 1.0825 * 1.5 = 8.37625.
    const Case cases[] = {{false, 3, 0.270625}, {true, 2, 0.375}, {true, 0, 0.75}};
    for (const Case& c : cases) {
        Thread2DPath path;
        path.appendTool(threadCutter(10.0, 1.5, 8.5));
        // A second cutter with other sizes shows which one is read: the expected nominal size of
        // 10 and the depths come from the first.
        path.appendTool(threadCutter(20.0, 2.5, 17.5));
        path.setSelectedMeshesUuid({hole->uuid});
        path.inSide = c.inside;
        path.fencengshu = c.layers;
        path.jiaJiao = 60.0;
        path.setStartXYZ = true;
        ASSERT_EQ(facade.generate2DThreadPath(&path, false), 0);
        const Screw2DPara& p = screw->handed;
        EXPECT_NEAR(p.layerDepth, c.layerDepth, 1e-12) << c.inside << c.layers;
        EXPECT_EQ(p.layerCount, std::max(1, c.layers));
        EXPECT_EQ(p.threadSpecification, 10.0);
        EXPECT_EQ(p.includedAngle, 60.0);
        // The path sets the one flag setStartXYZ, and both start flags of the record are expected
        // to be on.
        EXPECT_TRUE(p.useStartPoint);
        EXPECT_TRUE(p.enableStartPosition);
        EXPECT_FLOAT_EQ(p.toolHalfAngle, 30.0f);
        // The cutter was given coolant 1, but the thread record is expected without it.
        EXPECT_FALSE(p.coolant);
        EXPECT_EQ(screw->listed.layerDepth, p.layerDepth);
    }
}

TEST_F(ThreadVBitTest, ThreadsNeedACutterAndTheirKindOfMesh)
{
    Thread2DPath flat;
    flat.appendTool(threadCutter(10.0, 1.5, 8.5));
    flat.setSelectedMeshesUuid({model->uuid});
    EXPECT_EQ(facade.generate2DThreadPath(&flat, false), -6);
    flat.clearTools();
    // The mesh selected is still the wrong kind, so getting -5 here instead of -6 shows that the
    // cutter is checked before the mesh.
    EXPECT_EQ(facade.generate2DThreadPath(&flat, false), -5);

    Thread3DPath solid;
    solid.appendTool(threadCutter(10.0, 1.5, 8.5));
    solid.setSelectedMeshesUuid({hole->uuid});
    EXPECT_EQ(facade.generate3DThreadPath(&solid, false), -6);
    // Refused input must be turned away before a generator starts, so neither the 2D nor the 3D
    // one has run by now.
    EXPECT_EQ(screw->log.runs + thread->log.runs, 0);

    solid.setSelectedMeshesUuid({model->uuid});
    solid.offset = 0.25;
    ASSERT_EQ(facade.generate3DThreadPath(&solid, false), 0);
    EXPECT_EQ(thread->handed.offset, 0.25);
}

TEST_F(ThreadVBitTest, FailedThreadStillNamesWhatTheGeneratorReported)
{
    Thread2DPath path;
    path.appendTool(threadCutter(10.0, 1.5, 8.5));
    path.setSelectedMeshesUuid({hole->uuid});
    path.setMapGcodeMeshesUuid({{0, {"kept"}}});
    // The script gives the number of previews to make, the result to return and the time to
    // report: here one preview, -2 and 6 seconds.
    screw->log.script = {1, -2, 6.0, false};
    EXPECT_EQ(facade.generate2DThreadPath(&path, false), -2);
    // The failed run still replaces the "kept" entry with the generator's own map. A failed V-bit
    // run does the opposite and leaves the path's map alone.
    EXPECT_EQ(path.getMapGcodeMeshesUuid(), screw->getGcodeMeshesUuidMap());
    EXPECT_EQ(path.getEstimatedProcessingTime(), 6.0);
    EXPECT_TRUE(showsOnlyCuts(app.getScene(), path.getMapGcodeMeshesUuid()));
}

TEST_F(ThreadVBitTest, VBitHandsOneRecordPerCutterInOrder)
{
    VToolPath path;
    Tool* first = cutter(6.0, 1.0, 2);
    first->setAngle(90.0);
    first->setHalfAngle(30.0);
    path.appendTool(first);
    path.appendTool(cutter(3.0, 1.0, 2));
    path.setSelectedMeshesUuid({hole->uuid});
    path.setPathOrder(static_cast<PathOrderCLear>(7));
    path.setEnableStartPosition(true);
    vpath->log.script = {1, 0, 8.0, false};
    ASSERT_EQ(facade.generate2DVToolPath(&path), 0);
    ASSERT_EQ(vpath->log.list.size(), 2u);
    EXPECT_FLOAT_EQ(vpath->log.list[0].toolRadius, 3.0f);
    // Here the stored half angle of 30 is passed on, not half of the 90 degree angle, unlike the
    // thread record.
    EXPECT_FLOAT_EQ(vpath->log.list[0].toolHalfAngle, 30.0f);
    EXPECT_FLOAT_EQ(vpath->log.list[1].toolRadius, 1.5f);
    // The path asks for order 7 and a start position, but neither reaches the V-bit record.
    EXPECT_EQ(vpath->log.list[0].pathOrder, 0);
    EXPECT_FALSE(vpath->log.list[0].enableStartPosition);
    EXPECT_EQ(path.getEstimatedProcessingTime(), 8.0);
    EXPECT_TRUE(showsOnlyCuts(app.getScene(), path.getMapGcodeMeshesUuid()));

    vpath->log.script = {1, -1, 9.0, false};
    // Taken before the failing run: its previews must leave the scene while the path goes on
    // naming those of the earlier, successful run.
    const PreviewMap before = path.getMapGcodeMeshesUuid();
    EXPECT_EQ(facade.generate2DVToolPath(&path), -1);
    const bridgetest::PreviewMap made = vpath->getGcodeMeshesUuidMap();
    // Makes sure a preview was really made, since the loop below would pass on an empty list
    // without checking anything.
    ASSERT_EQ(made.at(0).size(), 1u);
    for (const std::string& id : made.at(0))
        EXPECT_EQ(app.getScene()->getMeshById(id), nullptr);
    EXPECT_EQ(path.getMapGcodeMeshesUuid(), before);
}

class RotaryReliefGenTest : public ::testing::Test, protected FakeWorkspace
{
protected:
    // Three cutters with values that differ by position, so a record can be traced to its cutter.
    // The fixture's list owns the path; the returned pointer is good until the fixture is
    // destroyed.
    RotationReliefPath* rotary3()
    {
        auto* path = new RotationReliefPath();
        owned.emplace_back(path);
        path->appendTool(cutter(6.0));
        path->appendTool(cutter(4.0));
        path->appendTool(cutter(2.0));
        path->getTools()[1]->setFluteLength(12.0);
        // Two side allowances for three cutters. The first record gets 0.3, while the second
        // cutter's is expected to be 0 in spite of the 0.5 stored here.
        path->setLstSideAllowance({0.3, 0.5});
        path->setMachiningAllowance({0.4, 0.2, 0.1});
        path->setListFinishing({false, false, true});
        path->setEnableStartPosition(true);
        path->setIsSquareStockShape(false);
        path->setHaveTailTop(true);
        return path;
    }
    Interaction& facade = facadeWorkingWith(*Interaction::getInstance(), app.workspaceView.get());
    std::vector<std::unique_ptr<Paths>> owned;
};

TEST_F(RotaryReliefGenTest, RecordsPerCutter)
{
    RotationReliefPath* path = rotary3();
    rotary->log.script = {1, 0, 50.0, false};
    // An old time that the run must overwrite with the 50 its generator reports.
    path->setEstimatedProcessingTime(11.0);
    ASSERT_EQ(facade.generateRotationReliefPath(path), 0);
    EXPECT_FALSE(rotary->newer);
    EXPECT_FLOAT_EQ(rotary->handed.sideAllowance, 0.3f);
    EXPECT_TRUE(rotary->handed.enableStartPosition);
    EXPECT_FALSE(rotary->handed.isSquareStockShape);
    EXPECT_TRUE(rotary->handed.haveTailTop);
    EXPECT_FLOAT_EQ(rotary->handed.axialAllowance, 0.4f);
    // The first cutter travels in the handed record and the list holds the rest, so entry 0 is the
    // second cutter and entry 1 the third.
    ASSERT_EQ(rotary->log.list.size(), 2u);
    const ContourParam& second = rotary->log.list[0];
    const ContourParam& third = rotary->log.list[1];
    EXPECT_FLOAT_EQ(second.sideAllowance, 0.0f);
    // The start position and the round stock set on the path reach the first record but not this
    // one, while the tail top setting reaches both.
    EXPECT_FALSE(second.enableStartPosition);
    EXPECT_TRUE(second.isSquareStockShape);
    EXPECT_TRUE(second.haveTailTop);
    EXPECT_FLOAT_EQ(second.fluteLength, 12.0f);
    EXPECT_FLOAT_EQ(second.axialAllowance, 0.2f);
    EXPECT_FLOAT_EQ(third.axialAllowance, 0.1f);
    EXPECT_TRUE(third.finishing);
    // The rotary run stores its previews and the time its moves take.
    EXPECT_EQ(path->getMapGcodeMeshesUuid(), rotary->getMapGcodeMeshesUuid());
    EXPECT_EQ(path->getEstimatedProcessingTime(), 50.0);
    EXPECT_TRUE(showsOnlyCuts(app.getScene(), path->getMapGcodeMeshesUuid()));
}

TEST_F(RotaryReliefGenTest, NewerPlanningPassesNoSideAllowance)
{
    RotationReliefPath* path = rotary3();
    ASSERT_EQ(facade.generateToolPath4dPath(path), 0);
    EXPECT_TRUE(rotary->newer);
    // The path still stores 0.3 for the first cutter; this planning must not pass it on.
    EXPECT_FLOAT_EQ(rotary->handed.sideAllowance, 0.0f);
}

TEST_F(RotaryReliefGenTest, SecondCuttersRampFailureStopsTheRun)
{
    RotationReliefPath* path = rotary3();
    // The second cutter steps down 2.0 and its neighbours 1.0, which singles it out against the
    // ramp distance of 0.9.
    path->getTools()[1]->setStepDown(2.0);
    for (Tool* tool : {path->getTools()[0], path->getTools()[2]})
        tool->setStepDown(1.0);
    Ramping ramping;
    ramping.setRampingType(static_cast<RampingType>(1));
    ramping.setRampingDistance(0.9);
    path->setRamping(ramping);
    EXPECT_EQ(facade.generateRotationReliefPath(path), -3);
    // The ramps are checked before generation begins, so the first cutter is not run on its own
    // either.
    EXPECT_EQ(rotary->log.runs, 0);
}

class KnifeLaserGenTest : public ::testing::Test, protected FakeWorkspace
{
protected:
    Interaction& facade = facadeWorkingWith(*Interaction::getInstance(), app.workspaceView.get());
    Mesh* outline = rectangle(0, 0, 40, 30);
};

TEST_F(KnifeLaserGenTest, KnifeUsesTheFirstCutterAndKeepsRapidsVisible)
{
    TangentialCutPath path;
    path.appendTool(cutter(6.0));
    path.appendTool(cutter(4.0));
    path.appendTool(cutter(2.0));
    path.setSelectedMeshesUuid({outline->uuid});
    path.setEnableStartPosition(true);
    Ramping ramping;
    ramping.setRampingType(static_cast<RampingType>(1));
    ramping.setRampingDistance(0.0); // would fail the ramp rule if it were read
    path.setRamping(ramping);
    blade->log.script = {1, 0, 14.0, false};
    ASSERT_EQ(facade.generateTangentialCutPath(&path), 0);
    EXPECT_FLOAT_EQ(blade->handed.toolRadius, 3.0f);
    EXPECT_TRUE(blade->handed.enableStartPosition);
    EXPECT_EQ(path.getEstimatedProcessingTime(), 14.0);
    EXPECT_EQ(path.getMapGcodeMeshesUuid(), blade->getMapGcodeMeshesUuid());
    // The knife's preview keeps its rapids in view, where the thread, V-bit, rotary and laser
    // vector previews hide theirs.
    EXPECT_FALSE(showsOnlyCuts(app.getScene(), path.getMapGcodeMeshesUuid()));
}

TEST_F(KnifeLaserGenTest, LaserSettingsPassAsStored)
{
    LaserVectorPath vector;
    vector.setSelectedMeshesUuid({outline->uuid});
    vector.setLinesPerInch(254);
    vector.setLineInterval(0.1f);
    vector.setSpeed(1500.0f);
    vector.setPassesNum(3);
    vector.setEstimatedProcessingTime(17.0);
    laser->log.script = {1, 0, 0.0, false};
    ASSERT_EQ(facade.generateLaserVectorPath(&vector), 0);
    EXPECT_EQ(laser->vector.linesPerInch, 254);
    EXPECT_FLOAT_EQ(laser->vector.lineInterval, 0.1f);
    EXPECT_FLOAT_EQ(laser->vector.speed, 1500.0f);
    EXPECT_EQ(laser->vector.passesNum, 3);
    // The path sets no maximum feedrate, so this value has to come from outside it.
    EXPECT_EQ(laser->vector.maxFeedrate, 4321.0);
    // The generator reports a time of 0, and the 17 already stored on the path must survive.
    EXPECT_EQ(vector.getEstimatedProcessingTime(), 17.0);
    EXPECT_TRUE(showsOnlyCuts(app.getScene(), vector.getMapGcodeMeshesUuid()));

    LaserImagePath image;
    image.setMapGcodeMeshesUuid({{0, {"kept"}}});
    laser->log.script = {0, -1, 0.0, false};
    EXPECT_EQ(facade.generateLaserImagePath(&image), -1);
    // A failed image run that made no previews leaves the path's earlier map as it was.
    EXPECT_EQ(image.getMapGcodeMeshesUuid(), (PreviewMap{{0, {"kept"}}}));

    // Without a laser generator the call still returns 0 and not an error. This step comes last
    // because the runs above need the generator.
    app.laserPathGenerator.reset();
    EXPECT_EQ(facade.generateLaserVectorPath(&vector), 0);
}

} // namespace
