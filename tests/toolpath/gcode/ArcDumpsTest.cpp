// The arc fitter's measures and developer dumps.
#include "toolpath/gcode/ArcFitter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fitter::ArcFitter;
using Fitter::PointGroup;

// Checks the arc fitter's box measures against hand-worked values, and its text writers and reader
// against exact file contents. Each dump test makes its own temporary folder, builds paths in it,
// lets the fitter write there or plants a file by hand, then compares the bytes read back or the
// groups parsed. The folder object has to stay alive for the whole test, since its files are
// removed when it is destroyed.
std::wstring pathIn(const QTemporaryDir& dir, const char* name)
{
    return dir.filePath(name).toStdWString();
}

// Gives "<missing>" when the file can't be opened, so a file that was never written differs from
// an empty one. The file is opened without text mode, so line ends are compared as they stand on
// disk.
std::string fileText(const std::wstring& path)
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Returns void because ASSERT_TRUE leaves a failing function with a bare return. A failure here
// ends only this helper, and the calling test runs on.
void writeText(const std::wstring& path, const std::string& text)
{
    QFile file(QString::fromStdWString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

TEST(ArcFitterMeasures, BoxLengthDiagonalAndTolerance)
{
    struct Case
    {
        const char* name;
        PointGroup points;
        glm::vec3 length;
        float diagonal;
        float tolerance;
    };
    // With two or more points the tolerance is a thousandth of the diagonal, but at least 0.0001:
    // 5 gives 0.005, while 0.01 would give 0.00001 and is raised. Fewer than two points give 0,
    // not the floor.
    const std::vector<Case> cases = {
        {"no points", {}, glm::vec3(0.0f), 0.0f, 0.0f},
        {"one point", {{1, 2, 3}}, glm::vec3(0.0f), 0.0f, 0.0f},
        {"3-4-5", {{0, 0, 0}, {3, 4, 0}, {1, 1, 0}}, {3, 4, 0}, 5.0f, 0.005f},
        {"tiny: the tolerance floor", {{0, 0, 0}, {0.01f, 0, 0}}, {0.01f, 0, 0}, 0.01f, 0.0001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArcFitter::compute_box_length(c.points), c.length);
        EXPECT_FLOAT_EQ(ArcFitter::compute_box_diagonal(c.points), c.diagonal);
        EXPECT_FLOAT_EQ(ArcFitter::compute_tolerance(c.points), c.tolerance);
    }

    // Neither group alone has this box: x runs from -2 to 4, y from 0 to 5 and z from 0 to 3,
    // which gives (6, 5, 3).
    const std::vector<PointGroup> groups = {{{1, 5, 0}}, {{-2, 0, 3}, {4, 1, 1}}};
    EXPECT_EQ(ArcFitter::compute_box_length(groups), glm::vec3(6, 5, 3));
    glm::vec3 low(9.0f);
    glm::vec3 high(9.0f);
    ArcFitter::compute_box({}, low, high);
    EXPECT_EQ(low, glm::vec3(9.0f)); // no group: untouched
    // The corners still hold 9 from above. A high corner of (4, 5, 3) shows that old values are
    // overwritten, not widened.
    ArcFitter::compute_box(groups, low, high);
    EXPECT_EQ(low, glm::vec3(-2, 0, 0));
    EXPECT_EQ(high, glm::vec3(4, 5, 3));
}

TEST(ArcFitterDumps, PointGroupsRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::wstring file = pathIn(dir, "groups.txt");
    const std::vector<PointGroup> groups = {{{1, 2, 3}, {4.5f, -6, 0.1f}}, {{0.3f, 1e-3f, -7}}};
    ASSERT_TRUE(ArcFitter::dump_point_groups(file, groups));
    const std::string text = fileText(file);
    // The inner find stops at the first line end and the outer one at the second, so the header
    // and the first point are compared.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "point_group_ 0(count:2):\n"
              "    1.0000000000000000 2.0000000000000000 3.0000000000000000\n");

    // The group already present must stay at index 0, because reading appends. The file's two
    // groups therefore land at 1 and 2, and they must match exactly, fractions such as 0.1f
    // included.
    std::vector<PointGroup> read = {{{9, 9, 9}}};
    ASSERT_TRUE(ArcFitter::read_point_groups(file, read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1], groups[0]);
    EXPECT_EQ(read[2], groups[1]);
}

TEST(ArcFitterDumps, ReadingMarkersBlankLinesAndDamage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::wstring good = pathIn(dir, "good.txt");
    // Blank lines, leading spaces and a carriage return don't split a group. The marker "path_ b"
    // has no points before the next marker and leaves no empty group.
    writeText(good, "path_ a\n1 2 3\n\n  4 5 6\r\npath_ b\npoint_group_ 1\n7 8 9\n");
    std::vector<PointGroup> groups;
    ASSERT_TRUE(ArcFitter::read_point_groups(good, groups));
    const std::vector<PointGroup> expected = {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}}};
    EXPECT_EQ(groups, expected);

    // Too few numbers, a non-number and too many numbers each fail the whole read. In the first
    // text a good line comes before the bad one, yet nothing of it reaches the caller's list.
    for (const char* damaged : {"1 2 3\n4 5\n", "1 2 x\n", "1 2 3 4\n"}) {
        const std::wstring bad = pathIn(dir, "bad.txt");
        writeText(bad, damaged);
        std::vector<PointGroup> kept = {{{1, 1, 1}}};
        EXPECT_FALSE(ArcFitter::read_point_groups(bad, kept)) << damaged;
        EXPECT_EQ(kept.size(), 1u) << damaged;
    }
    std::vector<PointGroup> none;
    EXPECT_FALSE(ArcFitter::read_point_groups(pathIn(dir, "missing.txt"), none));
    EXPECT_TRUE(none.empty());
}

TEST(ArcFitterDumps, FittedPiecesAsProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Fitter::PathFittingData ccw;
    ccw.type = Fitter::EMovePathType::CounterClockwiseArc;
    ccw.start_point = {10, 0, 0};
    ccw.end_point = {0, 10, 0};
    ccw.center = {0, 0, 0};
    Fitter::PathFittingData line;
    line.type = Fitter::EMovePathType::Line;
    line.points = {{0, 10, 0}, {-5, 10, 0}};
    Fitter::PathFittingData helix;
    helix.type = Fitter::EMovePathType::ClockwiseArc;
    helix.start_point = {-5, 10, 0};
    helix.end_point = {-5, 0, -0.5f};
    helix.center = {-5, 5, 0};
    const std::wstring file = pathIn(dir, "fit.nc");
    ASSERT_TRUE(ArcFitter::gen_gcode(file, {ccw, line, helix}));
    EXPECT_EQ(fileText(file), "G90 G21\n"
                              "G0 X10.0000000 Y0.0000000 Z0.0000000\n"
                              "G3 X0.0000000 Y10.0000000 I-10.0000000 J0.0000000\n"
                              "G1 X0.0000000 Y10.0000000 Z0.0000000\n"
                              "G1 X-5.0000000 Y10.0000000 Z0.0000000\n"
                              "G0 X-5.0000000 Y10.0000000 Z0.0000000\n"
                              "G2 X-5.0000000 Y0.0000000 I0.0000000 J-5.0000000 Z-0.5000000\n");
}

TEST(ArcFitterDumps, PlotBlocksAppendAndFailuresKeepOldFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::wstring file = pathIn(dir, "arcs.m");
    const PointGroup points = {{1, 0, 0}, {0, 1, 0}};
    ASSERT_TRUE(ArcFitter::gen_matlab(file, points, {0, 0, 0}, 1.0,
                                      Fitter::EMovePathType::CounterClockwiseArc));
    ASSERT_TRUE(
        ArcFitter::gen_matlab(file, points, {0, 0, 0}, 1.0, Fitter::EMovePathType::ClockwiseArc));
    const std::string text = fileText(file);
    const std::size_t first = text.find("%test ");
    const std::size_t second = text.find("%test ", first + 1);
    ASSERT_EQ(first, 0u);
    ASSERT_NE(second, std::string::npos);
    // The tag "%test " is six characters long, so the number starts right after it. Only the step
    // of one between blocks is checked, which leaves the starting number free.
    const int firstNumber = std::stoi(text.substr(first + 6));
    EXPECT_EQ(std::stoi(text.substr(second + 6)), firstNumber + 1);
    // Only x and y of the points and the centre are written; z is dropped.
    EXPECT_NE(text.find("data = [\n1 0\n0 1\n];\ncenter = [0 0];\nR = 1;\nccw = 1;\n"),
              std::string::npos);
    EXPECT_NE(text.find("ccw = 0;\n"), std::string::npos);
    const std::string last = "drawArc(center, R, data(1,:), data(end,:), color_str, ccw);\n";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);

    // A folder that does not exist: nothing is written anywhere.
    const std::wstring nowhere = pathIn(dir, "missing/fit.nc");
    EXPECT_FALSE(ArcFitter::gen_gcode(nowhere, {}));
    EXPECT_FALSE(ArcFitter::dump_point_groups(nowhere, {}));
    EXPECT_EQ(fileText(nowhere), "<missing>");
}

} // namespace
