// The roughing planner reads its workpiece file with the contour planner's
// OBJ reader: the same lists under its own names, the same errors.

#include "toolpath/fouraxis/roughing/CoarseObjLoader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// Writes small OBJ texts to a temporary folder, loads them through the roughing planner's loader
// and checks the resulting lists and error messages. Each text goes to the same file name, so a
// file must be loaded before the next one is written.
std::string writeObjFile(const QTemporaryDir& dir, const std::string& text)
{
    const std::string path = dir.filePath("part.obj").toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Only runtime errors become text; another exception type passes through and fails the test.
std::string loadError(const std::string& path)
{
    try {
        CoarsePath4d::ObjLoader::Load(path);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

TEST(CoarseObjLoader, FillsTheRoughingMeshInFileOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path =
        writeObjFile(dir, "# quad\nv 0 0 0\nv 2 0 0\nv 2 3 0\nv 0 3 1.5\nf 1 2 3 4\n");

    const FourAxisContours::TriangleMesh mesh = CoarsePath4d::ObjLoader::Load(path);

    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[3], glm::vec3(0.0f, 3.0f, 1.5f));
    ASSERT_EQ(mesh.triangles.size(), 2u);
    // The quad fans from its first corner: (1, 2, 3) then (1, 3, 4).
    EXPECT_EQ(mesh.triangles[0].v2, glm::vec3(2.0f, 3.0f, 0.0f));
    // Triangles hold corner positions, not indices into the vertex list.
    EXPECT_EQ(mesh.triangles[1].v0, glm::vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(mesh.triangles[1].v2, glm::vec3(0.0f, 3.0f, 1.5f));
}

TEST(CoarseObjLoader, ReportsTheReadersErrorsWithThePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string missing = dir.filePath("absent.obj").toStdString();
    EXPECT_EQ(loadError(missing), "Unable to open OBJ file: " + missing);

    // A face with two corners yields no triangle and is not itself reported; the error comes from
    // the mesh ending up empty.
    const std::string noFaces = writeObjFile(dir, "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\n");
    EXPECT_EQ(loadError(noFaces), "OBJ contains no usable triangles: " + noFaces);

    const std::string badVertex = writeObjFile(dir, "\n# c\nv 1 2\n");
    EXPECT_EQ(loadError(badVertex), "Invalid vertex at OBJ line 3");
}

} // namespace
