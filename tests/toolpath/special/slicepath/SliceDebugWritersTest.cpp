// The slice-path inspection helpers: formatted text, the ASCII STL dump of
// a mesh and the triangle-in-region test.
#include "toolpath/special/slicepath/SliceDebugWriters.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

std::unique_ptr<Mesh> meshOf(const std::vector<glm::vec3>& positions,
                             const std::vector<glm::vec3>& normals,
                             const std::vector<uint32_t>& indices)
{
    auto* geometry = new Geometry();
    // setData refuses an empty list: an attribute left out stays empty.
    geometry->position.setData(positions);
    // Guarded because some tests pass no normals or no indices on purpose.
    if (!normals.empty())
        geometry->normal.setData(normals);
    if (!indices.empty())
        geometry->indices.setData(indices);
    return std::make_unique<Mesh>(geometry, nullptr, MeshType::Model);
}

std::string readAll(const std::string& path)
{
    // Binary mode keeps line ends as written, so the comparison is byte for byte. A file that
    // can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(SliceDebugWriters, GlobalFormat)
{
    EXPECT_EQ(globalFormat("%d", 5), "5");
    EXPECT_EQ(globalFormat("%s-%.2f", "a", 1.5), "a-1.50");
    EXPECT_EQ(globalFormat("%s", ""), "");
    EXPECT_EQ(globalFormat(nullptr), "");
    // Long enough to show that the result isn't cut at a small fixed buffer.
    const std::string wide(5000, 'x');
    EXPECT_EQ(globalFormat("%s", wide.c_str()), wide);
}

TEST(SliceDebugWriters, OneTriangleGivesOneFacetWithTheFirstVertexNormal)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("one.stl").toStdString();
    // The three vertices carry different normals, so the expected 0 0 1 can only come from the
    // first one, not from an average or from the triangle's plane. The coordinates are exact in
    // binary, which keeps the six printed decimals free of rounding.
    const auto mesh = meshOf({{0, 0, 0}, {1.5f, 0, 0}, {0, 2, -0.25f}},
                             {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    ASSERT_TRUE(writeStlFile(mesh.get(), path));
    EXPECT_EQ(readAll(path), "Solid start\n"
                             "   facet normal 0.000000 0.000000 1.000000\n"
                             "      outer loop\n"
                             "         vertex 0.000000 0.000000 0.000000\n"
                             "         vertex 1.500000 0.000000 0.000000\n"
                             "         vertex 0.000000 2.000000 -0.250000\n"
                             "      endloop\n"
                             "   endfacet\n"
                             "EndSolid");
}

TEST(SliceDebugWriters, BadMeshesAndPathsWriteNothing)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("dump.stl").toStdString();
    // Without indices there are no facets, yet the write succeeds with just the frame. That text
    // also serves as the known content which the failing calls below must leave in place.
    const auto noIndices = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {});
    ASSERT_TRUE(writeStlFile(noIndices.get(), path));
    EXPECT_EQ(readAll(path), "Solid start\nEndSolid");

    // An index past the positions, a null mesh or a mesh without geometry
    // fail and leave the file as it was.
    const auto pastTheEnd = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {0, 1, 3});
    // Index 3 is one past the three positions. The file still holds the earlier text afterwards,
    // so the mesh has to be checked before the file is opened for writing, as opening would empty
    // it.
    EXPECT_FALSE(writeStlFile(pastTheEnd.get(), path));
    EXPECT_FALSE(writeStlFile(nullptr, path));
    Mesh bare("bare", nullptr, MeshType::Model);
    EXPECT_FALSE(writeStlFile(&bare, path));
    EXPECT_EQ(readAll(path), "Solid start\nEndSolid");

    // No normals: zeros; a dangling last index: left out.
    const auto noNormals = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {0, 1, 2, 0});
    ASSERT_TRUE(writeStlFile(noNormals.get(), path));
    const std::string text = readAll(path);
    EXPECT_NE(text.find("facet normal 0.000000 0.000000 0.000000\n"), std::string::npos);
    // The search starts at the first endfacet, so a hit would mean a second facet had been made
    // from the leftover index.
    EXPECT_EQ(text.find("facet normal", text.find("endfacet")), std::string::npos);

    // The folder does not exist, and the writer is expected to fail rather than create it.
    EXPECT_FALSE(writeStlFile(noNormals.get(), dir.filePath("missing/dump.stl").toStdString()));
}

TEST(SliceDebugWriters, TrianglesAgainstARegionWithAHole)
{
    // The outer square runs anticlockwise and the hole, 4 to 6 on both axes, runs clockwise.
    const Clipper2Lib::PathsD region{
        Clipper2Lib::MakePathD({0, 0, 10, 0, 10, 10, 0, 10}),
        Clipper2Lib::MakePathD({4, 4, 4, 6, 6, 6, 6, 4}),
    };
    struct Case
    {
        const char* what;
        TriangleFace triangle;
        bool in;
    };
    // A single vertex outside the region or strictly within the hole rejects the triangle, while a
    // vertex on either boundary still counts as in. For example (5, 5) lies in the hole and fails,
    // but (4, 5) lies on its edge and passes.
    const Case cases[] = {
        {"inside", {{{1, 1, 0}, {3, 1, 0}, {1, 3, 0}}}, true},
        {"a vertex on the outer edge", {{{0, 5, 0}, {2, 4, 0}, {2, 6, 0}}}, true},
        {"a vertex in the hole", {{{5, 5, 0}, {2, 1, 0}, {2, 2, 0}}}, false},
        {"a vertex on the hole's boundary", {{{4, 5, 0}, {2, 1, 0}, {2, 2, 0}}}, true},
        {"a vertex outside", {{{1, 1, 0}, {11, 1, 0}, {1, 3, 0}}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isTriangleInPath(region, c.triangle), c.in) << c.what;
    const TriangleFace inside{{{1, 1, 0}, {3, 1, 0}, {1, 3, 0}}};
    // A two-point path encloses no area, so it can't contain the triangle, and neither can an
    // empty region.
    EXPECT_FALSE(isTriangleInPath({Clipper2Lib::MakePathD({0, 0, 10, 0})}, inside));
    EXPECT_FALSE(isTriangleInPath({}, inside));
}
