// Mesh files through the library: merged and grouped builds, node
// transforms, colours, and the files refused before the library reads them.

#include "tests/import/ImportFiles.h"

#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "import/loader/MeshFileContent.h"
#include "render/core/Geometry.h"
#include "render/core/Material.h"
#include "scene/Mesh.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace {

using importtest::ImportFolder;

// gtest builds a new fixture object for each test, so no error text or mesh record carries over
// from one test to the next.
class MeshFileImport : public ImportFolder
{
protected:
    // The fixture keeps paths as UTF-8 while the loader takes wide strings.
    std::wstring wide(const std::string& utf8) { return Utility::utf8ToWstring(utf8); }
    LoadingManager loader;
};

// Ends the loader's raw pointers with the test, also where an ASSERT leaves it early.
struct MeshDeleter
{
    void operator()(Mesh* m) const { delete m; }
};
using MeshPtr = std::unique_ptr<Mesh, MeshDeleter>;

// Takes ownership of the one mesh expected. Extra meshes are deleted after the failed check, and
// an empty list gives null, so callers must assert the result before using it.
MeshPtr only(std::vector<Mesh*> meshes)
{
    EXPECT_EQ(meshes.size(), 1u);
    for (std::size_t i = 1; i < meshes.size(); ++i)
        delete meshes[i];
    return MeshPtr(meshes.empty() ? nullptr : meshes.front());
}

// The tolerance is absolute and applies to each component by itself.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two triangles: one at the origin, one 10 along x.
const std::vector<std::array<float, 9>> kTwoTriangles{{0, 0, 0, 2, 0, 0, 0, 2, 0},
                                                      {10, 0, 0, 12, 0, 0, 10, 2, 4}};

TEST_F(MeshFileImport, StlMergedIsCentredAndGroupedKeepsFileCoordinates)
{
    const std::string file = write("two.stl", importtest::asciiStl(kTwoTriangles));

    // With true as the last argument the merged mesh is expected centred; the OBJ and glTF tests
    // pass false and find file coordinates.
    const MeshPtr merged = only(loader.loadBasicMesh2(wide(file), false, true));
    ASSERT_TRUE(merged && merged->geometry);
    EXPECT_EQ(merged->name, file);
    EXPECT_TRUE(merged->children.empty() || merged->children.front() == merged->boundingMesh);
    // In the file the box runs from (0, 0, 0) to (12, 2, 4), so centring has to move it by (-6,
    // -1, -2) and leave its size alone.
    const glm::AABB box = merged->getLocalBounding();
    expectNear(box.getCenter(), glm::vec3(0.0f));
    expectNear(box.max - box.min, {12.0f, 2.0f, 4.0f});
    // asciiStl() writes zero normals, so unit length here means they were worked out from the
    // corners.
    ASSERT_EQ(merged->geometry->normal.data.size(), merged->geometry->position.data.size());
    for (const glm::vec3& n : merged->geometry->normal.data)
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);

    const MeshPtr group = only(loader.loadBasicMesh(wide(file), false, false));
    ASSERT_TRUE(group);
    // The grouped root is a bare parent; the vertices hang on its children.
    EXPECT_EQ(group->geometry, nullptr);
    EXPECT_EQ(group->name, file);
    ASSERT_FALSE(group->children.empty());
    // Counts on the part coming before any bounding mesh in the list.
    const Mesh* child = group->children.front();
    ASSERT_TRUE(child->geometry);
    // Built from the raw positions, so a shift held only in a mesh transform would not show here.
    glm::AABB childBox;
    for (const glm::vec3& p : child->geometry->position.data)
        childBox.extend(p);
    expectNear(childBox.min, {0.0f, 0.0f, 0.0f});
    expectNear(childBox.max, {12.0f, 2.0f, 4.0f});
    // Flat shading: each corner carries its triangle's normal.
    const auto& g = *child->geometry;
    ASSERT_EQ(g.normal.data.size(), g.position.data.size());
    ASSERT_EQ(g.indices.data.size(), 6u);
    // Reading through the indices leaves the vertex order free. The second triangle has the edges
    // (2, 0, 0) and (0, 2, 4), whose cross product (0, -8, 4) points along (0, -2, 1).
    expectNear(g.normal.data[g.indices.data[0]], {0.0f, 0.0f, 1.0f});
    expectNear(g.normal.data[g.indices.data[3]], glm::normalize(glm::vec3(0.0f, -2.0f, 1.0f)));
}

TEST_F(MeshFileImport, ObjGroupsAreOffsetAndKeepTheDefaultColourWithoutRootParts)
{
    // OBJ face numbers start at 1 and run over the whole file, so 4 5 6 are the second object's
    // own corners.
    const std::string file = write("groups.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
                                                 "v 5 0 0\nv 6 0 0\nv 5 1 0\n"
                                                 "o first\nf 1 2 3\no second\nf 4 5 6\n");
    const MeshPtr merged = only(loader.loadBasicMesh2(wide(file), false, false));
    ASSERT_TRUE(merged && merged->geometry);
    const auto& g = *merged->geometry;
    ASSERT_EQ(g.position.data.size(), 6u);
    ASSERT_EQ(g.indices.data.size(), 6u);
    // Merging must shift the second part's indices by the three vertices of the first. Unshifted
    // they would be 0 to 2 and lead to x = 0 or 1 instead of 5 or 6.
    for (int k = 3; k < 6; ++k) {
        EXPECT_GE(g.indices.data[k], 3u);
        EXPECT_GE(g.position.data[g.indices.data[k]].x, 5.0f);
    }
    // The file names no material, and the colour is then expected to be plain white.
    expectNear(merged->material->currentColor, glm::vec3(1.0f));
    // No texture coordinates in the file: every vertex gets (0, 0).
    for (const glm::vec2& uv : g.uv.data)
        EXPECT_EQ(uv, glm::vec2(0.0f));
}

// A glTF file whose part hangs under two transformed nodes: translation
// (10, 0, 0) on the parent, scale (1, 2, 1) on the child.
std::string nestedGltf()
{
    // The nine floats take 36 bytes and the three indices 6. The byteLength of 42, the byteOffset
    // of 36 and the min and max in the JSON all follow from these arrays and must change with
    // them. glTF data is little-endian, so copying the raw memory needs a host of that order.
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 1};
    const uint16_t indices[3] = {0, 1, 2};
    std::string buffer(reinterpret_cast<const char*>(positions), sizeof positions);
    buffer.append(reinterpret_cast<const char*>(indices), sizeof indices);
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"translation":[10,0,0],"children":[1]},{"scale":[1,2,1],"mesh":0}],
"meshes":[{"name":"tri","primitives":[{"attributes":{"POSITION":0},"indices":1}]}],
"buffers":[{"byteLength":42,"uri":"data:application/octet-stream;base64,)" +
           importtest::base64(buffer) + R"("}],
"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},
               {"buffer":0,"byteOffset":36,"byteLength":6}],
"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",
              "min":[0,0,0],"max":[1,1,1]},
             {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}]})";
}

// The untransformed normal is along (0, -1, 1). Dividing y by its scale of 2 gives (0, -0.5, 1),
// the direction (0, -1, 2) expected below; scaling it like a position would give (0, -2, 1).
TEST_F(MeshFileImport, NodeTransformsAreAppliedToPositionsAndNormals)
{
    const std::string file = write("nested.gltf", nestedGltf());
    const MeshPtr merged = only(loader.loadBasicMesh2(wide(file), false, false));
    ASSERT_TRUE(merged && merged->geometry) << loader.lastError();
    const auto& g = *merged->geometry;
    ASSERT_EQ(g.position.data.size(), 3u);
    expectNear(g.position.data[0], {10.0f, 0.0f, 0.0f});
    expectNear(g.position.data[1], {11.0f, 0.0f, 0.0f});
    // The child's scale comes first, the parent's move second: (0, 1, 1) becomes (0, 2, 1) and
    // then (10, 2, 1).
    expectNear(g.position.data[2], {10.0f, 2.0f, 1.0f});
    // Normals go through the inverse transpose: perpendicular to the scaled
    // triangle, not merely scaled.
    for (const glm::vec3& n : g.normal.data)
        expectNear(n, glm::normalize(glm::vec3(0.0f, -1.0f, 2.0f)));
}

TEST_F(MeshFileImport, MachinePartsTakeTheFixedColourDrawnOpaque)
{
    const std::string file = write("part.stl", importtest::asciiStl(kTwoTriangles));
    const MeshPtr group = only(loader.loadSTLMesh(wide(file), 0.95f, false));
    ASSERT_TRUE(group);
    ASSERT_FALSE(group->children.empty());
    for (const Mesh* child : group->children) {
        // The bounding mesh can be among the children and is not held to the part colour.
        if (child == group->boundingMesh)
            continue;
        ASSERT_TRUE(child->material);
        EXPECT_FLOAT_EQ(child->material->opacity, 0.95f);
        // The opacity is stored as passed, yet a value below 1 must not switch blending on.
        EXPECT_FALSE(child->material->transparent);
        expectNear(child->material->currentColor, {0.16f, 0.73f, 0.168f});
    }
    // The single-mesh call reports a missing file by a null pointer, where load() returns an empty
    // list.
    EXPECT_EQ(loader.loadSingleMesh(wide(path("missing.stl")), false), nullptr);
}

TEST_F(MeshFileImport, RefusesDamagedAndOversizedFilesBeforeReading)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        // An empty text accepts whatever message comes, as long as there is one.
        const char* error;
    };
    const std::array<float, 9> tri{0, 0, 0, 1, 0, 0, 0, 1, 0};
    // A binary STL takes 84 bytes plus 50 per triangle. The first claims 2 triangles (184 bytes)
    // but has 134, the second claims 1 (134 bytes) but has 184, and the third ends inside the
    // header. The last one has vertices and a line but no face.
    const Case cases[] = {
        {"short.stl", importtest::binaryStl(2, {tri}), "STL file is damaged"},
        {"long.stl", importtest::binaryStl(1, {tri, tri}), "STL file is damaged"},
        {"headless.stl", std::string(40, 'x'), "STL file is damaged"},
        {"empty.obj", "# nothing\n", ""},
        {"lines.obj", "v 0 0 0\nv 1 0 0\nl 1 2\n", "Mesh file holds no triangles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.bytes);
        EXPECT_TRUE(loader.load(wide(file), LoadFormat::ByExtension).empty());
        EXPECT_FALSE(loader.lastError().empty());
        if (*c.error) {
            EXPECT_EQ(loader.lastError(), c.error);
        }
    }
    // A sparse file just over the limit is refused without being read.
    const std::string huge = write("huge.stl", "");
    // The added bytes are zeros and read as a count of 0 triangles, which does not fit the length.
    // Getting the size message and not the damage one shows that the size is tested first.
    std::filesystem::resize_file(std::filesystem::u8path(huge), kMaxMeshFileBytes + 1);
    EXPECT_TRUE(loader.load(wide(huge), LoadFormat::ByExtension).empty());
    EXPECT_EQ(loader.lastError(), "Mesh file is too large");
    // One loader served every case above, so this covers them all: no refused file may leave a
    // mesh or grow the box.
    EXPECT_TRUE(loader.loadedMeshes.empty());
    EXPECT_TRUE(loader.contentBox.isEmpty());
}

TEST_F(MeshFileImport, ReadsNonAsciiPathsAndFromMemory)
{
    // A hex escape runs on over any hex digits that follow, so the dot after the last one is
    // needed to end it.
    const std::string name = "Teil \xc3\xa4\xe2\x82\xac.stl";
    const std::string file = write(name, importtest::binaryStl(2, kTwoTriangles));
    const MeshPtr merged = only(loader.loadBasicMesh2(wide(file), false, true));
    ASSERT_TRUE(merged) << loader.lastError();
    // The path must come back from UTF-8 to wide and back again byte for byte.
    EXPECT_EQ(merged->name, file);

    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    // Without a file name the format has to be given as an extension.
    const MeshFileContent content = readMeshMemory(obj.data(), obj.size(), ".obj", true);
    ASSERT_EQ(content.parts.size(), 1u);
    EXPECT_EQ(content.parts[0].indices.size(), 3u);
}

} // namespace
