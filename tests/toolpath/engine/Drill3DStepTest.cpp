// The 3D drill on a STEP block written through OpenCASCADE and loaded as
// the program loads it: what a drill can make of its holes (the flute and
// the stick-out against the depth, the drill against the hole's diameter,
// a counterbore left), and how far a through hole is drilled.

#include "tests/support/EngineScene.h"
#include "tests/support/StepScene.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "model/ToolType.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "toolpath/engine/DrillHoleFit.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/PathHelper.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace DrillHoleFit;
using Ids = std::vector<int32_t>;

// The block, 80 x 60 x 25 with its top at z 0: a blind 6.8 mm
// hole 18 deep at (20, 30) and a 10 mm through hole under a 16 mm
// counterbore 6 deep at (55, 30).
class DrillOnStepBlock : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test body but not TearDown, so the tests can use model
    // without checking it for null.
    void SetUp() override
    {
        using namespace brenwick::test::stepkit;
        view.mainScene = &world.scene;
        SceneView::install(&view);
        ASSERT_TRUE(folder.isValid());
        std::string error;
        model = loadIntoScene(
            world.scene,
            boxWithBores(80, 60, 25, {{20, 30, 3.4, 18}, {55, 30, 8, 6}, {55, 30, 5, 0}}), 25,
            folder.filePath("block.step").toStdString(), error);
        ASSERT_NE(model, nullptr) << error;
    }
    // The view is a member of the fixture, so it must be uninstalled before the fixture dies. The
    // working height is shared by the whole program and goes back to its earlier value, so that no
    // test changes the next one's depths.
    void TearDown() override
    {
        SceneView::install(nullptr);
        PathContant::working_height = savedHeight;
    }

    // Finds the faces by radius, so the tests do not depend on how the loaded file numbers them. A
    // wall may consist of several faces, and a radius that matches none gives an empty list.
    Ids wallOf(double radius) const
    {
        Ids ids;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == 1 && std::abs(r.radius - radius) < 1e-3)
                ids.push_back(r.faceIndex);
        return ids;
    }
    // Sets the selection and the picked face together, so that they agree: the last face is the
    // picked one, and -1 stands for an empty selection.
    void pick(const Ids& faces)
    {
        model->selectedFaces = faces;
        model->pickedFace = faces.empty() ? -1 : faces.back();
    }

    brenwick::test::EngineScene world;
    // Declared after world, whose scene it points to, so it is destroyed first.
    SceneView view;
    QTemporaryDir folder;
    Mesh* model = nullptr;
    // Read when the fixture is built, before SetUp can load anything that might change it.
    double savedHeight = PathContant::working_height;
};

// The shipped 3D drill: 3.175 mm, flute 9.52, 21.52 out of the holder,
// a 118 degree point.
constexpr DrillTool kShippedDrill{3.175, 9.52, 21.52, 59.0};

bool mentions(const std::vector<std::string>& texts, const std::string& part)
{
    // Looks for a part of a text, so the tests fix the numbers and key words of a message but not
    // its whole wording.
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

TEST_F(DrillOnStepBlock, DrillToolFitsMeasuresTheHoles)
{
    Ids both = wallOf(3.4);
    const Ids through = wallOf(5.0);
    both.insert(both.end(), through.begin(), through.end());
    ASSERT_EQ(both.size() >= 2, true);
    pick(both);
    const std::vector<DrillHole> holes = measureDrillHoles(world.scene, {model});
    ASSERT_EQ(holes.size(), 2u);
    // Looks a hole up by its centre's x, so the test does not depend on the order in which the
    // holes are returned.
    const auto at = [&](float x) {
        return *std::find_if(holes.begin(), holes.end(),
                             [&](const DrillHole& h) { return std::abs(h.centre.x - x) < 0.01f; });
    };
    const DrillHole blind = at(20.0f);
    EXPECT_NEAR(blind.diameter, 6.8, 1e-6);
    EXPECT_NEAR(blind.centre.y, 30.0, 1e-3);
    EXPECT_NEAR(blind.bottomDepth, 18.0, 1e-3);
    EXPECT_FALSE(blind.through);
    EXPECT_TRUE(blind.counterbores.empty());
    const DrillHole bored = at(55.0f);
    EXPECT_NEAR(bored.diameter, 10.0, 1e-6);
    // Depths count downwards from the block's top at z 0. This hole's own wall begins at the
    // counterbore's floor, 6, and ends at the block's bottom, 25.
    EXPECT_NEAR(bored.topDepth, 6.0, 1e-3);
    EXPECT_NEAR(bored.bottomDepth, 25.0, 1e-3);
    EXPECT_TRUE(bored.through);
    // Only walls of radius 3.4 and 5 were picked; the counterbore of radius 8 has to be found from
    // the hole itself.
    ASSERT_EQ(bored.counterbores.size(), 1u);
    EXPECT_NEAR(bored.counterbores[0].diameter, 16.0, 1e-6);
    EXPECT_NEAR(bored.counterbores[0].height, 6.0, 1e-3);
    // Measuring must leave the user's selection as it was.
    EXPECT_EQ(model->selectedFaces, both);
}

TEST_F(DrillOnStepBlock, DrillToolFitsEachDrillAgainstTheHoles)
{
    pick(wallOf(3.4));
    const std::vector<DrillHole> blind = measureDrillHoles(world.scene, {model});
    // pick replaces the selection, so each list holds one hole and the two can be checked against
    // a drill separately.
    pick(wallOf(5.0));
    const std::vector<DrillHole> bored = measureDrillHoles(world.scene, {model});
    ASSERT_EQ(blind.size(), 1u);
    ASSERT_EQ(bored.size(), 1u);
    const double stockBottom = 25.0;

    struct Case
    {
        const char* name;
        DrillTool tool;
        const std::vector<DrillHole>& holes;
        std::vector<std::string> refusals; // a part of each, in order
        std::vector<std::string> notes;
    };
    // The blind hole needs 18 of flute and of stick-out, so the shipped drill fails on its 9.52
    // flute but not on its 21.52 stick-out. Through the bored hole it must go 25 plus a point of
    // 0.95, which is 25.95, and both fall short. A drill of the hole's own diameter gets neither a
    // refusal nor a note about size.
    const Case cases[] = {
        {"the shipped drill, 18 deep into 6.8",
         kShippedDrill,
         blind,
         {"is 18.00 mm deep, but the drill's flute is only 9.52"},
         {"smaller than the hole of diameter 6.80"}},
        {"the shipped drill through the counterbored hole",
         kShippedDrill,
         bored,
         {"flute is only 9.52", "stands only 21.52 mm out of its holder"},
         {"smaller than the hole of diameter 10.00",
          "counterbore of diameter 16.00 and depth 6.00"}},
        {"a 6.8 mm drill, long enough", {6.8, 20.0, 30.0, 59.0}, blind, {}, {}},
        {"an 8 mm drill in the 6.8 mm hole",
         {8.0, 20.0, 30.0, 59.0},
         blind,
         {"larger than the hole of diameter 6.80"},
         {}},
        // 25 deep plus its 118 degree point, 3.00 below the stock, from
        // the counterbore's floor at 6: 22.00 of flute.
        {"a 10 mm drill just long enough", {10.0, 22.01, 28.01, 59.0}, bored, {}, {"counterbore"}},
        {"a 10 mm drill a little short",
         {10.0, 21.9, 28.01, 59.0},
         bored,
         {"flute"},
         {"counterbore"}},
    };
    for (const Case& c : cases) {
        const Findings found = drillFindings(c.tool, c.holes, stockBottom);
        // The counts catch a message that no case expects; the loops then look for each expected
        // part anywhere in the list.
        EXPECT_EQ(found.refusals.size(), c.refusals.size()) << c.name;
        for (const std::string& part : c.refusals)
            EXPECT_TRUE(mentions(found.refusals, part)) << c.name << ": " << part;
        EXPECT_EQ(found.notes.size(), c.notes.size()) << c.name;
        for (const std::string& part : c.notes)
            EXPECT_TRUE(mentions(found.notes, part)) << c.name << ": " << part;
    }
}

TEST(DrillToolFitsPoint, TheLengthOfADrillsPoint)
{
    // The shipped drill's 118 degree point: 0.95 mm short of its full
    // diameter at the tip.
    EXPECT_NEAR(pointLength(3.175, 59.0), 0.954, 1e-3);
    EXPECT_NEAR(pointLength(10.0, 45.0), 5.0, 1e-9);
    EXPECT_EQ(pointLength(3.175, 0.0), 0.0);
    EXPECT_EQ(pointLength(3.175, 90.0), 0.0);
    EXPECT_EQ(pointLength(0.0, 59.0), 0.0);
}

// The deepest cutting peck of a drill run.
double deepestPeck(const PathGenerator& generator)
{
    // Cutting depths are negative, so a run without a path or without cuts returns 0 and fails
    // against every depth expected below.
    double deepest = 0.0;
    if (generator.pathHelper)
        for (const PathVertex& v : generator.pathHelper->vertices)
            if (v.moveKind == PathVertex::kCut)
                deepest = std::min(deepest, v.z);
    return deepest;
}

TEST_F(DrillOnStepBlock, DrillBreakthroughLeavesAThroughHoleByThePoint)
{
    struct Case
    {
        const char* name;
        Ids faces;
        double diameter;
        int32_t toolType;
        double deepest;
    };
    // The point of a 10 mm drill, 3.004 long, is worked out here without pointLength, so an error
    // there cannot hide in the expected value. The through hole then ends at -28.004.
    const double point10 = 5.0 / std::tan(59.0 * 3.14159265358979323846 / 180.0);
    // The blind hole gets no point added, since the drill must stop at its floor. The end mill
    // runs with the same half angle of 59 as the drills, so its -25 shows that the tool type
    // decides whether the point counts.
    const Case cases[] = {
        {"through: past the stock bottom by the point", wallOf(5.0), 10.0,
         static_cast<int32_t>(ToolType::Drill), -(25.0 + point10)},
        {"blind: to its floor", wallOf(3.4), 6.8, static_cast<int32_t>(ToolType::Drill), -18.0},
        {"through with a flat end mill: cut full width at the tip", wallOf(5.0), 10.0,
         static_cast<int32_t>(ToolType::FlatEnd), -25.0},
    };
    for (const Case& c : cases) {
        pick(c.faces);
        // A new generator for each case, so deepestPeck sees no vertices of an earlier run.
        PathGenerator generator(&world.scene);
        generator.setSelectedMeshes({model});
        ContourParam p;
        p.contourType = 5;
        p.isDrill = true;
        p.toolType = c.toolType;
        p.toolRadius = static_cast<float>(c.diameter / 2.0);
        p.toolHalfAngle = 59.0f;
        // Neither 25 nor 28.004 is a multiple of 3, so the expected depths also show that the last
        // peck ends on the full depth.
        p.stepDown = 3.0f;
        // The stock's thickness. The drill still has to pass it by its point in the through hole.
        p.measuredDepthLimit = 25.0f;
        p.retractPosition = 1;
        p.retractZ = 2.0f;
        // Starts at a value other than the expected 0, so a run that never sets the result fails.
        int result = -1;
        generator.generateToScene3D_Drill(p, result, false);
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_NEAR(deepestPeck(generator), c.deepest, 1e-3) << c.name;
    }
}

} // namespace
