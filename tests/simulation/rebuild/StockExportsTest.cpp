// The rebuilt stock's scene mesh and files: nothing without a result, the
// OBJ and STL of one cell (locale-independent numbers), degenerate normals,
// and failed writes that throw and keep the old file.
#include "tests/libcutsim/SessionTestSupport.h"
#include "tests/simulation/rebuild/RebuildTestSupport.h"

#include "simulation/rebuild/DexelStockExports.h"
#include "simulation/rebuild/DexelStockSurface.h"
#include "simulation/rebuild/DexelVoxelRebuilder.h"

#include "scene/Mesh.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>

namespace {

// Drives the stock exports from both ends: through a rebuilder that has or lacks a result, and
// through the text, byte and write functions given a small surface directly. The expected sizes
// and offsets are those of OBJ text and binary STL, so the helpers read whole files as raw bytes
// and look at line starts or fixed positions. Tests that touch the disk work in a temporary folder
// of their own, and an empty folder is the proof that nothing was written. The locale, the
// file-size limit and the signal handler belong to the whole process, so tests that change them
// put them back before they check results.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream closes on return, so the bytes are written out before
// the caller's next step.
void writeAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// One cell of 1 mm at (12.5, 0) holding [0, 3.05].
cutsim::DexelSurfaceMesh oneCell()
{
    // The fractions in 12.5 and 3.05 matter: a decimal comma would show up in the written text.
    return cutsim::BuildDexelSurface(cutsim::test::makeMap(1, 1, 1.0f, {{{0.0f, 3.05f}}}, 12.5f));
}

// The match is only tried at the start of a line, and the space in "v " keeps lines such as "vn
// ..." out of the count.
int countLines(const std::string& text, const char* prefix)
{
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// Copies the bytes because an offset into the string need not suit a float's alignment. The caller
// makes sure that four bytes follow the offset.
float floatAt(const std::string& bytes, std::size_t offset)
{
    float f = 0.0f;
    std::memcpy(&f, bytes.data() + offset, sizeof f);
    return f;
}

} // namespace

TEST(StockExports, NothingIsMadeWithoutAResult)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = folder.path().toStdString() + "/stock";
    cutsim::DexelVoxelRebuilder rebuilder;
    // The folder is checked after all three exports, so it must still be empty from the earlier
    // calls too.
    const auto expectNothing = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(rebuilder.CreateSceneMesh(), nullptr);
        rebuilder.ExportObj(base + ".obj");
        rebuilder.ExportStl(base + ".stl");
        rebuilder.ExportVoxelRaw(base + ".raw");
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
    };
    expectNothing("before any build");
    cutsim::DexelVoxelRebuilderOptions options;
    options.cellSize = 0.0f;
    EXPECT_FALSE(rebuilder.BuildFromCNC(cutsim::test::zigzagProgram(3), options));
    expectNothing("after a failed build");
    options.cellSize = 0.5f;
    // Holds back whatever the build prints; each capture is ended by the matching
    // GetCapturedStdout.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(rebuilder.BuildFromCNC(cutsim::test::zigzagProgram(3), options));
    testing::internal::GetCapturedStdout();
    // The raw export writes nothing even now: no build fills the grid.
    rebuilder.ExportVoxelRaw(base + ".raw");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    // Resetting after a build that worked shows that a real result is dropped. OBJ and STL are not
    // exported before this, as their files would spoil the empty folder.
    rebuilder.Reset();
    expectNothing("after Reset");
}

TEST(StockExports, ABuiltStockGivesASceneMeshAndBothFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    cutsim::DexelVoxelRebuilderOptions options;
    options.cellSize = 0.5f;
    cutsim::DexelVoxelRebuilder rebuilder;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(rebuilder.BuildFromCNC(cutsim::test::zigzagProgram(3), options));
    testing::internal::GetCapturedStdout();
    const cutsim::DexelSurfaceMesh& surface = rebuilder.GetSurfaceMesh();

    Mesh* mesh = rebuilder.CreateSceneMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "DexelVoxelMesh");
    // The caller owns the scene mesh.
    delete mesh;

    const std::string obj = folder.path().toStdString() + "/stock.obj";
    const std::string stl = folder.path().toStdString() + "/stock.stl";
    rebuilder.ExportObj(obj);
    rebuilder.ExportStl(stl);
    const std::string text = readAll(obj);
    EXPECT_EQ(countLines(text, "v "), static_cast<int>(surface.vertices.size()));
    // Faces are written as quads, one line each, not as the triangles the STL holds.
    EXPECT_EQ(countLines(text, "f "), static_cast<int>(surface.quads.size()));
    // Binary STL takes an 80-byte header, a 4-byte count and 50 bytes per triangle: twelve floats
    // and two attribute bytes.
    EXPECT_EQ(QFileInfo(QString::fromStdString(stl)).size(),
              static_cast<qint64>(84 + 50 * surface.triangles.size()));
}

// Each of the six faces has four vertices of its own, hence 24, and two triangles, hence 84 + 50 *
// 12 = 684 bytes.
TEST(StockExports, OneCellWritesTwentyFourVerticesSixFacesAndSixHundredEightyFourBytes)
{
    const cutsim::DexelSurfaceMesh surface = oneCell();
    // Copied into a string because a later setlocale call may overwrite the returned text.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // Constructing a std::locale that is not installed throws, so without it the texts are made in
    // the current locale.
    if (german)
        std::locale::global(std::locale("de_DE.UTF-8"));
    const std::string text = cutsim::DexelSurfaceObjText(surface);
    const std::string bytes = cutsim::DexelSurfaceStlBytes(surface);
    // This comes before setlocale because setting a named global C++ locale also sets the C
    // locale.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_EQ(countLines(text, "v "), 24);
    EXPECT_EQ(countLines(text, "f "), 6);
    EXPECT_NE(text.find("v 12.5 0 3.05\n"), std::string::npos) << text;
    // OBJ counts vertices from 1, so the second quad uses 5 to 8.
    EXPECT_NE(text.find("\nf 5 6 7 8\n"), std::string::npos);
    EXPECT_EQ(text.find(','), std::string::npos);

    ASSERT_EQ(bytes.size(), 684u);
    EXPECT_EQ(bytes.substr(0, 19), "DexelVoxelRebuilder");
    EXPECT_EQ(bytes.substr(19, 61), std::string(61, '\0'));
    // The count is little-endian: 12 in the lowest byte, then three zeros.
    EXPECT_EQ(static_cast<unsigned char>(bytes[80]), 12u);
    EXPECT_EQ(bytes.substr(81, 3), std::string(3, '\0'));
    // The first triangle is the bottom's: normal -Z, first corner (12.5, 0, 0).
    EXPECT_FLOAT_EQ(floatAt(bytes, 84 + 8), -1.0f);
    EXPECT_FLOAT_EQ(floatAt(bytes, 84 + 12), 12.5f);
    EXPECT_EQ(bytes.substr(84 + 48, 2), std::string(2, '\0'));
}

// The three corners lie on one line, so their cross product is zero and has no direction to
// normalise. The normal at offsets 84, 88 and 92 must then be (0, 0, 1).
TEST(StockExports, ADegenerateTriangleIsWrittenWithAnUpwardNormal)
{
    cutsim::DexelSurfaceMesh surface;
    surface.vertices = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}};
    surface.quads = {{0, 1, 2, 3}};
    surface.triangles = {{0, 1, 2}};
    const std::string bytes = cutsim::DexelSurfaceStlBytes(surface);
    ASSERT_EQ(bytes.size(), 134u);
    EXPECT_FLOAT_EQ(floatAt(bytes, 84), 0.0f);
    EXPECT_FLOAT_EQ(floatAt(bytes, 88), 0.0f);
    EXPECT_FLOAT_EQ(floatAt(bytes, 92), 1.0f);
}

TEST(StockExports, FailedWritesThrowAndKeepTheOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const cutsim::DexelSurfaceMesh surface = oneCell();
    const std::string missing = folder.path().toStdString() + "/no/such/folder/stock.obj";
    try {
        cutsim::WriteDexelSurfaceObj(surface, missing);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "failed to open obj file for writing: " + missing);
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(missing)));

    try {
        // On Linux this device opens but refuses every write, so the message is about writing, not
        // opening.
        cutsim::WriteDexelSurfaceStl(surface, "/dev/full");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "failed to write stl file: /dev/full");
    }

    // A file-size limit below the new content makes the write fail midway.
    const std::string kept = folder.path().toStdString() + "/kept";
    struct Case
    {
        const char* kind;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"obj", [&] { cutsim::WriteDexelSurfaceObj(surface, kept); }},
        {"stl", [&] { cutsim::WriteDexelSurfaceStl(surface, kept); }},
        {"voxel raw", [&] { cutsim::WriteVoxelRaw(std::vector<std::uint8_t>(4096, 1), kept); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        writeAll(kept, "old content");
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        // Only the soft limit is lowered; the hard one stays, so the old value can be set again
        // without privileges.
        small.rlim_cur = 64;
        // By default this signal ends the process; ignored, it lets the write return an error.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        std::string error;
        try {
            c.write();
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        // Restored before the checks, so that their own output and file reads run under the normal
        // limit.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(error, std::string("failed to write ") + c.kind + " file: " + kept);
        EXPECT_EQ(readAll(kept), "old content");
    }
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}
