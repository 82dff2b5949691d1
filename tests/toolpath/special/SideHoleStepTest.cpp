// A hole on a block's side (its axis level, along X or along Y) picked
// through its wall, on seeded STEP blocks that have an upright hole too:
// the drill and the thread mill, which work from above only, say that a
// side hole cannot be made from above and name its axis; the side hole is
// never measured as an upright hole at its middle, and the upright hole
// beside it is drilled as before.

#include "tests/support/EngineScene.h"
#include "tests/support/StepKit.h"
#include "tests/support/StepScene.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/StepFaceSelection.h"
#include "scene/Mesh.h"
#include "scene/SceneView.h"
#include "toolpath/engine/DrillHoleFit.h"
#include "toolpath/engine/DrillNoHolePick.h"
#include "toolpath/engine/PathContant.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct SideBlock
{
    double length = 100.0, width = 60.0, height = 30.0;
    bool alongX = true;    // the side hole's axis
    double across = 30.0;  // where it stands across its axis
    double level = 15.0;   // its axis' height above the floor
    double diameter = 8.0; // of the side hole
    double uprightX = 20.0, uprightY = 20.0, uprightDiameter = 6.0;
};

SideBlock seededBlock(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    SideBlock b;
    b.length = 80.0 + 40.0 * unit(random);
    b.width = 50.0 + 30.0 * unit(random);
    b.height = 25.0 + 15.0 * unit(random);
    b.alongX = seed % 2 == 0;
    b.diameter = 5.0 + 6.0 * unit(random);
    b.level = b.height * (0.4 + 0.2 * unit(random));
    const double span = b.alongX ? b.width : b.length;
    b.across = span * (0.45 + 0.1 * unit(random));
    b.uprightDiameter = 4.0 + 4.0 * unit(random);
    // The upright hole stays clear of the side hole.
    b.uprightX = b.alongX ? 0.25 * b.length : 0.15 * b.length;
    b.uprightY = b.alongX ? 0.15 * b.width : 0.25 * b.width;
    return b;
}

TopoDS_Shape shapeOf(const SideBlock& b)
{
    using namespace brenwick::test::stepkit;
    TopoDS_Shape shape = boxWithBores(b.length, b.width, b.height,
                                      {{b.uprightX, b.uprightY, b.uprightDiameter / 2.0, 0.0}});
    const gp_Pnt start =
        b.alongX ? gp_Pnt(-1.0, b.across, b.level) : gp_Pnt(b.across, -1.0, b.level);
    const double through = (b.alongX ? b.length : b.width) + 2.0;
    return cut(shape, BRepPrimAPI_MakeCylinder(gp_Ax2(start, b.alongX ? gp::DX() : gp::DY()),
                                               b.diameter / 2.0, through)
                          .Shape());
}

class SideHoleSaid : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    void TearDown() override
    {
        SceneView::install(nullptr);
        PathContant::working_height = savedHeight;
    }

    // The round faces whose axis lies level: the side hole's wall.
    std::vector<int32_t> sideWall() const
    {
        std::vector<int32_t> ids;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == StepSurfaceKind::Cylinder && glm::length(r.axis) > 0 &&
                std::abs(r.axis.z) < 0.01f * glm::length(r.axis))
                ids.push_back(r.faceIndex);
        return ids;
    }
    std::vector<int32_t> uprightWall() const
    {
        std::vector<int32_t> ids;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.surfaceKind == StepSurfaceKind::Cylinder && glm::length(r.axis) > 0 &&
                std::abs(r.axis.z) > 0.99f * glm::length(r.axis))
                ids.push_back(r.faceIndex);
        return ids;
    }

    SceneView view;
    QTemporaryDir folder;
    Mesh* model = nullptr;
    double savedHeight = PathContant::working_height;
};

TEST_F(SideHoleSaid, ASideHoleIsSaidWithItsAxisOnEveryBlock)
{
    for (unsigned seed : {4u, 11u, 26u, 37u}) {
        const SideBlock b = seededBlock(seed);
        const std::string label = "seed " + std::to_string(seed);
        std::string error;
        brenwick::test::EngineScene world;
        view.mainScene = &world.scene;
        SceneView::install(&view);
        model = brenwick::test::stepkit::loadIntoScene(
            world.scene, shapeOf(b), b.height,
            folder.filePath(QStringLiteral("side%1.step").arg(seed)).toStdString(), error);
        ASSERT_NE(model, nullptr) << label << ": " << error;
        const std::vector<int32_t> side = sideWall();
        ASSERT_FALSE(side.empty()) << label;
        const char* axis = b.alongX ? "along X" : "along Y";
        for (int32_t face : side) {
            const std::string what = label + ", face " + std::to_string(face);
            model->selectedFaces = {face};
            model->pickedFace = face;
            const DrillHoleFit::Findings found = DrillNoHolePick::findings({model});
            ASSERT_EQ(found.refusals.size(), 1u) << what;
            const std::string& said = found.refusals.front();
            EXPECT_NE(said.find("side hole"), std::string::npos) << what << ": " << said;
            EXPECT_NE(said.find("cannot be made from above"), std::string::npos) << said;
            EXPECT_NE(said.find(axis), std::string::npos) << what << ": " << said;
            // The line it lies on, in the block as placed (its top at Z 0),
            // in figures with a point whatever the suite's locale, as said.
            const auto figures = [](double value) {
                char text[64];
                const auto written =
                    std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
                return std::string(text, written.ptr);
            };
            const std::string line = std::string("at ") + (b.alongX ? 'Y' : 'X') + " " +
                                     figures(b.across) + ", Z " + figures(b.level - b.height);
            EXPECT_NE(said.find(line), std::string::npos) << what << ": " << said << " / " << line;
            const std::string size = "diameter " + figures(b.diameter) + " mm";
            EXPECT_NE(said.find(size), std::string::npos) << said;
            EXPECT_EQ(said.find("no hole's face"), std::string::npos) << said;
            const std::vector<std::string> thread = DrillNoHolePick::threadRefusals({model});
            ASSERT_EQ(thread.size(), 1u) << what;
            EXPECT_NE(thread.front().find("cannot be made from above"), std::string::npos)
                << thread.front();
            // Never an upright hole at the side hole's middle.
            EXPECT_TRUE(DrillHoleFit::measureDrillHoles(world.scene, {model}).empty()) << what;
        }
        // The upright hole beside it is still a hole to drill.
        const std::vector<int32_t> upright = uprightWall();
        ASSERT_FALSE(upright.empty()) << label;
        model->selectedFaces = {upright.front()};
        model->pickedFace = upright.front();
        EXPECT_TRUE(DrillNoHolePick::findings({model}).refusals.empty()) << label;
        EXPECT_EQ(DrillHoleFit::measureDrillHoles(world.scene, {model}).size(), 1u) << label;
    }
}

} // namespace
