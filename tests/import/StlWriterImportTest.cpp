// The STL kit's text writer gives standard ASCII STL: the mesh importer
// (assimp) reads it back, and our own reader too.

#include "tests/import/ImportFiles.h"

#include "geometry/FileHelper.h"
#include "geometry/StlModel.h"
#include "import/LoadingManager.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Adds nothing to the folder fixture but a name of its own for the test.
class ShellBuildingFaults : public importtest::ImportFolder
{
};

TEST_F(ShellBuildingFaults, TheStlTextWriterIsReadByTheMeshImporter)
{
    StlModel model;
    // Two triangles share the diagonal from (10, 0, 0) to (0, 20, 5) and make one sloping
    // rectangle, which gives the box of 10 x 20 x 5 expected below.
    model.triangles.emplace_back(Point3D(0, 0, 0), Point3D(10, 0, 0), Point3D(0, 20, 5),
                                 Vector3D(0, 0, 1));
    model.triangles.emplace_back(Point3D(10, 0, 0), Point3D(10, 20, 5), Point3D(0, 20, 5),
                                 Vector3D(0, 0, 1));
    // Called for the path it returns; the model's writer then fills the file.
    const std::string path = write("written.stl", "");
    ASSERT_TRUE(model.writeStlFile(path));

    LoadingManager loader;
    const std::vector<Mesh*> meshes =
        loader.load(Utility::utf8ToWstring(path), LoadFormat::ByExtension);
    ASSERT_EQ(meshes.size(), 1u) << loader.lastError();
    // The loaded mesh is the caller's to free, so it is taken over before the checks.
    std::unique_ptr<Mesh> owned(meshes.front());
    std::size_t vertices = 0;
    // The triangles may sit on any node below the root, and a node may have no geometry. Counting
    // over the whole tree gives 2 triangles x 3 corners = 6.
    owned->traverse([&](Mesh* node) {
        if (node->geometry)
            vertices += node->geometry->getTriangleList().size();
    });
    EXPECT_EQ(vertices, 6u);
    const glm::AABB box = owned->getWorldBounds();
    EXPECT_NEAR(box.max.x - box.min.x, 10.0f, 1e-4f);
    EXPECT_NEAR(box.max.y - box.min.y, 20.0f, 1e-4f);
    EXPECT_NEAR(box.max.z - box.min.z, 5.0f, 1e-4f);

    StlModel back;
    ASSERT_TRUE(back.readStlFile(path));
    EXPECT_EQ(back.triangles.size(), 2u);
}

} // namespace
