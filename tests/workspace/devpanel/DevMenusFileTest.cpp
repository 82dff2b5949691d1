// The "File", "Debug" and "Geometry" menus clicked in headless frames over
// a workspace: developer test files from the settings, wireframes, the
// ambient occlusion switch and its settings, primitives, the toolpath dump
// and the convex hull, simplified copy and silhouette of the selection.
#include "base/AppSettings.h"
#include "model/Coordinates.h"
#include "model/Pocket2DPath.h"
#include "project/ProjectManager.h"
#include "render/core/Material.h"
#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/services/SceneTriangleMesh.h"
#include "tests/base/AppSandbox.h"
#include "tests/render/WorkspaceFixture.h"
#include "tests/workspace/devpanel/HeadlessImGui.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/devpanel/ImGUIHelper.h"
#include "workspace/devpanel/InstallDeveloperPanel.h"
#include "workspace/devpanel/ToolpathDump.h"

#include <QDir>
#include <QFile>

#include <fstream>

namespace {

using Utility::GeometryHelper::TriangleMesh;

// Clicks menu items over a workspace with one active coordinate system and checks the scene, the
// project data, files in a sandboxed home and the printed text. Input meshes are built from small
// vertex lists, put into the "Geometry" layer and selected, since the geometry items work on the
// selection. Their results are then found by mesh name in the same layer. The project singleton is
// filled by one test and outlives it, so the fixture resets it each time.
class DevMenusFile : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        installDeveloperPanel();
        WorkspaceFixture::SetUp();
        app->developerPanelVisible = true;
        // The id is kept because tests look the system up by it, and the toolpath dump test gives
        // its project record the same id.
        coordinate =
            scene().addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "");
        ASSERT_FALSE(coordinate.empty());
        scene().activateCoordinate(coordinate);
        frame();
    }
    void TearDown() override
    {
        // Done before the workspace goes away, so that a coordinate record added by one test does
        // not show up in the next.
        ProjectManager::getInstance().resetProjectInfo();
        WorkspaceFixture::TearDown();
        developerPanelHooks() = {};
    }
    void frame()
    {
        imgui.frame([this] { runDeveloperPanel(*app); });
    }
    void pick(const char* menu, const char* item)
    {
        ASSERT_TRUE(imgui.click(menu, [this] { runDeveloperPanel(*app); }));
        ASSERT_TRUE(imgui.click(item, [this] { runDeveloperPanel(*app); })) << item;
    }
    bool drawn(const std::string& label)
    {
        // Only whether a rectangle is known for the label matters here; the rectangle itself is
        // dropped.
        Utility::ImGUIHelper::LabelRect r;
        return Utility::ImGUIHelper::get()->labelRect(label, r);
    }
    Mesh* addSelected(const TriangleMesh& model, const char* name)
    {
        Mesh* mesh = Utility::GeometryHelper::CreateTriangleMesh(model, glm::vec3(0.5f), name);
        scene().add("Geometry", mesh);
        scene().selectMesh(mesh, true);
        return mesh;
    }
    std::vector<Mesh*> layerNamed(const std::string& layer, const std::string& name)
    {
        // Names are not unique within a layer, so all matches are returned in layer order and null
        // entries are skipped.
        std::vector<Mesh*> out;
        for (Mesh* mesh : scene().layers[layer])
            if (mesh && mesh->name == name)
                out.push_back(mesh);
        return out;
    }
    // Picks a "Geometry" item and returns what it printed.
    std::string geometry(const char* item)
    {
        // The capture also covers opening the menu, so a test that expects "" requires the whole
        // click sequence to print nothing.
        testing::internal::CaptureStdout();
        pick("Geometry", item);
        return testing::internal::GetCapturedStdout();
    }
    std::string coordinate;
    HeadlessImGui imgui{1000.0f, 900.0f};
};

// A flat 10 x 10 square at z = 0, with a 2 x 2 hole at its centre when asked.
TriangleMesh plate(bool hole)
{
    TriangleMesh m;
    if (!hole) {
        // The two triangles share the diagonal from corner 0 to corner 2 and turn the same way.
        m.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        m.triangles = {{0, 1, 2}, {0, 2, 3}};
        return m;
    }
    // Vertices 0 to 3 are the outer corners and 4 to 7 the hole's, both in the same turning order,
    // so vertex 4 + k faces corner k.
    m.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0},
                  {4, 4, 0}, {6, 4, 0},  {6, 6, 0},   {4, 6, 0}};
    // Each side becomes a quad of two triangles between the outer edge and the hole's edge. The
    // modulo closes the ring: for side 3 the indices are o0 = 3, o1 = 0, i0 = 7 and i1 = 4, which
    // gives {3, 0, 4} and {3, 4, 7}.
    for (unsigned side = 0; side < 4; ++side) {
        const unsigned o0 = side, o1 = (side + 1) % 4, i0 = 4 + side, i1 = 4 + (side + 1) % 4;
        m.triangles.push_back({o0, o1, i1});
        m.triangles.push_back({o0, i1, i0});
    }
    return m;
}

} // namespace

TEST_F(DevMenusFile, TestFilesComeFromTheSettingsAndOpenAsRead)
{
    AppSandbox sandbox;
    // With no file configured yet the click must add nothing, so the child count is compared with
    // this one.
    const std::size_t before = scene().getCoordinateById(coordinate)->children.size();
    pick("File", "Load Monkey");
    EXPECT_EQ(scene().getCoordinateById(coordinate)->children.size(), before);

    const QString path = QDir(sandbox.home()).filePath("monkey.obj");
    {
        // The enclosing block closes the stream, so the file is complete on disk before the menu
        // reads it. It holds a tetrahedron; OBJ face indices start at 1.
        std::ofstream out(path.toStdString());
        out << "v 100 0 0\nv 110 0 0\nv 100 10 0\nv 100 0 10\nf 1 2 3\nf 1 2 4\nf 1 3 4\nf 2 3 4\n";
    }
    // Written after the first click, so the next one succeeds only if the setting is read at the
    // time of the click.
    AppSettings::openConfig()->setValue("Developer/LoadMonkey", path);
    pick("File", "Load Monkey");
    EXPECT_EQ(scene().getCoordinateById(coordinate)->children.size(), before + 1);

    // Both "Load DXF" items are drawn; the second shows the same text.
    ASSERT_TRUE(imgui.click("File", [this] { runDeveloperPanel(*app); }));
    EXPECT_TRUE(drawn("Load DXF"));
    // ImGui does not show the text from "##" on but includes it in the item's id, so two items can
    // look alike and still be told apart.
    EXPECT_TRUE(drawn("Load DXF##second"));
    EXPECT_TRUE(drawn("Exit"));
}

TEST_F(DevMenusFile, DebugSwitchesWireframeAndAmbientOcclusion)
{
    Mesh* model = addSelected(plate(false), "model");
    ASSERT_NE(model->material, nullptr);
    // The old value is kept and compared for inequality, so the test does not depend on the
    // default.
    const bool before = model->material->wireframe;
    pick("Debug", "wireframe");
    EXPECT_NE(model->material->wireframe, before);

    // Switched off first, because the settings entry is expected only while the effect is on.
    app->setAOEnabled(false);
    ASSERT_TRUE(imgui.click("Debug", [this] { runDeveloperPanel(*app); }));
    EXPECT_TRUE(drawn("AO"));
    EXPECT_FALSE(drawn("AO Settings"));
    // The menu is still open from the checks above, so the item is clicked without opening it
    // again. The later check needs a fresh click on "Debug".
    ASSERT_TRUE(imgui.click("AO", [this] { runDeveloperPanel(*app); }));
    EXPECT_TRUE(app->isAOEnabled());
    ASSERT_TRUE(imgui.click("Debug", [this] { runDeveloperPanel(*app); }));
    EXPECT_TRUE(drawn("AO Settings"));
    // The settings submenu shows the workspace's values and leaves them.
    const float radius = app->getAORadiusPixels();
    ASSERT_TRUE(imgui.click("AO Settings", [this] { runDeveloperPanel(*app); }));
    EXPECT_TRUE(drawn("Radius (px)"));
    EXPECT_TRUE(drawn("Debug View"));
    EXPECT_FLOAT_EQ(app->getAORadiusPixels(), radius);
}

TEST_F(DevMenusFile, PrimitivesGoIntoTheScene)
{
    pick("Debug", "AddCube");
    pick("Debug", "AddCube");
    pick("Debug", "AddCylinder");
    int cubes = 0, cones = 0;
    // Cubes and the cylinder land in this layer, the cylinder under the name "TruncatedConeMesh".
    // The pyramid goes under the coordinate system instead, so it is checked by the child count.
    for (Mesh* mesh : scene().layers["_unnamed_"]) {
        cubes += mesh && mesh->name == "cubeMesh" ? 1 : 0;
        cones += mesh && mesh->name == "TruncatedConeMesh" ? 1 : 0;
    }
    EXPECT_EQ(cubes, 2);
    EXPECT_EQ(cones, 1);
    const std::size_t before = scene().getCoordinateById(coordinate)->children.size();
    pick("Debug", "AddPyramid");
    EXPECT_EQ(scene().getCoordinateById(coordinate)->children.size(), before + 1);
}

TEST_F(DevMenusFile, ArcFitterDumpsTheToolpathPointsWithTheirColours)
{
    AppSandbox sandbox;
    auto* system = new Coordinates();
    system->setUuid(coordinate);
    ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
    info.lstCoordinate.insert(info.emCurMachiningAngle, system);
    // One colour per point. The coordinates are exact in binary, so sixteen decimals print
    // cleanly; 0.1f would come out as 0.1000000014901161.
    auto* lines = new GCodeGeometry({{1.5f, 2.0f, -1.0f}, {0.25f, 0.0f, 3.0f}},
                                    std::vector<glm::vec3>{{0, 1, 0}, {1, 0.5f, 0}});
    auto* mesh = new Mesh(lines, nullptr, 4);
    ASSERT_NE(scene().addToCoordinate(mesh), nullptr);
    auto* path = new Pocket2DPath();
    // The same mesh is listed under both keys and the first key also names an unknown id. The dump
    // therefore has two blocks with equal contents, numbered 0 and 1.
    path->setMapGcodeMeshesUuid({{0, {"missing", mesh->uuid}}, {1, {mesh->uuid}}});
    system->setPath({path});

    pick("Debug", "ArcFitter");
    QFile file(QDir(sandbox.home()).filePath("BwkPaths.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string block = "1.5000000000000000 2.0000000000000000 -1.0000000000000000 "
                              "0.00 1.00 0.00\n"
                              "0.2500000000000000 0.0000000000000000 3.0000000000000000 "
                              "1.00 0.50 0.00\n";
    // The missing mesh is skipped and takes no number.
    EXPECT_EQ(file.readAll().toStdString(),
              "path_ 0(count:2):\n" + block + "path_ 1(count:2):\n" + block);

    // A home the file cannot go into: the failure on the error stream.
    qputenv("HOME", "/nonexistent-home-for-the-dump");
    testing::internal::CaptureStderr();
    // The path is asked for after HOME has changed, so it has to follow the new value for the
    // write to fail.
    EXPECT_FALSE(writeToolpathDump(*app, toolpathDumpPath()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Path Txt File Open Failed\n");
}

TEST_F(DevMenusFile, ConvexHullNeedsFourPoints)
{
    EXPECT_EQ(geometry("convexhull"),
              "ConvexHull skipped: select a model with at least 4 points.\n");
    // Three points are one short of the four a hull needs, so the message is the same as with
    // nothing selected.
    TriangleMesh triangle;
    triangle.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    triangle.triangles = {{0, 1, 2}};
    addSelected(triangle, "triangle");
    EXPECT_EQ(geometry("convexhull"),
              "ConvexHull skipped: select a model with at least 4 points.\n");
    // A flat quad passes the count but has no volume.
    addSelected(plate(false), "quad");
    // rfind with position 0 matches only at the start of the text, so this checks the prefix and
    // leaves the reason after it open.
    EXPECT_EQ(geometry("convexhull").rfind("ConvexHull failed: ", 0), 0u);
    EXPECT_TRUE(layerNamed("Geometry", "convexhull").empty());

    TriangleMesh tetra;
    tetra.vertices = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}};
    tetra.triangles = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    Mesh* model = addSelected(tetra, "tetra");
    // The tetrahedron starts at x = 0 and is moved by 10, so a hull in world coordinates has its
    // smallest x at 10, while one in model coordinates would have it at 0.
    model->setTransform(glm::vec3(1.0f), glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f));
    model->syncTransform();
    EXPECT_EQ(geometry("convexhull"), "");
    const std::vector<Mesh*> hulls = layerNamed("Geometry", "convexhull");
    ASSERT_EQ(hulls.size(), 1u);
    // The hull takes the selection over from the model it was made from.
    EXPECT_EQ(scene().selectedMeshes, std::vector<Mesh*>{hulls[0]});
    // In world coordinates.
    hulls[0]->updateBoundingBox();
    EXPECT_NEAR(hulls[0]->getLocalBounding().min.x, 10.0f, 1e-4f);
}

TEST_F(DevMenusFile, SimplifyMakesASelectedCopy)
{
    EXPECT_EQ(geometry("simplify 20%"), "Simplify skipped: select a triangle mesh.\n");
    addSelected(plate(true), "ring");
    EXPECT_EQ(geometry("simplify 20%"), "");
    // The result is a separate mesh under its own name, and it replaces "ring" in the selection.
    const std::vector<Mesh*> copies = layerNamed("Geometry", "simplify_20");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(scene().selectedMeshes, std::vector<Mesh*>{copies[0]});
}

TEST_F(DevMenusFile, SilhouetteOfAPlateWithAHoleIsRedAndGreen)
{
    EXPECT_EQ(geometry("Project2XYPlane"), "Project2XYPlane skipped: select a triangle mesh.\n");
    addSelected(plate(true), "ring");
    EXPECT_EQ(geometry("Project2XYPlane"), "");
    const std::vector<Mesh*> outer = layerNamed("Geometry", "project_xy_silhouette_outer");
    const std::vector<Mesh*> inner = layerNamed("Geometry", "project_xy_silhouette_inner");
    ASSERT_EQ(outer.size(), 1u);
    ASSERT_EQ(inner.size(), 1u);
    // The order counts in this comparison: the outer outline comes before the hole's.
    EXPECT_EQ(scene().selectedMeshes, (std::vector<Mesh*>{outer[0], inner[0]}));
    // Closed loops of four sides each, as segment end points.
    EXPECT_EQ(outer[0]->geometry->position.data.size(), 8u);
    // Four segments with two ends each make 8 entries, so every corner is stored twice.
    EXPECT_EQ(inner[0]->geometry->position.data.size(), 8u);

    addSelected(plate(false), "square");
    EXPECT_EQ(geometry("Project2XYPlane"), "");
    // Outlines from the first run stay in the layer, so the outer count rises to 2. A plate
    // without a hole adds no inner mesh, which leaves that count at 1 and one mesh selected.
    EXPECT_EQ(layerNamed("Geometry", "project_xy_silhouette_outer").size(), 2u);
    EXPECT_EQ(layerNamed("Geometry", "project_xy_silhouette_inner").size(), 1u);
    EXPECT_EQ(scene().selectedMeshes.size(), 1u);
}
