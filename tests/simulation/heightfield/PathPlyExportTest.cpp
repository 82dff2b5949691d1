/*
 * Checks the PLY writers byte for byte, along with the grid, downsampling and distance helpers of
 * the same header. writeAll sends fixed inputs through all three writers and reads the files back
 * as text, so one test can compare them with literals and another can compare two runs under
 * different locales. The failure test instead looks at return values and at what reaches stdout
 * and stderr.
 */
#include "simulation/heightfield/PathPly.h"

#include "tests/simulation/heightfield/PathOracle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>

namespace {

std::string readAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // The marker keeps a file that cannot be opened apart from one that is empty.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// The vertex count is part of the text, so both inputs in writeAll must keep exactly three
// entries.
const char* const kHeader3 = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                             "property float y\nproperty float z\nend_header\n";

// The three writers for one small input each, as the file text.
struct Written
{
    std::string path, cylinder, center;
};

Written writeAll(const QTemporaryDir& dir)
{
    // The values exercise six-digit output: 1234567 rounds to 1.23457e+06, 100000 stays plain and
    // 1e6 switches to an exponent. The first vertex has an angle just below zero in the cylinder
    // file, which wraps to nearly a full turn, so its u prints as 20 and not 0.
    const std::vector<PathVertex> path = {pathVertex(0.1, -2.5, 1234567.0), pathVertex(5, 0, -2),
                                          pathVertex(5, -2, 0)};
    const std::vector<glm::vec3> points = {{1.5f, 0.0f, -0.25f}, {2, 3, 4}, {1e-7f, 100000, 1e6f}};
    const std::string base = dir.path().toStdString();
    EXPECT_TRUE(writePLY(base + "/path.ply", path));
    EXPECT_TRUE(writeCylinderPLY(base + "/cylinder.ply", path));
    EXPECT_TRUE(writeCenterPly(base + "/center.ply", points));
    return {readAll(base + "/path.ply"), readAll(base + "/cylinder.ply"),
            readAll(base + "/center.ply")};
}

TEST(PathPlyExport, WritersProduceTheHeaderAndOneLinePerPoint)
{
    QTemporaryDir dir;
    const Written w = writeAll(dir);
    EXPECT_EQ(w.path, std::string(kHeader3) + "0.1 -2.5 1.23457e+06\n5 0 -2\n5 -2 0\n");
    // (5, 0, -2): a = pi -> u 10; (5, -2, 0): a = -pi/2 + 2 pi -> u 15.
    EXPECT_EQ(w.cylinder, std::string(kHeader3) + "0.1 20 1.23457e+06\n5 10 2\n5 15 2\n");
    EXPECT_EQ(w.center, std::string(kHeader3) + "1.5 0 -0.25\n2 3 4\n1e-07 100000 1e+06\n");

    const std::string empty = dir.path().toStdString() + "/empty.ply";
    EXPECT_TRUE(writePLY(empty, {}));
    EXPECT_EQ(readAll(empty), "ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\n"
                              "property float y\nproperty float z\nend_header\n");
}

TEST(PathPlyExport, TheSameBytesUnderACommaLocale)
{
    QTemporaryDir c;
    const Written inC = writeAll(c);
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // setlocale governs the C functions, while the global std::locale is what newly created
    // streams pick up, so both are switched before the second run.
    std::locale::global(std::locale("de_DE.UTF-8"));
    QTemporaryDir german;
    const Written inGerman = writeAll(german);
    std::locale::global(std::locale::classic());
    // This has to come after the line above, because making the classic locale global also resets
    // the C locale to "C".
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(inGerman.path, inC.path);
    EXPECT_EQ(inGerman.cylinder, inC.cylinder);
    EXPECT_EQ(inGerman.center, inC.center);
}

TEST(PathPlyExport, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const std::string target = dir.path().toStdString() + "/kept.ply";
    {
        QFile old(QString::fromStdString(target));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    struct Case
    {
        std::string path;
        std::string why;
    };
    // The cases fail at different moments: the first two cannot be opened for writing, while
    // /dev/full opens normally on Linux and refuses the bytes only when they are written out.
    const Case cases[] = {
        {dir.path().toStdString() + "/missing/x.ply", "a folder that is not there"},
        {dir.path().toStdString() + "/sub", "a folder as the target"},
        {"/dev/full", "a device that takes no bytes"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(writePLY(c.path, {pathVertex(1, 2, 3)})) << c.why;
        // Both captures must be fetched before the next round, since only one capture per stream
        // may be active.
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out.find("written successfully"), std::string::npos) << c.why;
        EXPECT_FALSE(err.empty()) << c.why;
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writeCenterPly(dir.path().toStdString() + "/missing/c.ply", {}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Failed to open file: " + dir.path().toStdString() + "/missing/c.ply\n");
    EXPECT_EQ(readAll(target), "old");
}

TEST(PathPlyExport, GridKeysAndDownsampling)
{
    // Keys are coordinates divided by 0.05 and cut toward zero: 0.12 gives 2.4 and so 2, and -0.07
    // gives -1.4 and so -1, where a floor would give -2. The next check, 0.98 to 0, rules out
    // rounding.
    EXPECT_EQ(getGridIndex({0.12f, -0.07f, 1.0f}), "2,-1,20");
    EXPECT_EQ(getGridIndex({0.049f, 0.0f, 0.0f}), "0,0,0");
    // The x keys are 0, 0, 1 and 0, so the first point of each cell survives, in input order.
    const std::vector<glm::vec3> kept =
        downsamplePoints({pathVertex(0, 0, 0), pathVertex(0.01, 0, 0), pathVertex(0.06, 0, 0),
                          pathVertex(0.02, 0, 0)});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], glm::vec3(0, 0, 0));
    EXPECT_EQ(kept[1], glm::vec3(0.06f, 0, 0));
    EXPECT_TRUE(downsamplePoints({}).empty());
}

TEST(PathPlyExport, PointToSegmentDistances)
{
    struct Case
    {
        glm::vec2 p, a, b;
        float expected, expected3D;
    };
    // A segment shorter than 1e-3 is a point in 2D; in 3D only one of no
    // length is.
    const float tinyEnd = std::hypot(1.0f - 0.0005f, 1.0f);
    // In the third case the projection falls before the segment and is clamped to (2, 0). In the
    // last, 2D measures to the start and gets about 1.41421, while 3D reaches the end and gets
    // about 1.41386.
    const Case cases[] = {
        {{1, 1}, {0, 0}, {0, 0}, std::sqrt(2.0f), std::sqrt(2.0f)},
        {{1, 1}, {0, 0}, {2, 0}, 1.0f, 1.0f},
        {{1, 1}, {2, 0}, {4, 0}, std::sqrt(2.0f), std::sqrt(2.0f)},
        {{1, 1}, {0, 0}, {0.0005f, 0}, std::sqrt(2.0f), tinyEnd},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(distancePointToSegment(c.p, c.a, c.b), c.expected);
        EXPECT_FLOAT_EQ(distancePointToSegment3D({c.p, 2.0f}, {c.a, 2.0f}, {c.b, 2.0f}),
                        c.expected3D);
    }
}

} // namespace
