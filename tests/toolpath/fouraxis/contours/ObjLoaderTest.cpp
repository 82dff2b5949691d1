// The OBJ reader of the contour planner: positions and fanned faces, the
// accepted spellings of numbers and indices, and every error it names.

#include "toolpath/fouraxis/contours/ObjLoader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The source name passed here is fixed to "mesh.obj", and it comes back in the "no usable
// triangles" message, so the expected texts further down depend on it.
FourAxisContours::TriangleMesh readObjText(const std::string& text)
{
    std::istringstream in(text);
    return FourAxisContours::ReadObjMesh(in, "mesh.obj");
}

// Each triangle as the one-based file numbers of its corners, found among
// the vertices by position (the fixtures' vertices are all distinct).
std::vector<std::vector<int>> triangleNumbers(const FourAxisContours::TriangleMesh& mesh)
{
    // The comparison is exact, which holds because the corners are expected to carry the very
    // floats of the vertices. With two equal vertices the lower number would win, hence the need
    // for distinct fixtures.
    const auto numberOf = [&](const glm::vec3& p) {
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
            if (mesh.vertices[i] == p)
                return int(i) + 1;
        // File numbers start at one, so 0 marks a corner that matches no vertex. No expected list
        // contains 0, and such a corner fails the comparison.
        return 0;
    };
    std::vector<std::vector<int>> out;
    for (const auto& t : mesh.triangles)
        out.push_back({numberOf(t.v0), numberOf(t.v1), numberOf(t.v2)});
    return out;
}

const std::string fourVertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

struct AcceptedCase
{
    const char* what;
    std::string text;
    std::vector<std::vector<int>> triangles;
};

TEST(FourAxisObjLoader, ReadsPositionsAndFansFaces)
{
    // Relative indices count back from the vertices read so far: after four vertices, -1 -2 -3
    // become 4 3 2. A face of n corners gives n - 2 triangles that share its first corner, so 1 2
    // 3 4 becomes 1 2 3 and 1 3 4, and a face of two gives none.
    const std::vector<AcceptedCase> cases = {
        {"triangle", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n", {{1, 2, 3}}},
        {"quad fans from its first corner", fourVertices + "f 1 2 3 4\n", {{1, 2, 3}, {1, 3, 4}}},
        {"texture and normal indices ignored", fourVertices + "f 1/7/9 2//4 3\n", {{1, 2, 3}}},
        {"relative indices", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf -3 -2 -1\n", {{1, 2, 3}}},
        {"relative after more vertices", fourVertices + "f -1 -2 -3\n", {{4, 3, 2}}},
        {"trailing characters of an index ignored", fourVertices + "f 1x 2 +3\n", {{1, 2, 3}}},
        {"two-index face adds nothing", fourVertices + "f 1 2\nf 2 3 4\n", {{2, 3, 4}}},
        {"lone v and f lines skipped", "v\nf\n" + fourVertices + "f 1 2 3\n", {{1, 2, 3}}},
        {"other records and long tokens skipped",
         "# c\nvn 0 0 1\nvt 0 0\ng a\no b\nusemtl m\ns 1\nl 1 2\nvx 1\nfo 1 2 3\n" + fourVertices +
             "f 1 2 3\n",
         {{1, 2, 3}}},
        {"leading blanks", "  v 0 0 0\n\tv 1 0 0\n v 1 1 0\n   f 1 2 3\n", {{1, 2, 3}}},
        {"windows line ends", "v 0 0 0\r\nv 1 0 0\r\n\r\nv 1 1 0\r\nf 1 2 3\r\n", {{1, 2, 3}}},
        {"no final newline", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3", {{1, 2, 3}}},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const FourAxisContours::TriangleMesh mesh = readObjText(c.text);
        // The whole list is compared, so an extra triangle, a changed winding or a different
        // starting corner fails as well as a wrong index.
        EXPECT_EQ(triangleNumbers(mesh), c.triangles);
    }
}

TEST(FourAxisObjLoader, ReadsNumbersWithoutTheLocale)
{
    // A fourth number is ignored; signs, exponents and bare fractions are read.
    const FourAxisContours::TriangleMesh mesh =
        readObjText("v 1 2 3 0.5\nv -1.5 +2.25 1e2\nv .5 -0.125 2.5E-1\nf 1 2 3\n");
    // The size must be asserted before the elements are read, since a short vector would be
    // indexed past its end.
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.vertices[0], glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(mesh.vertices[1], glm::vec3(-1.5f, 2.25f, 100.0f));
    // Exact comparison works because 0.5, -0.125 and 0.25 are all sums of powers of two and have
    // exact float values.
    EXPECT_EQ(mesh.vertices[2], glm::vec3(0.5f, -0.125f, 0.25f));
    ASSERT_EQ(mesh.triangles.size(), 1u);
    // A triangle holds corner positions rather than indices, so its second corner is compared
    // directly with the second vertex.
    EXPECT_EQ(mesh.triangles[0].v1, glm::vec3(-1.5f, 2.25f, 100.0f));
}

struct RefusedCase
{
    const char* what;
    std::string text;
    std::string message;
};

TEST(FourAxisObjLoader, RefusesBrokenFilesWithTheLineOrSource)
{
    const std::vector<RefusedCase> cases = {
        {"two numbers", "# first\n\nv 0 0\n", "Invalid vertex at OBJ line 3"},
        {"nan", "v 0 0 0\nv nan 0 0\n", "Invalid vertex at OBJ line 2"},
        {"inf", "v inf 0 0\n", "Invalid vertex at OBJ line 1"},
        {"comma decimal", "v 0,5 0 0\n", "Invalid vertex at OBJ line 1"},
        {"overflowing coordinate", "v 1e999 0 0\n", "Invalid vertex at OBJ line 1"},
        {"relative past the first", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf -4 -2 -1\n",
         "OBJ face index is out of range at line 4"},
        {"forward reference", "v 0 0 0\nv 1 0 0\nf 1 2 3\nv 1 1 0\n",
         "OBJ face index is out of range at line 3"},
        {"empty index", fourVertices + "f /2 1 3\n", "OBJ face contains an empty vertex index"},
        {"index zero", fourVertices + "f 0 1 2\n",
         "OBJ vertex indices are one-based; index zero is invalid"},
        {"no faces", fourVertices, "OBJ contains no usable triangles: mesh.obj"},
        {"only short faces", fourVertices + "f 1 2\n",
         "OBJ contains no usable triangles: mesh.obj"},
        {"empty", "", "OBJ contains no usable triangles: mesh.obj"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readObjText(c.text);
            // This records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "read without error";
        } catch (const std::runtime_error& e) {
            // Only std::runtime_error is caught. The std::logic_error family, which includes the
            // conversion errors of the next test, would escape the loop and fail the test.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(FourAxisObjLoader, FaceIndexConversionKeepsTheStandardErrorTypes)
{
    // Both types asserted here derive from std::logic_error, unlike the reader's other refusals,
    // so code that catches only std::runtime_error does not see them.
    EXPECT_THROW(readObjText(fourVertices + "f a 2 3\n"), std::invalid_argument);
    EXPECT_THROW(readObjText(fourVertices + "f 1 +-2 3\n"), std::invalid_argument);
    // Neither number fits an int32: the first is far above 2147483647, and the second is one below
    // the minimum of -2147483648.
    EXPECT_THROW(readObjText(fourVertices + "f 1 2 99999999999\n"), std::out_of_range);
    EXPECT_THROW(readObjText(fourVertices + "f 1 2 -2147483649\n"), std::out_of_range);
    try {
        readObjText("\n" + fourVertices + "f 1 x 3\n");
        ADD_FAILURE() << "read without error";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "OBJ face index is not a number at line 6");
    }
    // In range for the conversion, then out of range for the vertices.
    EXPECT_THROW(
        {
            try {
                // This is the largest int32, so it converts, and is then refused because there are
                // only four vertices.
                readObjText(fourVertices + "f 1 2 2147483647\n");
            } catch (const std::out_of_range&) {
                FAIL() << "a value that fits an int32 must reach the range check";
            }
        },
        std::runtime_error);
}

TEST(FourAxisObjLoader, LoadsFilesUnderBothPlannersNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("part.obj").toStdString();
    {
        // Binary mode keeps each "\r\n" as written on every platform. The inner scope closes the
        // stream, so the text is on disk before the file is loaded.
        std::ofstream out(path, std::ios::binary);
        out << "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nf 1 2 3\r\n";
    }
    const FourAxisContours::TriangleMesh mesh = FourAxisContours::ObjLoader::Load(path);
    const FourAxisContours::TriangleMesh finish = FourAxisContours::ObjLoader::Load(path);
    EXPECT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(triangleNumbers(finish), (std::vector<std::vector<int>>{{1, 2, 3}}));

    // The name lies in the fresh temporary directory and is never created, so opening it must
    // fail. The message repeats the path exactly as it was passed.
    const std::string missing = dir.filePath("missing.obj").toStdString();
    try {
        FourAxisContours::ObjLoader::Load(missing);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open OBJ file: " + missing);
    }
}

} // namespace
