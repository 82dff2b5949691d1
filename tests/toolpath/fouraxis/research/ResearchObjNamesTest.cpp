// The research planners read their part through the one OBJ reader: every
// case of its contract, read from a file through Path4d::ObjLoader::Load and
// through the contour planners' names, must give the same mesh or error.

#include "toolpath/fouraxis/contours/ObjLoader.h"
#include "toolpath/fouraxis/rest/RestPlanningResult.h"
#include "toolpath/fouraxis/roughing/CoarseObjLoader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A load flattened into plain values, so that results from different loaders, and failures too,
// can be compared in the same way.
struct Outcome
{
    std::size_t vertices = 0;
    std::vector<std::vector<float>> triangles; // nine coordinates each
    std::string error;                         // empty when loaded
};

// Corners keep their order within the triangle, so a loader that reversed the winding would not
// compare equal.
template <typename Mesh> std::vector<std::vector<float>> corners(const Mesh& mesh)
{
    std::vector<std::vector<float>> out;
    for (const auto& t : mesh.triangles)
        out.push_back({t.v0.x, t.v0.y, t.v0.z, t.v1.x, t.v1.y, t.v1.z, t.v2.x, t.v2.y, t.v2.z});
    return out;
}

// Turns a thrown error into a value. A failed load returns a fresh Outcome with no vertices and no
// triangles, only the message.
Outcome loadWith(const std::function<Outcome()>& load)
{
    try {
        return load();
    } catch (const std::exception& e) {
        Outcome failed;
        failed.error = e.what();
        return failed;
    }
}

Outcome loadPath4d(const std::string& path)
{
    return loadWith([&] {
        const FourAxisContours::TriangleMesh mesh = Path4d::ObjLoader::Load(path);
        Outcome o;
        o.vertices = mesh.vertices.size();
        for (const auto& t : mesh.triangles)
            o.triangles.push_back(
                {t.v0.x, t.v0.y, t.v0.z, t.v1.x, t.v1.y, t.v1.z, t.v2.x, t.v2.y, t.v2.z});
        return o;
    });
}

// The loader is a template argument and the mesh type is deduced, so one body serves any class
// with a static Load whose mesh has vertices and triangles.
template <typename Loader> Outcome loadContour(const std::string& path)
{
    return loadWith([&] {
        const auto mesh = Loader::Load(path);
        Outcome o;
        o.vertices = mesh.vertices.size();
        o.triangles = corners(mesh);
        return o;
    });
}

const std::string threeVertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
const std::vector<float> firstTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// For a case that expects an error, only the message is compared; its vertex count and triangles
// are left at zero and empty.
struct Case
{
    const char* what;
    std::string text;
    std::size_t vertices;
    std::vector<std::vector<float>> triangles;
    std::string error; // a prefix of the message; empty when the file loads
};

TEST(ResearchObjNames, EveryNameReadsTheSameMesh)
{
    // A quad is split from its first corner: "1 2 3 4" gives 1 2 3 and 1 3 4. Negative indices
    // count back from the vertices read so far, so with three read -3 is the first, while the same
    // face ahead of them is out of range. A two-index face is dropped, but a file with nothing
    // else is an error. A bare "v" is ignored, whereas "v 1 0" is an invalid vertex.
    const std::vector<Case> cases = {
        {"one triangle", threeVertices + "f 1 2 3\n", 3, {firstTriangle}, ""},
        {"texture and normal indices",
         threeVertices + "f 1/1/1 2/2/2 3/3/3\n",
         3,
         {firstTriangle},
         ""},
        {"normal indices only", threeVertices + "f 1//1 2//2 3//3\n", 3, {firstTriangle}, ""},
        {"quad fans",
         threeVertices + "v 1 1 0\nf 1 2 3 4\n",
         4,
         {firstTriangle, {0, 0, 0, 0, 1, 0, 1, 1, 0}},
         ""},
        {"negative indices", threeVertices + "f -3 -2 -1\n", 3, {firstTriangle}, ""},
        {"negative indices before the vertices",
         "f -3 -2 -1\n" + threeVertices,
         0,
         {},
         "OBJ face index is out of range at line 1"},
        {"two-index face dropped", threeVertices + "f 1 2\nf 1 2 3\n", 3, {firstTriangle}, ""},
        {"only two-index faces",
         threeVertices + "f 1 2\n",
         0,
         {},
         "OBJ contains no usable triangles: "},
        {"index zero",
         threeVertices + "f 0 1 2\n",
         0,
         {},
         "OBJ vertex indices are one-based; index zero is invalid"},
        {"index past the vertices on line 5",
         threeVertices + "# c\nf 1 2 9\n",
         0,
         {},
         "OBJ face index is out of range at line 5"},
        {"vertex with two numbers", "v 0 0 0\nv 1 0\n", 0, {}, "Invalid vertex at OBJ line 2"},
        {"vertex with four numbers",
         "v 0 0 0 1\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
         3,
         {firstTriangle},
         ""},
        {"two spaces after v", "v  0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3, {firstTriangle}, ""},
        {"ignored lines",
         "# a comment\nvn 0 0 1\nvt 0 0\no part\ng side\nv\n" + threeVertices + "f 1 2 3\n",
         3,
         {firstTriangle},
         ""},
        {"carriage returns",
         "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n",
         3,
         {firstTriangle},
         ""},
        {"empty index",
         threeVertices + "f /1 2 3\n",
         0,
         {},
         "OBJ face contains an empty vertex index"},
        {"index without digits",
         threeVertices + "f a 2 3\n",
         0,
         {},
         "OBJ face index is not a number at line 4"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int fileNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The running number gives each case its own file, so no load can pick up the text of an
        // earlier case.
        const std::string path =
            folder.filePath(QString("case%1.obj").arg(fileNumber++)).toStdString();
        // Binary mode keeps the line ends as the case spells them, which the carriage return case
        // needs. The temporary stream closes at the end of the statement, before the first load.
        std::ofstream(path, std::ios::binary) << c.text;
        const Outcome outcomes[] = {loadPath4d(path),
                                    loadContour<FourAxisContours::ObjLoader>(path),
                                    loadContour<FourAxisContours::ObjLoader>(path)};
        // Each outcome is held against the case and not against its neighbours, so agreement
        // between the names follows from each one matching.
        for (const Outcome& o : outcomes) {
            if (c.error.empty()) {
                EXPECT_EQ(o.error, "");
                EXPECT_EQ(o.vertices, c.vertices);
                EXPECT_EQ(o.triangles, c.triangles);
            } else {
                // Only the start is compared, since a message may go on with details such as those
                // after "no usable triangles: ". A load that wrongly succeeds has an empty error,
                // for which rfind returns npos and the check fails.
                EXPECT_EQ(o.error.rfind(c.error, 0), 0u) << o.error;
            }
        }
    }
}

TEST(ResearchObjNames, MissingFileIsNamed)
{
    const Outcome o = loadPath4d("/nonexistent/part.obj");
    // Compared in full, so the message must carry the path exactly as it was passed in.
    EXPECT_EQ(o.error, "Unable to open OBJ file: /nonexistent/part.obj");
}

} // namespace
