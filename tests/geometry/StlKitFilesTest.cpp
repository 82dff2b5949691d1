// The STL model's files: binary, ASCII and light STL read back, malformed
// files refused without reading past their data, the ASCII writer, and the
// whole-model operations.
#include "geometry/GetBndBox.h"
#include "geometry/StlFiles.h"
#include "geometry/StlModel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The bytes are copied as they lie in memory, so a file built here has the byte order of the
// machine running the test.
void putInt(std::string& bytes, int32_t value)
{
    char raw[4];
    std::memcpy(raw, &value, 4);
    bytes.append(raw, 4);
}

void putFloat(std::string& bytes, float value)
{
    char raw[4];
    std::memcpy(raw, &value, 4);
    bytes.append(raw, 4);
}

// Twelve floats make 48 bytes; binaryStl adds two more for each facet, which gives the 50-byte
// record of binary STL.
struct Facet
{
    float normal[3];
    float corners[9];
};

// The count is written as passed and never compared with facets.size(), so a test can state a
// count that contradicts the data. A matching file has 84 + 50 N bytes, 134 for one facet.
std::string binaryStl(const std::vector<Facet>& facets, int32_t count)
{
    std::string bytes(80, 'h');
    putInt(bytes, count);
    for (const Facet& f : facets) {
        for (float v : f.normal)
            putFloat(bytes, v);
        for (float v : f.corners)
            putFloat(bytes, v);
        bytes.append(2, '\0');
    }
    return bytes;
}

// The corners run counter-clockwise seen from above, so a normal computed from them equals the
// stated (0, 0, 1).
const Facet kUnitFacet{{0, 0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0}};

// The directory and its files are deleted with this object, so it has to outlive each use of a
// path it returned.
struct Files
{
    QTemporaryDir dir;
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        // The stream is a temporary that ends with this statement, so the file is flushed and
        // closed before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Binary mode keeps line ends as they are on disk, which the exact comparison of the writer's
    // text relies on.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The stated normal is zero although the corners span an area, so a normal kept as read can be
// told from a computed one. The 12.5 makes the decimal mark matter in the locale test.
const char* const kAsciiFacet = "solid s\n"
                                " facet normal 0 0 0\n"
                                "  outer loop\n"
                                "   vertex 12.5 0 0\n"
                                "   vertex 1 0 0\n"
                                "   vertex 0 1 0\n"
                                "  endloop\n"
                                " endfacet\n"
                                "endsolid s\n";

TEST(StlKitFiles, BinaryFilesAreToldByTheirSizeAndReadWhole)
{
    Files files;
    StlModel model;
    // No facet: 84 bytes, binary, the empty box.
    EXPECT_TRUE(model.readStlFile(files.write("empty.stl", binaryStl({}, 0))));
    EXPECT_TRUE(model.triangles.empty());
    EXPECT_EQ(model.bounds.xMin, BoundingBox::kEmpty);

    // A zero normal is computed from the corners.
    Facet zero = kUnitFacet;
    zero.normal[2] = 0.0f;
    ASSERT_TRUE(model.readStlFile(files.write("one.stl", binaryStl({zero, kUnitFacet}, 2))));
    ASSERT_EQ(model.triangles.size(), 2u);
    // The edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1), so the computed normal
    // points up.
    EXPECT_EQ(model.triangles[0].normal.z, 1.0);
    EXPECT_EQ(model.bounds.xMax, 1.0);

    // Cut short, the size no longer matches: read as text, which has no facet.
    std::string cut = binaryStl({kUnitFacet}, 1);
    // This leaves 131 bytes where a count of one needs 134.
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(model.readStlFile(files.write("cut.stl", cut)));
    // The model still held two facets from the previous read, so a failed read must drop old
    // triangles too.
    EXPECT_TRUE(model.triangles.empty());
}

TEST(StlKitFiles, CountsTheDataCannotHoldAreRefused)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // 138 bytes whose count makes 84 + 50 N equal 138 only with 32-bit
    // wrap-around: (138 + 2^32 - 84) / 50.
    std::string overflowing = binaryStl({kUnitFacet}, 85899347) + "xxxx";
    // 50 * 85899347 is 4294967350, which is 54 above 2^32, and 84 + 54 is 138. With any other file
    // size the case would no longer exercise the wrap-around.
    ASSERT_EQ(overflowing.size(), 138u);
    const Case cases[] = {
        {"a count overflowing 32 bits", overflowing},
        {"a count past the end", binaryStl({kUnitFacet}, 1000)},
        {"a negative count", binaryStl({kUnitFacet}, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(StlFiles::looksBinary(c.bytes));
        std::vector<Triangle_T> out;
        // The parser is called although looksBinary said no, so it has to check the count against
        // the data by itself.
        const bool read = StlFiles::parseBinary(c.bytes, out);
        // A negative count states no facet; the others state more than is there.
        EXPECT_EQ(read, std::string(c.what) == "a negative count");
        // One whole facet is present in each case, yet none may be delivered: a refused count
        // leaves no partial result.
        EXPECT_TRUE(out.empty());
    }
}

TEST(StlKitFiles, AsciiFacetsKeepTheirNormalAndTakeThreeCorners)
{
    Files files;
    StlModel model;
    ASSERT_TRUE(model.readStlFile(files.write("a.stl", kAsciiFacet)));
    ASSERT_EQ(model.triangles.size(), 1u);
    EXPECT_TRUE(model.triangles[0].normal.isZeroVector()); // kept as read
    EXPECT_EQ(model.triangles[0].p0.x, 12.5);

    // Four corners give a facet of the first three; fewer give none.
    std::string four = kAsciiFacet;
    // The new vertex goes in just before the first endloop, making it the fourth corner of the
    // first facet; the facet appended below has only two.
    four.insert(four.find("  endloop"), "   vertex 9 9 9\n");
    four += " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 1 1\n"
            "  endloop\n endfacet\n";
    ASSERT_TRUE(model.readStlFile(files.write("four.stl", four)));
    ASSERT_EQ(model.triangles.size(), 1u);
    // The third corner is still (0, 1, 0); had the fourth replaced it, y would be 9.
    EXPECT_EQ(model.triangles[0].p2.y, 1.0);

    // Upper-case keywords are no keywords; a tab after one neither.
    std::string upper = kAsciiFacet;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_FALSE(model.readStlFile(files.write("upper.stl", upper)));
    double x = 1, y = 2, z = 3;
    // Words end at a space only, so the tab and the 4 stay part of the keyword and it no longer
    // equals "vertex".
    EXPECT_EQ(StlModel::getCoords("vertex\t4 5 6", x, y, z), "vertex\t4");
    // The call above may have written x, so it is set again before checking that a line without
    // coordinates leaves it alone.
    x = 1;
    EXPECT_EQ(StlModel::getCoords("endloop", x, y, z), "none");
    EXPECT_EQ(x, 1.0);

    // A line above 255 characters ends the reading; the facet before stays.
    std::string longLine = kAsciiFacet;
    // The facet after the long line is complete, so a count of one shows that reading stopped
    // rather than skipped the line.
    longLine += std::string(300, 'x') + "\n facet normal 0 0 1\n vertex 0 0 0\n vertex 1 0 0\n"
                                        " vertex 0 1 0\n endfacet\n";
    ASSERT_TRUE(model.readStlFile(files.write("long.stl", longLine)));
    EXPECT_EQ(model.triangles.size(), 1u);
}

TEST(StlKitFiles, NumbersReadTheSameUnderACommaLocale)
{
    // The string is copied because a later setlocale call may overwrite the storage that the
    // returned pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    Files files;
    StlModel model;
    // The result is only stored here and asserted after the locale is restored: a failing ASSERT
    // returns at once and would leave later tests running under the comma locale.
    const bool read = model.readStlFile(files.write("de.stl", kAsciiFacet));
    const std::string written = files.write("out.stl", "");
    model.writeStlFile(written);
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ(model.triangles[0].p0.x, 12.5);
    EXPECT_NE(Files::read(written).find("vertex 12.500000 0.000000 0.000000"), std::string::npos);
}

TEST(StlKitFiles, LightFilesNeedEveryIndexAmongTheirVertices)
{
    // Builds two counts, three floats per vertex and then the indices. The indices are written as
    // given, whatever the triangle count says, so the two can disagree.
    auto light = [](int32_t vertices, int32_t triangles, std::vector<int32_t> indices) {
        std::string bytes;
        putInt(bytes, vertices);
        putInt(bytes, triangles);
        for (int32_t k = 0; k < vertices; ++k) {
            putFloat(bytes, float(k));
            // Points (k, k * k) lie on a parabola, so no three are in line; 0, 1, 2 turn
            // counter-clockwise and give an upward normal.
            putFloat(bytes, float(k * k));
            putFloat(bytes, 0.0f);
        }
        for (int32_t index : indices)
            putInt(bytes, index);
        return bytes;
    };
    Files files;
    StlModel model;
    ASSERT_TRUE(model.readLightStlFile(files.write("ok.lstl", light(3, 1, {0, 1, 2}))));
    ASSERT_EQ(model.triangles.size(), 1u);
    EXPECT_NEAR(model.triangles[0].normal.z, 1.0, 1e-12);

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // With three vertices the valid indices are 0 to 2, so 3 is the first one past the end. The
    // last case keeps 12 bytes, the two counts and a single float.
    const Case refused[] = {
        {"an index past the vertices", light(3, 1, {0, 1, 3})},
        {"a negative index", light(3, 1, {0, -1, 2})},
        {"more triangles than the data", light(3, 2, {0, 1, 2})},
        {"shorter than its counts", light(3, 0, {}).substr(0, 12)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        StlModel untouched;
        EXPECT_FALSE(untouched.readLightStlFile(files.write("bad.lstl", c.bytes)));
        EXPECT_TRUE(untouched.triangles.empty());
    }
}

TEST(StlKitFiles, TheWriterRoundTripsAndReportsAFailure)
{
    Files files;
    StlModel empty;
    const std::string emptyPath = files.write("e.stl", "");
    ASSERT_TRUE(empty.writeStlFile(emptyPath));
    EXPECT_EQ(Files::read(emptyPath), "solid start\nendsolid start\n");

    StlModel model;
    // 0.125 is exact in binary and fits the six decimals written, so it can be compared for
    // equality after the round trip.
    model.triangles.emplace_back(Point3D(0, 0, 0), Point3D(3, 0, 0), Point3D(0, 4, 0.125),
                                 Vector3D(0, 0, 1));
    const std::string path = files.write("m.stl", "");
    ASSERT_TRUE(model.writeStlFile(path));
    StlModel back;
    ASSERT_TRUE(back.readAsciiStl(path));
    ASSERT_EQ(back.triangles.size(), 1u);
    EXPECT_EQ(back.triangles[0].p2.z, 0.125);
    // The corners alone would give a slightly tilted normal with z near 0.9995, so exactly 1 shows
    // that the stated normal was written and read back.
    EXPECT_EQ(back.triangles[0].normal.z, 1.0);

    std::string error;
    // The parent directories do not exist, so the file cannot be created and the reason has to
    // arrive in the string.
    EXPECT_FALSE(model.writeStlFile(files.dir.filePath("no/such/m.stl").toStdString(), &error));
    EXPECT_FALSE(error.empty());

    StlModel missing;
    EXPECT_FALSE(missing.readStlFile(files.dir.filePath("gone.stl").toStdString()));
    EXPECT_TRUE(missing.triangles.empty());
}

TEST(StlKitFiles, WholeModelOperations)
{
    StlModel model;
    model.triangles.emplace_back(Point3D(10, -5, 3), Point3D(20, 5, 8), Point3D(15, 0, 4),
                                 Vector3D(0, 0, 1));
    // Centring moves the middle of x and y to the origin but sets the lowest z to 0: x from 10..20
    // to -5..5, z from 3..8 to 0..5. The bounds must follow the moved corners.
    model.centerStl();
    EXPECT_EQ(model.bounds.xMin, -5.0);
    EXPECT_EQ(model.bounds.xMax, 5.0);
    EXPECT_EQ(model.bounds.zMin, 0.0);
    EXPECT_EQ(model.bounds.zMax, 5.0);
    EXPECT_EQ(model.triangles[0].p0.x, -5.0);

    StlModel tall;
    tall.triangles.emplace_back(Point3D(0, 0, 0), Point3D(1, 0, 3), Point3D(0, 1, 0), Vector3D());
    // Heights lie strictly between bottom and top: for 0 to 3 the 3 is left out, and it appears
    // once the top rises to 3.5.
    EXPECT_EQ(tall.generateEvenZs(1, true), (std::vector<double>{1, 2}));
    tall.triangles[0].p1.z = 3.5;
    EXPECT_EQ(tall.generateEvenZs(1, true), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(tall.generateEvenZs(0, true).empty());

    StlModel right;
    right.triangles.emplace_back(Point3D(0, 0, 0), Point3D(3, 0, 0), Point3D(0, 4, 0), Vector3D());
    // The sides are 3, 4 and 5, and their mean is 12 / 3 = 4.
    EXPECT_EQ(right.getAvrSideLength(), 4.0);

    // A copy starts without bounds; merging an empty list empties.
    const StlModel copy(model);
    EXPECT_EQ(copy.bounds.xMin, BoundingBox::kEmpty);
    right.merge({});
    EXPECT_TRUE(right.triangles.empty());
}

TEST(StlKitFiles, PooledBoundsEqualTheSerialOnes)
{
    // ThreadPool::twelfths cuts 24 items into 12 ranges and 25 into 13, so these counts sit on
    // either side of a leftover range; 0 must give the empty box both ways.
    for (int n : {0, 5, 24, 25, 1000}) {
        SCOPED_TRACE(n);
        StlModel model;
        for (int k = 0; k < n; ++k)
            model.triangles.emplace_back(Point3D(k, -k, std::sin(k)), Point3D(k + 1, 0, 0),
                                         Point3D(0, k * 0.5, -k), Vector3D());
        const BoundingBox pooled = GetBndBox::forStlModel(model);
        const BoundingBox serial = model.getBndBox();
        // Exact equality is right here, since minimum and maximum do not round and do not depend
        // on how the triangles are grouped.
        EXPECT_EQ(pooled.xMin, serial.xMin);
        EXPECT_EQ(pooled.xMax, serial.xMax);
        EXPECT_EQ(pooled.yMin, serial.yMin);
        EXPECT_EQ(pooled.zMax, serial.zMax);
        EXPECT_EQ(pooled.zMin, serial.zMin);
    }
}

} // namespace
