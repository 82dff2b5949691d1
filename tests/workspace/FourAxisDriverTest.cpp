// The four-axis calculator over a fake engine: the stage tool checks and
// their messages, the job record, the display frame and stock lines put into
// the program, the refusals, and the stage previews that replace the old
// ones.
#include "workspace/FourAxisDriver.h"

#include "model/RotationV4DPath.h"
#include "project/ProjectManager.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/services/SceneTriangleMesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs RotationV4DPath::calculate through FourAxisDriver with a lambda in place of the engine, and
// checks both what reaches the engine and what comes back to the operation and the scene. SetUp
// installs the calculator once; its lambdas read the fixture's fields at call time, so a test only
// changes result, failure or withScene and calculates again. The job handed over is copied into
// seen, and the outcome is read from the return code, error text, program text and preview map.
// The calculator and the project's stock outlive a test, so TearDown resets both.
const std::string kEngineProgram = "G0 X0\n;@KSW|TRIDEXEL_TRANSFORM|m00=7\nG1 A90\n";

// The tool number decides which stage's preview a line ends up in: with the untouched stage tools
// 1 is rough, 2 middle and 3 finish.
Path4d::ToolpathLine segment(glm::vec3 a, glm::vec3 b, int tool, bool rapid = false)
{
    Path4d::ToolpathLine line;
    line.start = a;
    line.end = b;
    line.rapid = rapid;
    line.toolNumber = tool;
    return line;
}

class FourAxisDriverTest : public ::testing::Test
{
protected:
    // The corner order of the triangles matters to JobRecordFromTheStageTools: the first one is
    // {0, 2, 1}, so the second vertex handed to the engine must be (x, 10, 0) and not (x + 10, 0,
    // 0).
    Mesh* tetrahedron(float x)
    {
        Utility::GeometryHelper::TriangleMesh record;
        record.vertices = {{x, 0, 0}, {x + 10, 0, 0}, {x, 10, 0}, {x, 0, 10}};
        record.triangles = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
        Mesh* mesh = Utility::GeometryHelper::CreateTriangleMesh(record, glm::vec3(1.0f), "part");
        scene.add("Models", mesh);
        return mesh;
    }

    void SetUp() override
    {
        StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
        stock.StockShape = RoundBar;
        stock.length = 100.0;
        stock.diameter = 40.0;
        model = tetrahedron(0.0f);
        // Spans x 30 to 40, clear of the model's 0 to 10, and is not among the operation's meshes;
        // it serves as the user's own selection.
        other = tetrahedron(30.0f);
        path.setPathName("Rotary");
        path.initializeStageTools();
        // One good id given twice, an empty one and one that no mesh has: the job must still hold
        // the model exactly once.
        path.setSelectedMeshesUuid({model->uuid, "", model->uuid, "missing"});
        result.gcode = kEngineProgram;
        // A pure translation, so the expected frame line is the identity with m30, m31 and m32 set
        // to 1, 2 and 3.
        result.simulationTransform = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
        // One rapid and one cut of tool 1 and one cut of tool 3; tool 2 has none, which leaves the
        // middle stage without a preview.
        result.toolpathLines = {segment({0, 0, 0}, {1, 0, 0}, 1, true),
                                segment({1, 0, 0}, {2, 0, 0}, 1), segment({2, 0, 0}, {3, 0, 0}, 3)};
        install();
    }
    void TearDown() override
    {
        // The installed lambdas hold this fixture's address, so the calculator must not stay
        // behind once the fixture is destroyed.
        RotationV4DPath::setCalculator(nullptr);
        ProjectManager::getInstance().resetProjectInfo();
    }

    // Both lambdas capture this and not copies of the fields, which is why no test has to install
    // again after changing the engine's result.
    void install()
    {
        RotationV4DPath::setCalculator(FourAxisDriver::makeCalculator(
            [this](const Path4d::GCodeJobConfig& config) {
                // Counted and recorded before the possible throw, so a failing run still shows
                // what it was given.
                ++engineCalls;
                seen = config;
                if (failure)
                    throw std::runtime_error(failure);
                return result;
            },
            [this] { return withScene ? &scene : nullptr; }));
    }

    Tool& tool(int stage) { return *path.getTools()[stage]; }
    // A selection of the user's own, which the calculation must give back.
    void selectedBefore() { scene.selectedMeshes = {other}; }

    Scene scene;
    Mesh* model = nullptr;
    Mesh* other = nullptr;
    RotationV4DPath path;
    Path4d::GCodeJobResult result;
    Path4d::GCodeJobConfig seen;
    int engineCalls = 0;
    const char* failure = nullptr;
    bool withScene = true;
};

// Each case spoils one thing in an otherwise untouched set of stage tools. The operation has no
// part selected and the engine count stays 0, so the tool checks need no geometry and come before
// the engine is called.
TEST_F(FourAxisDriverTest, StageToolChecks)
{
    struct Case
    {
        const char* name;
        std::function<void(RotationV4DPath&)> change;
        std::string message;
    };
    const std::string three = "Select three tools in rough, middle, finish order.";
    const std::string cutter =
        "Unsupported four-axis cutter. Rough/middle: flat or ball; finish: flat, ball or tapered.";
    const std::string stickout = "Tool stickout length must be positive.";
    const std::vector<Case> cases = {
        {"two tools",
         [](RotationV4DPath& p) {
             // This is a local copy of the list, so the shortened list has to be set back on the
             // operation.
             QList<Tool*> tools = p.getTools();
             delete tools.takeLast();
             p.setTools(tools);
         },
         three},
        {"four tools", [](RotationV4DPath& p) { p.appendTool(new Tool()); }, three},
        {"bull nose rough", [](RotationV4DPath& p) { p.getTools()[0]->setToolType(4); }, cutter},
        {"tapered middle", [](RotationV4DPath& p) { p.getTools()[1]->setToolType(7); }, cutter},
        {"v-bit finish", [](RotationV4DPath& p) { p.getTools()[2]->setToolType(2); }, cutter},
        {"zero middle stick-out",
         [](RotationV4DPath& p) { p.getTools()[1]->setStickoutLength(0.0); }, stickout},
        {"negative finish stick-out",
         [](RotationV4DPath& p) { p.getTools()[2]->setStickoutLength(-1.0); }, stickout},
    };
    for (const Case& c : cases) {
        RotationV4DPath op;
        op.initializeStageTools();
        c.change(op);
        EXPECT_EQ(op.calculate(), -1) << c.name;
        EXPECT_EQ(op.getErrorText().toStdString(), c.message) << c.name;
        EXPECT_TRUE(op.getProgramText().empty()) << c.name;
    }
    EXPECT_EQ(engineCalls, 0);
}

// Changes a few values per stage and leaves the rest at what initializeStageTools gave, so each
// expected array mixes set and default values and a mix-up between stages shows.
TEST_F(FourAxisDriverTest, JobRecordFromTheStageTools)
{
    tool(0).setToolType(0); // ball nose rough
    tool(0).setDiameter(6.0);
    tool(1).setDiameter(4.0);
    tool(2).setToolType(3); // engraving finish: a tapered flat end
    tool(2).setDiameter(3.0);
    tool(2).setTipDiameter(0.3);
    tool(2).setAngle(20.0);
    tool(0).setStickoutLength(30.0);
    tool(1).setFeedrate(1200);
    tool(0).setPlungeFeedrate(250);
    tool(2).setSpindleSpeed(24000);
    tool(2).setCoolant(2);
    tool(1).setToolNumber(5);
    ASSERT_EQ(path.calculate(), 0) << path.getErrorText().toStdString();
    // The job numbers its cutter shapes differently from the tool types: type 0 becomes shape 1,
    // the untouched middle tool becomes shape 0, and type 3 stays 3.
    EXPECT_EQ(seen.roughToolShape, 1);
    EXPECT_EQ(seen.middleToolShape, 0);
    EXPECT_EQ(seen.finishToolShape, 3);
    EXPECT_EQ(seen.roughToolDiameter, 6.0f);
    EXPECT_EQ(seen.middleToolDiameter, 4.0f);
    // A tapered finish tool needs two diameters: the tip's comes from the tip diameter and the
    // shank's from the tool's ordinary diameter. Narrowing 0.3 to float gives exactly 0.3f, so
    // plain equality holds.
    EXPECT_EQ(seen.finishTipDiameter, 0.3f);
    EXPECT_EQ(seen.finishShankDiameter, 3.0f);
    EXPECT_EQ(seen.finishIncludedAngle, 20.0f);
    // Only the middle number was changed; 1 and 3 are the defaults. The numbers have to differ, as
    // the engine's refusal in RefusalsKeepTheOldPreview says.
    EXPECT_EQ(seen.toolNumbers, (std::array<int32_t, 3>{1, 5, 3}));
    EXPECT_EQ(seen.toolStickouts, (std::array<float, 3>{30.0f, 200.0f, 200.0f}));
    EXPECT_EQ(seen.feedRates, (std::array<float, 3>{800.0f, 1200.0f, 800.0f}));
    EXPECT_EQ(seen.roughPlungeFeedRate, 250.0f);
    EXPECT_EQ(seen.spindleSpeeds, (std::array<int32_t, 3>{12000, 12000, 24000}));
    // The tool's coolant is a number but the job's is a bool: 2 turns it on.
    EXPECT_EQ(seen.coolant, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(seen.mode, 3);
    // Compared with a default-constructed job, so this holds whatever the default is: the driver
    // leaves the spacing alone.
    EXPECT_EQ(seen.sampleSpacing, Path4d::GCodeJobConfig().sampleSpacing);
    // The part's four triangles, once although named twice, as they lie:
    // no coordinate system, so the work frame is the world.
    ASSERT_EQ(seen.vertices.size(), 12u);
    EXPECT_EQ(seen.vertices[0], glm::vec3(0, 0, 0));
    EXPECT_EQ(seen.vertices[1], glm::vec3(0, 10, 0));

    // A ball-nose finish tool has one diameter.
    tool(2).setToolType(0);
    ASSERT_EQ(path.calculate(), 0);
    EXPECT_EQ(seen.finishToolShape, 1);
    // The tool's own tip diameter is still 0.3 from above; for a ball the driver must pass the
    // full diameter of 3 instead.
    EXPECT_EQ(seen.finishTipDiameter, 3.0f);
}

// The radius must enclose the stock when it turns about its axis. A round bar takes half its
// diameter, 40 / 2 = 20, and ignores width and height. A square one takes half the diagonal of its
// section, sqrt(30² + 40²) / 2 = 25, and ignores the diameter of 90, which would give 45.
TEST_F(FourAxisDriverTest, StockRadius)
{
    struct Case
    {
        StockShapeType shape;
        double width, height, diameter;
        float radius;
    };
    for (const Case& c :
         {Case{RoundBar, 30.0, 40.0, 40.0, 20.0f}, Case{Square, 30.0, 40.0, 90.0, 25.0f}}) {
        StockInfo stock;
        stock.StockShape = c.shape;
        stock.width = c.width;
        stock.height = c.height;
        stock.diameter = c.diameter;
        EXPECT_EQ(FourAxisDriver::stageConfig(path.getTools(), stock).stockRadius, c.radius);
    }
}

TEST_F(FourAxisDriverTest, FrameAndStockLinesReplaceTheEngineLine)
{
    const std::string frame = ";@KSW|TRIDEXEL_TRANSFORM|m00=1|m01=0|m02=0|m03=0|m10=0|m11=1|"
                              "m12=0|m13=0|m20=0|m21=0|m22=1|m23=0|m30=1|m31=2|m32=3|m33=1\n";
    // The bar of length 100 and diameter 40 about the grid (none: the
    // world), seen from the program's frame, which sits at (1, 2, 3).
    const std::string stock =
        ";@KSW|TRIDEXEL_STOCK|minx=-51|maxx=49|miny=-22|maxy=18|minz=-23|maxz=17\n";
    selectedBefore();
    ASSERT_EQ(path.calculate(), 0) << path.getErrorText().toStdString();
    // The engine's own line, with its m00=7, is gone; the new frame takes its place in the program
    // with the stock line straight after it, and the lines around them stay as they were.
    EXPECT_EQ(path.getProgramText(), "G0 X0\n" + frame + stock + "G1 A90\n");
    EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{other});

    // No stock length: no stock line. A frame line at the very end.
    ProjectManager::getInstance().getProjectInfo().stStockInfo.length = 0.0;
    // This frame line has no line break and incomplete values. It is replaced up to the end of the
    // text, and the new line does end in a break.
    result.gcode = "G0 X0\n;@KSW|TRIDEXEL_TRANSFORM|m00=1";
    ASSERT_EQ(path.calculate(), 0);
    EXPECT_EQ(path.getProgramText(), "G0 X0\n" + frame);
}

// Checks the two line writers directly, without a calculation. Nine significant digits are enough
// to read a float back unchanged, hence 0.100000001 for 0.1f; negative zero keeps its sign.
TEST_F(FourAxisDriverTest, ProgramNumbersAndGrid)
{
    glm::mat4 display(1.0f);
    display[0][0] = 0.1f;
    display[1][1] = -0.0f;
    display[3][0] = 0.00001f;
    const std::string line = FourAxisDriver::frameLine(display);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(line.rfind(";@KSW|TRIDEXEL_TRANSFORM|m00=0.100000001|m01=0|", 0), 0u);
    EXPECT_NE(line.find("|m11=-0|"), std::string::npos);
    EXPECT_NE(line.find("|m30=9.99999975e-06|"), std::string::npos);

    // The stock box sits on the grid: a grid moved by (0, 0, -20) and a
    // 20 x 10 x 6 block.
    StockInfo stock;
    stock.StockShape = Square;
    stock.length = 20.0;
    stock.width = 10.0;
    stock.height = 6.0;
    const glm::mat4 grid = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -20));
    // The display is the identity, so only the grid moves the box: z is -20 less and plus half the
    // height of 6, giving -23 to -17, while x and y stay centred on zero.
    EXPECT_EQ(FourAxisDriver::stockLine(stock, glm::mat4(1.0f), grid),
              ";@KSW|TRIDEXEL_STOCK|minx=-10|maxx=10|miny=-5|maxy=5|minz=-23|maxz=-17\n");
}

// A refused calculation drops the program of the earlier run but leaves its previews, in the map
// and in the scene, and gives the user's selection back. The good run at the start supplies the
// previews to be kept.
TEST_F(FourAxisDriverTest, RefusalsKeepTheOldPreview)
{
    ASSERT_EQ(path.calculate(), 0);
    const Paths::GcodeMeshesUuidMap before = path.getMapGcodeMeshesUuid();
    ASSERT_EQ(before.size(), 2u);

    struct Case
    {
        std::string program;
        const char* engineFailure;
        bool scene;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"G0 X0\n", nullptr, true, "Missing four-axis display frame"},
        {kEngineProgram + "; VALIDATION_ISSUE gouge\n", nullptr, true,
         "Four-axis validation found collision or unresolved movements; generation rejected."},
        {kEngineProgram, "Rough, middle and finish require different tool numbers", true,
         "Rough, middle and finish require different tool numbers"},
        {kEngineProgram, nullptr, false, "Four-axis scene is unavailable."},
    };
    for (const Case& c : cases) {
        // All three settings are written for each case, so nothing is left over from the case
        // before.
        result.gcode = c.program;
        failure = c.engineFailure;
        withScene = c.scene;
        selectedBefore();
        EXPECT_EQ(path.calculate(), -1);
        EXPECT_EQ(path.getErrorText().toStdString(), c.message);
        EXPECT_TRUE(path.getProgramText().empty());
        EXPECT_TRUE(path.program().isEmpty());
        EXPECT_EQ(path.getMapGcodeMeshesUuid(), before);
        for (const auto& entry : before)
            EXPECT_NE(scene.getMeshById(entry.second.at(0)), nullptr);
        EXPECT_EQ(scene.selectedMeshes, std::vector<Mesh*>{other});
    }
}

// The map's key is the stage index from 0, while the mesh name counts from 1: key 2 belongs to
// "Rotary stage 3".
TEST_F(FourAxisDriverTest, OnePreviewPerStageReplacingTheOldOnes)
{
    ASSERT_EQ(path.calculate(), 0);
    const Paths::GcodeMeshesUuidMap first = path.getMapGcodeMeshesUuid();
    ASSERT_EQ(first.size(), 2u); // no lines of the middle tool: no mesh, no entry
    ASSERT_EQ(first.count(0), 1u);
    ASSERT_EQ(first.count(2), 1u);
    Mesh* rough = scene.getMeshById(first.at(0).at(0));
    Mesh* finish = scene.getMeshById(first.at(2).at(0));
    ASSERT_NE(rough, nullptr);
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(rough->name, "Rotary stage 1");
    EXPECT_EQ(finish->name, "Rotary stage 3");
    EXPECT_EQ(rough->kind, MeshType::Toolpath);
    auto* geometry = dynamic_cast<GCodeGeometry*>(rough->geometry.get());
    ASSERT_NE(geometry, nullptr);
    // Each line adds its own start and end, so the shared point (1, 0, 0) appears twice. That lets
    // the colour change sharply there: grey for the rapid, blue for the rough cut.
    const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const glm::vec3 grey(0.55f, 0.55f, 0.55f);
    const glm::vec3 blue(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(geometry->position.data, points);
    EXPECT_EQ(geometry->color.data, (std::vector<glm::vec3>{grey, grey, blue, blue}));

    // A hidden operation's new previews are hidden; the old ones are gone.
    path.setShowState(false);
    // A line of tool 2 gives the middle stage its first preview, so the map grows from two entries
    // to three.
    result.toolpathLines.push_back(segment({0, 1, 0}, {0, 2, 0}, 2));
    ASSERT_EQ(path.calculate(), 0);
    const Paths::GcodeMeshesUuidMap second = path.getMapGcodeMeshesUuid();
    EXPECT_EQ(second.size(), 3u);
    EXPECT_EQ(scene.getMeshById(first.at(0).at(0)), nullptr);
    EXPECT_EQ(scene.getMeshById(first.at(2).at(0)), nullptr);
    for (const auto& entry : second) {
        Mesh* mesh = scene.getMeshById(entry.second.at(0));
        ASSERT_NE(mesh, nullptr);
        EXPECT_FALSE(mesh->visible);
    }
}

// The program is tied to the tool values it was computed with: editing a feed rate empties it at
// once, without a calculation, and the next run brings it back.
TEST_F(FourAxisDriverTest, ProgramFollowsTheTools)
{
    ASSERT_EQ(path.calculate(), 0);
    path.setPathState(PathState::Success);
    const QString program = path.program();
    EXPECT_TRUE(program.startsWith("G0 X0\n;@KSW|TRIDEXEL_TRANSFORM|m00=1|"));
    tool(1).setFeedrate(650);
    EXPECT_TRUE(path.program().isEmpty());
    // The frame line has no values at all here; its opening words are enough for the driver to
    // find and replace it.
    result.gcode = "G0 X5\n;@KSW|TRIDEXEL_TRANSFORM|\n";
    ASSERT_EQ(path.calculate(), 0);
    EXPECT_EQ(seen.feedRates[1], 650.0f);
    EXPECT_TRUE(path.program().startsWith("G0 X5\n"));
}

} // namespace
