// The four-axis operation computed through the real engine: a short stepped
// shaft in a scene made in code, under a coordinate system moved off the
// world origin, and a RotationV4DPath with its three stage tools. Without a
// calculator it refuses; bound to the job interface as the program binds it
// at start, it computes a program behind the display frame (the work frame
// times the engine's transform) of a roughing and a finishing section (the
// shaft hides nothing from the roughing, so no rest milling) and puts one
// preview mesh per generated stage into the scene; a changed tool makes the
// program stale. (A C-profile's rest milling fails the job: its core round
// the axis is cut by no stage, see FourAxisOperationRoad.)
#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"
#include "workspace/FourAxisDriver.h"

#include "model/RotationV4DPath.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/services/SceneTriangleMesh.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/MachineAxes.h"
#include "toolpath/fouraxis/FourAxisReport.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace opScene = brenwick::test::fouraxis;

// The model's place in the world: the work frame's origin.
const glm::vec3 kWorkOrigin(0.0f, 0.0f, 5.0f);

// Sixteen "|m<c><r>=" values of the program's display-frame line.
glm::mat4 displayFrameOf(const std::string& program)
{
    const std::size_t at = program.find(";@KSW|TRIDEXEL_TRANSFORM|");
    EXPECT_NE(at, std::string::npos);
    glm::mat4 m(0.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            const std::string key = "|m" + std::to_string(c) + std::to_string(r) + "=";
            const std::size_t k = program.find(key, at) + key.size();
            std::from_chars(program.data() + k, program.data() + program.size(), m[c][r]);
        }
    return m;
}

// World tool points of every motion line of the section named `name`, turned
// back by A and through `display`.
std::vector<glm::vec3> sectionPoints(const std::string& program, const std::string& name,
                                     const glm::mat4& display)
{
    std::vector<glm::vec3> points;
    opScene::MachineAxes axes{};
    bool inside = false;
    std::istringstream in(program);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(";@KSW|TOOLPATH|number=", 0) == 0)
            inside = line.size() > name.size() &&
                     line.compare(line.size() - name.size(), name.size(), name) == 0;
        const opScene::MotionLine read = opScene::readMotionLine(line, axes);
        if (inside && read.motion && !read.rapid)
            points.emplace_back(opScene::worldPose(axes, display).position);
    }
    return points;
}

class FourAxisOperationScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
        stock.StockShape = RoundBar;
        stock.length = 6.0;
        stock.diameter = 24.0;

        scene.addCoordinate(kWorkOrigin, {0, 1, 0}, {0, 0, 1}, "");
        // The shaft about the X axis of the work frame, placed in the world:
        // radius 6, then 8, over 1.5 mm each.
        Utility::GeometryHelper::TriangleMesh record;
        brenwick::test::ShaftShape shaft;
        shaft.sections = {{1.5f, 6.0f}, {1.5f, 8.0f}};
        shaft.facets = 48;
        for (const auto& t : opScene::shaftTriangles(shaft)) {
            const auto first = std::uint32_t(record.vertices.size());
            for (const glm::vec3& corner : {t.v0, t.v1, t.v2})
                record.vertices.push_back(corner + kWorkOrigin);
            record.triangles.emplace_back(first, first + 1, first + 2);
        }
        ASSERT_NE(part =
                      Utility::GeometryHelper::CreateTriangleMesh(record, glm::vec3(1.0f), "part"),
                  nullptr);
        scene.add("Models", part);

        path.setPathName("Rotary");
        path.initializeStageTools();
        path.setSelectedMeshesUuid({part->uuid});
        // Flat ends of 3 and 2 mm, a 3 mm ball to finish (a 2 mm one would
        // meet 2.5 mm of stock at the shaft's end, deeper than it cuts);
        // 30 mm out.
        const int types[3] = {1, 1, 0};
        const double diameters[3] = {3.0, 2.0, 3.0};
        for (int stage = 0; stage < 3; ++stage) {
            Tool& tool = *path.getTools()[stage];
            tool.setToolType(types[stage]);
            tool.setDiameter(diameters[stage]);
            tool.setHandleDiameter(diameters[stage]);
            tool.setTipDiameter(diameters[stage]);
            tool.setStickoutLength(30.0);
        }
        previousSink = FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {});
    }
    void TearDown() override
    {
        FourAxis::SetReportSink(previousSink);
        RotationV4DPath::setCalculator(nullptr);
        ProjectManager::getInstance().resetProjectInfo();
    }

    Scene scene;
    Mesh* part = nullptr;
    RotationV4DPath path;
    FourAxis::ReportSink previousSink;
};

TEST_F(FourAxisOperationScene, ComputesThroughTheJobInterface)
{
    RotationV4DPath::setCalculator(nullptr);
    EXPECT_EQ(path.calculate(), -1);
    EXPECT_EQ(path.getErrorText().toStdString(), "Four-axis generation is not available.");
    EXPECT_TRUE(path.program().isEmpty());

    // The binding the program installs at start, over this scene.
    RotationV4DPath::setCalculator(
        FourAxisDriver::makeCalculator(FourAxisPipeline::GenerateGCode, [this] { return &scene; }));
    ASSERT_EQ(path.calculate(), 0) << path.getErrorText().toStdString();
    const std::string program = path.program().toStdString();
    ASSERT_FALSE(program.empty());

    // One display-frame line, the stock line after it, two sections.
    const std::size_t frame = program.find(";@KSW|TRIDEXEL_TRANSFORM|");
    ASSERT_NE(frame, std::string::npos);
    EXPECT_EQ(program.find(";@KSW|TRIDEXEL_TRANSFORM|", frame + 1), std::string::npos);
    EXPECT_EQ(program.find(";@KSW|TRIDEXEL_STOCK|", frame), program.find('\n', frame) + 1);
    for (const char* name : {"|name=ROUGHING\n", "|name=FINISHING\n"})
        EXPECT_NE(program.find(name), std::string::npos) << name;
    EXPECT_EQ(program.find("|name=REST_MILLING\n"), std::string::npos);
    EXPECT_EQ(program.find(";@KSW|TOOLPATH|number=4|"), std::string::npos);

    // The display frame carries the program into the world, where the part
    // lies: every finishing cut within the cutter's reach of the part's box
    // (the work frame's offset left out, they would miss it by 5 mm).
    const glm::mat4 display = displayFrameOf(program);
    const std::vector<glm::vec3> finish = sectionPoints(program, "FINISHING", display);
    ASSERT_GT(finish.size(), 20u);
    const glm::vec3 low = glm::vec3(0.0f, -8.0f, -8.0f) + kWorkOrigin;
    const glm::vec3 high = glm::vec3(3.0f, 8.0f, 8.0f) + kWorkOrigin;
    for (const glm::vec3& p : finish) {
        const glm::vec3 outside = glm::max(glm::max(low - p, p - high), glm::vec3(0.0f));
        EXPECT_LE(glm::length(outside), 2.0f) << p.x << " " << p.y << " " << p.z;
    }

    // One preview mesh per generated stage in the scene.
    const Paths::GcodeMeshesUuidMap previews = path.getMapGcodeMeshesUuid();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews.count(1), 0u);
    for (int stage = 0; stage < 3; stage += 2) {
        ASSERT_EQ(previews.count(stage), 1u) << stage;
        Mesh* mesh = scene.getMeshById(previews.at(stage).at(0));
        ASSERT_NE(mesh, nullptr) << stage;
        EXPECT_EQ(mesh->name, "Rotary stage " + std::to_string(stage + 1));
    }

    // A changed tool makes the program stale.
    path.getTools()[1]->setFeedrate(650);
    EXPECT_TRUE(path.program().isEmpty());
}

} // namespace
