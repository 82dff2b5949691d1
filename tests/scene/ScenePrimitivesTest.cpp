// Primitive factories, placement below the active system, and clearing.
#include "tests/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using scenetest::box;

namespace {

// Captures what the scene writes to the log stream while alive.
struct LogCapture
{
    std::ostringstream text;
    // Members are initialised in declaration order, so text has to stand above saved: its buffer
    // must exist when it is installed. The destructor puts the old buffer back before text goes
    // away.
    std::streambuf* saved = std::clog.rdbuf(text.rdbuf());
    ~LogCapture() { std::clog.rdbuf(saved); }
};

// Returns what stands between the first occurrence of key and the next space, closing bracket or
// line end, or an empty string when key is absent. In "x meshes=2 vertices=8" the key " meshes="
// gives "2". With no such end mark the value runs to the end of the text.
std::string valueAfter(const std::string& line, const std::string& key)
{
    const auto at = line.find(key);
    if (at == std::string::npos)
        return "";
    const auto start = at + key.size();
    return line.substr(start, line.find_first_of(" ]\n", start) - start);
}

} // namespace

TEST(ScenePrimitives, NamesTypesAndPlacement)
{
    Scene scene;
    scene.add("a", box("1"));
    scene.add("b", box("2"));
    struct Case
    {
        std::unique_ptr<Mesh> mesh;
        std::string name, type;
    };
    // The table owns the meshes and, being declared after the scene, frees them before the scene
    // ends. The two cylinder rows differ in their second size: 2 and 2 give a cylinder, 2 and 1 a
    // truncated cone. The sphere's name ends in 2 while the scene has two layers.
    Case cases[] = {
        {std::unique_ptr<Mesh>(scene.addMeshCube({1, 2, 3}, 1, 2, 3)), "cubeMesh", "cubeMesh"},
        {std::unique_ptr<Mesh>(scene.addMeshSphere({0, 0, 0}, 1, 8, 8)), "spheremesh2", ""},
        {std::unique_ptr<Mesh>(scene.addMeshCylinder({0, 0, 0}, 2, 2, 5, 8, 1)), "cylinderMesh",
         "cylinderMesh"},
        {std::unique_ptr<Mesh>(scene.addMeshCylinder({0, 0, 0}, 2, 1, 5, 8.9f, 1)),
         "TruncatedConeMesh", "TruncatedConeMesh"},
        {std::unique_ptr<Mesh>(scene.addMeshArrow({0, 0, 0}, 1, 10, 8)), "arrowMesh", "arrowMesh"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.mesh, nullptr);
        EXPECT_EQ(c.mesh->name, c.name);
        EXPECT_EQ(*c.mesh->typeText, c.type);
        EXPECT_EQ(c.mesh->kind, MeshType::Model);
        EXPECT_NE(c.mesh->boundingMesh, nullptr);
        EXPECT_EQ(c.mesh->material->name, "MatcapMaterial");
        EXPECT_TRUE(c.mesh->geometry->position.enabled);
        EXPECT_FALSE(c.mesh->geometry->indices.data.empty());
    }
    EXPECT_TRUE(scenetest::near(cases[0].mesh->getPosLocal(), {1, 2, 3}));

    // No active system: the pyramid comes back unplaced.
    std::unique_ptr<Mesh> loose(scene.addMeshPyramid({0, 0, 0}, 1, 1, 1));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->parent, nullptr);
    const std::string id = scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "");
    // With a system active the mesh goes below it and belongs to the scene, so a plain pointer is
    // enough here.
    Mesh* placed = scene.addMeshPyramid({0, 0, 0}, 1, 1, 1);
    EXPECT_EQ(placed->parent, scene.getCoordinateById(id));
    // The Coordinate layer has joined "a" and "b" by now, and the number in the name is 3.
    EXPECT_EQ(placed->name, "pyramidmesh3");
}

TEST(ScenePrimitives, ClearCountsAndRetiresSharedMeshesOnceAndKeepsTheSystems)
{
    Scene scene;
    const std::string a = scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "");
    const std::string b = scene.addCoordinate({0, 0, 9}, {0, 1, 0}, {0, 0, 1}, "");
    Mesh* shared = box("shared");
    Mesh* path = box("path", {0, 0, 0}, {1, 1, 1}, MeshType::Toolpath);
    scene.getCoordinateById(a)->add(shared);
    // Pushed straight into the list, past add(), so that both systems hold the same mesh.
    scene.getCoordinateById(b)->children.push_back(shared);
    scene.getCoordinateById(b)->add(path);
    scene.selectMesh(shared, true);
    scene.makeGroup({shared}, -1);
    scene.clipboardMeshes.push_back(shared);
    // Each mesh counts once in the expected sum, although shared is reached through two systems.
    const uint64_t vertices =
        shared->geometry->position.data.size() + path->geometry->position.data.size();

    std::string first, second;
    {
        LogCapture log;
        scene.clear(false);
        first = log.text.str();
        scene.clear(false);
        // The stream still holds the first report, so its length is cut off the front to leave the
        // second alone.
        second = log.text.str().substr(first.size());
    }
    EXPECT_EQ(valueAfter(first, "][abandoned] meshes="), "2");
    EXPECT_EQ(valueAfter(first, " vertices="), std::to_string(vertices));
    EXPECT_EQ(valueAfter(second, " meshes="), "0");
    const auto firstCall = std::stoull(valueAfter(first, "[ProjectResource][clear="));
    // Compared with the first number and not with a constant, since the expected rule is just a
    // step of one. A missing key would give an empty string, on which stoull throws and fails the
    // test.
    EXPECT_EQ(std::stoull(valueAfter(second, "[ProjectResource][clear=")), firstCall + 1);
    // The second call finds no meshes, so the running total has to stand still.
    EXPECT_EQ(valueAfter(second, " cumulativeMeshes="), valueAfter(first, " cumulativeMeshes="));

    ASSERT_NE(scene.getCoordinateById(a), nullptr);
    EXPECT_TRUE(scene.getCoordinateById(a)->children.empty());
    // A toolpath is kept in attached and not in children, so this covers the mesh named path.
    EXPECT_TRUE(scene.getCoordinateById(b)->attached.empty());
    EXPECT_TRUE(scene.selectedMeshes.empty());
    EXPECT_TRUE(scene.clipboardMeshes.empty());
    EXPECT_TRUE(scene.meshGroups.empty());
    // What the systems let go is retired once each, not lost: the scene
    // destroys it at its end.
    EXPECT_EQ(scene.retiredMeshes, (std::vector<Mesh*>{shared, path}));
}
