// The roughing program and the summary file: pose selection and the
// collinear merge, the header and tool line, blocks of turning moves, modal
// words, the refusals, and the same text under a comma-decimal locale.

#include "geometry/MathConstants.h"
#include "tests/support/ProgramMoveLines.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using CoarsePath4d::Planner;
using CoarsePath4d::PoseMotion;
using CoarsePath4d::RoughingPlannerParameters;
using CoarsePath4d::RoughingPlanningResult;
using CoarsePath4d::ToolpathKind;
using CoarsePath4d::ToolPose;

// Builds a pose whose tool direction lies in the planning XY plane, so its angle alone decides the
// A word: 90 degrees gives A 0, 0 degrees gives A 90. Kind is left at its default, which the
// writer takes as roughing; tests of other kinds must set it on each pose.
ToolPose programPose(const glm::vec3& p, float directionDegrees,
                     PoseMotion motion = PoseMotion::Cut, std::int32_t level = -1)
{
    ToolPose pose;
    pose.Motion = motion;
    pose.OffsetLevel = level;
    pose.ToolPosition = pose.ContactPoint = p;
    // Pose angles are in radians, while the tests speak in degrees.
    const float a = directionDegrees * Math::kRadPerDegF;
    // Quarter turns exactly, so that A words of 0 carry no sign.
    const auto exact = [](float v) { return std::fabs(v) < 1e-6f ? 0.0f : v; };
    // The float cosine of 90 degrees is about -4e-8 rather than zero. Left as it is, it could turn
    // up as a signed zero in the expected texts.
    pose.ToolDirection = glm::vec3(exact(std::cos(a)), exact(std::sin(a)), 0.0f);
    // The unwrapped angle is simply the given one, with no whole turns added, so a pair such as
    // 179 and -179 reaches the writer as a jump of -358 degrees.
    pose.Angle = pose.UnwrappedAngle = a;
    return pose;
}

RoughingPlannerParameters programParameters()
{
    RoughingPlannerParameters p;
    p.FeedRate = 1200.0f;
    p.ToolLength = 30.0f;
    p.RoughingToolRadius = 3.0f;
    p.RoughingTool.kind = 0;
    // The diameter is twice the 3 mm radius set above; the tool line prints the diameters while
    // the header prints the radius, so the two are kept in step by hand.
    p.RoughingTool.tipDiameter = p.RoughingTool.shankDiameter = 6.0;
    return p;
}

std::string readText(const std::string& path)
{
    // Binary mode keeps line ends as they were written, so the full-text comparisons see the exact
    // bytes. A file that can't be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A newline at the very end adds no empty last line, so "a\nb\n" gives two lines. The line counts
// and indexes used in the summary tests rely on this.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The motion lines of a program, as the interpreter reads them.
std::vector<std::string> motionLines(const std::string& text)
{
    return brenwick::test::programMoveTexts(text);
}

// Gives each test its own temporary folder, since the framework builds a new fixture object for
// every test; files of one test can't be seen by another. The folder goes away with the fixture.
// The aliases below share this one class and differ just in the suite name under which tests are
// listed.
class RoughingFiles : public ::testing::Test
{
protected:
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // The program text, or the error's message prefixed by "error: ".
    std::string program(const std::vector<ToolPose>& poses, const RoughingPlannerParameters& p,
                        ToolpathKind kind = ToolpathKind::Roughing, bool simultaneous = true)
    {
        // All counters and times stay at their defaults here; tests that compare them in the
        // header use the other overload and fill in the result themselves.
        RoughingPlanningResult result;
        result.Poses = poses;
        return program(result, p, kind, simultaneous);
    }

    // Turns an exception into returned text, so one string comparison covers both a finished
    // program and a refusal. Tests that need the exception's type, or an already existing file,
    // call the writer directly.
    std::string program(const RoughingPlanningResult& result, const RoughingPlannerParameters& p,
                        ToolpathKind kind = ToolpathKind::Roughing, bool simultaneous = true)
    {
        const std::string file = path("coarse.gcode");
        // Without this, a refused write would leave the program of the previous call in place, and
        // the checks that no file was made would look at old output. On the first call there is
        // nothing to remove, which does no harm.
        std::remove(file.c_str());
        try {
            Planner::WriteGCode(result, p, file, kind, simultaneous);
        } catch (const std::exception& e) {
            return std::string("error: ") + e.what();
        }
        return readText(file);
    }

private:
    QTemporaryDir dir_;
};

using RoughingProgram = RoughingFiles;
using RoughingSummary = RoughingFiles;

// The number of a word such as "Y19.69615", read whatever the locale.
double wordValue(const std::string& word, char letter)
{
    // NaN stands for "no such word": it remains when the letter differs or no number follows, and
    // EXPECT_NEAR fails on it, so a missing word can't pass as a value of 0.
    double value = std::nan("");
    if (!word.empty() && word[0] == letter)
        std::from_chars(word.data() + 1, word.data() + word.size(), value);
    return value;
}

// Returns the rest of the first line that begins with the label. A label found further along a
// line doesn't count, and "(missing)" keeps an absent line apart from one with an empty value.
std::string headerValue(const std::string& text, const std::string& label)
{
    for (const std::string& line : linesOf(text))
        if (line.rfind(label, 0) == 0)
            return line.substr(label.size());
    return "(missing)";
}

TEST_F(RoughingProgram, NothingOfTheKindOrAnUnopenablePathWritesNoFile)
{
    std::vector<ToolPose> finishing{programPose({10, 0, 0}, 0.0f)};
    // The one pose is of another kind than the program asked for, so the pose list isn't empty but
    // the selection is.
    finishing[0].Kind = ToolpathKind::Finishing;
    const std::string file = path("coarse.gcode");
    EXPECT_EQ(program(finishing, programParameters()),
              "error: Requested toolpath kind has no poses: " + file);
    EXPECT_FALSE(std::ifstream(file).good());

    // An earlier program stays whole.
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the writer runs.
        std::ofstream(file) << "old\n";
    }
    RoughingPlanningResult result;
    result.Poses = finishing;
    // Called directly because the helper would delete the old file first. The surviving "old" text
    // shows that the pose check comes before the file is opened, as opening for output would have
    // emptied it.
    EXPECT_THROW(
        Planner::WriteGCode(result, programParameters(), file, ToolpathKind::Roughing, true),
        std::runtime_error);
    EXPECT_EQ(readText(file), "old\n");

    const std::string missing = path("no/such/folder/coarse.gcode");
    try {
        // Asks for the finishing kind, which the result does hold, so the call gets past the pose
        // check and fails on opening the file.
        Planner::WriteGCode(result, programParameters(), missing, ToolpathKind::Finishing, true);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), "Unable to write G-code file: " + missing);
    }
}

TEST_F(RoughingProgram, WriteErrorsAreReportedAndSummaryToo)
{
    // This device opens normally but refuses every byte with a "disk full" error, so it reaches
    // failures that appear only on writing or flushing. Systems without it skip the test.
    if (!std::ofstream("/dev/full").good())
        GTEST_SKIP() << "no /dev/full";
    RoughingPlanningResult result;
    result.Poses = {programPose({10, 0, 0}, 0.0f)};
    try {
        Planner::WriteGCode(result, programParameters(), "/dev/full", ToolpathKind::Roughing, true);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The wording differs from the "Unable to write" message of a failed open, which shows
        // that the stream state is checked after the text has gone out.
        EXPECT_STREQ(e.what(), "Failed writing G-code: /dev/full");
    }
    try {
        Planner::WriteSummary(result, programParameters(), "/dev/full");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to write summary file: /dev/full");
    }
}

TEST_F(RoughingProgram, CollinearCutsAtOneAngleAndLayerAreMerged)
{
    // Each case starts from the same straight run, z = 0, 10, 20 at one angle and layer, and
    // alters one property. Three motion lines mean the middle pose was kept, two mean it was
    // dropped. When a new condition for merging is added, it needs a row here.
    const struct
    {
        const char* name;
        // Receives the middle and last pose; the first stays fixed. Some edges worth knowing:
        // "turned" is only about 0.0006 degrees, "bent" puts the middle pose about 0.05 mm off the
        // chord, and in "back again" (0, 10, 5) the poses are still on one line, but dropping the
        // middle would lose the travel out to 10.
        std::function<void(ToolPose& middle, ToolPose& last)> change;
        std::size_t motionLines;
    } cases[] = {
        {"straight", [](ToolPose&, ToolPose&) {}, 2},
        {"endpoint connection", [](ToolPose& b, ToolPose&) { b.EndpointConnection = 1; }, 3},
        {"turned", [](ToolPose& b, ToolPose&) { b.UnwrappedAngle += 1e-5f; }, 3},
        {"other layer", [](ToolPose&, ToolPose& c) { c.OffsetLevel = 2; }, 3},
        {"middle transfer", [](ToolPose& b, ToolPose&) { b.Motion = PoseMotion::Transfer; }, 3},
        {"last retract", [](ToolPose&, ToolPose& c) { c.Motion = PoseMotion::Retract; }, 3},
        {"back again", [](ToolPose&, ToolPose& c) { c.ToolPosition.z = 5.0f; }, 3},
        {"bent", [](ToolPose&, ToolPose& c) { c.ToolPosition.x = 10.1f; }, 3},
        {"standing", [](ToolPose& b, ToolPose&) { b.ToolPosition.z = 0.0f; }, 2},
        {"not a number", [](ToolPose& b, ToolPose&) { b.UnwrappedAngle = NAN; }, 3},
    };
    // The NaN case expects a complete program: an angle that can't be compared blocks the merge,
    // while position and direction stay finite and so cause no refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ToolPose> poses{programPose({10, 0, 0}, 90.0f, PoseMotion::Cut, 1),
                                    programPose({10, 0, 10}, 90.0f, PoseMotion::Cut, 1),
                                    programPose({10, 0, 20}, 90.0f, PoseMotion::Cut, 1)};
        c.change(poses[1], poses[2]);
        const std::string text = program(poses, programParameters());
        EXPECT_EQ(motionLines(text).size(), c.motionLines) << text;
        // Ties the reported number to the program itself: one pose gone leaves two lines, none
        // gone leaves three. In "standing" the middle pose repeats the first, and it counts as
        // merged.
        EXPECT_EQ(headerValue(text, "; Collinear same-angle poses merged: "),
                  c.motionLines == 2 ? "1" : "0");
    }
    // Other kinds are never thinned.
    std::vector<ToolPose> finishing{programPose({10, 0, 0}, 90.0f), programPose({10, 0, 10}, 90.0f),
                                    programPose({10, 0, 20}, 90.0f)};
    // The same straight run that loses its middle pose in roughing keeps all three lines here, so
    // the kind alone makes the difference.
    for (ToolPose& pose : finishing)
        pose.Kind = ToolpathKind::Finishing;
    const std::string text = program(finishing, programParameters(), ToolpathKind::Finishing);
    EXPECT_EQ(motionLines(text).size(), 3u);
    EXPECT_EQ(headerValue(text, "; Collinear same-angle poses merged: "), "0");
}

TEST_F(RoughingProgram, TurnsAreSplitIntoBlocksOfAtMostTwoDegrees)
{
    // On the axis a 9 degree turn needs 5 blocks in simultaneous mode; A
    // is 90 degrees less the direction angle.
    const std::vector<ToolPose> onAxis{programPose({0, 0, 5}, 0.0f), programPose({0, 0, 5}, -9.0f)};
    // 9 / 2 = 4.5 rounds up to 5 blocks of 1.8 degrees, hence 91.8, 93.6 and so on up to 99. On
    // the rotary axis the turn moves no coordinate, so the blocks carry an A word alone, and the
    // feed stands only in the first of them.
    EXPECT_EQ(motionLines(program(onAxis, programParameters())),
              (std::vector<std::string>{"G0 X5.00000 Y0.00000 Z0.00000 A90.00000",
                                        "G1 A91.80000 F1200.00000", "G1 A93.60000", "G1 A95.40000",
                                        "G1 A97.20000", "G1 A99.00000"}));
    // In this mode the turn is one block, the coordinates are the planning ones in their own
    // order, and A is the direction angle itself: 0 then -9, where simultaneous mode gives 90 then
    // 99.
    EXPECT_EQ(motionLines(program(onAxis, programParameters(), ToolpathKind::Roughing, false)),
              (std::vector<std::string>{"G0 X0.00000 Y0.00000 Z5.00000 A0.00000",
                                        "G1 A-9.00000 F1200.00000"}));

    // 179 then -179 degrees is a turn of +2: A runs on past 180.
    const std::vector<ToolPose> across{programPose({0, 0, 5}, 179.0f),
                                       programPose({0, 0, 5}, -179.0f)};
    // The short way is taken: the raw difference of -358 gains a full turn and becomes +2, so 179
    // is followed by 181. Writing -179 instead would send the rotary axis almost a whole turn
    // backwards.
    EXPECT_EQ(motionLines(program(across, programParameters(), ToolpathKind::Roughing, false)),
              (std::vector<std::string>{"G0 X0.00000 Y0.00000 Z5.00000 A179.00000",
                                        "G1 A181.00000 F1200.00000"}));

    // Off the axis the chord limit splits more: every block stays within
    // 2 degrees and the machine point turns with A about X.
    const std::vector<ToolPose> offAxis{programPose({20, 0, 5}, 90.0f),
                                        programPose({20, 0, 5}, 80.0f)};
    const std::vector<std::string> lines = motionLines(program(offAxis, programParameters()));
    ASSERT_EQ(lines.size(), 1u + 5u + 1u); // sqrt(0.1745^2 * 20 / 0.072) = 2.9 < 5: 5 blocks
    EXPECT_EQ(lines.front(), "G0 X5.00000 Y20.00000 Z0.00000 A0.00000");
    // 20 (cos 10, sin 10), within the float direction's rounding.
    std::istringstream words(lines.back());
    // Only four words are expected because X, the planning Z of 5, is the same throughout the turn
    // and is left out. The rotation about X carries the start point (5, 20, 0) to Y = 20 cos 10
    // and Z = 20 sin 10.
    std::string g, y, z, a;
    words >> g >> y >> z >> a;
    EXPECT_EQ(g, "G1");
    EXPECT_NEAR(wordValue(y, 'Y'), 19.69615, 2e-5);
    EXPECT_NEAR(wordValue(z, 'Z'), 3.47296, 2e-5);
    EXPECT_NEAR(wordValue(a, 'A'), 10.0, 2e-5);
}

TEST_F(RoughingProgram, OnlyChangedWordsAreWrittenAndTheFeedOnce)
{
    // Direction 90 degrees is A 0: machine Y is planning X, Z planning Y.
    const std::vector<ToolPose> poses{programPose({5, 1, 10}, 90.0f),
                                      programPose({5, 2, 10}, 90.0f),
                                      programPose({5, 2, 10}, 90.0f),
                                      programPose({5, 2, 10.000004f}, 90.0f),
                                      programPose({5, 3, 10}, 90.0f, PoseMotion::Transfer),
                                      programPose({6, 3, 10}, 90.0f, PoseMotion::Retract),
                                      programPose({6, 4, 10}, 90.0f)};
    EXPECT_EQ(motionLines(program(poses, programParameters())),
              (std::vector<std::string>{"G0 X10.00000 Y5.00000 Z1.00000 A0.00000",
                                        "G1 Z2.00000 F1200.00000", "G0 Z3.00000", "G0 Y6.00000",
                                        "G1 Z4.00000"}));
}

using StageEngagementPlungeFeed = RoughingFiles;

// A transfer's way into the stock is a plunge: at the tool's plunge feed
// where its record has one, the next cut back at the roughing feed; with
// none, the roughing feed throughout, written once.
TEST_F(StageEngagementPlungeFeed, PlungeFromATransferRunsAtThePlungeFeed)
{
    // Two transfers: up to 30, across, and down into the stock at 10.
    const auto plungeTo = [](const glm::vec3& p) {
        // The motion stays a cut, so the pose is written as G1; the flag affects the choice of
        // feed.
        ToolPose pose = programPose(p, 90.0f);
        pose.Plunge = true;
        return pose;
    };
    // At 90 degrees planning Z becomes machine X, so lifting to 30 and going down to 10 appear as
    // X words. Each plunge to 10 and the cut to 8 continue along one line, yet the plunge pose
    // keeps its own block, because the feed has to change there.
    const std::vector<ToolPose> poses{programPose({5, 1, 10}, 90.0f),
                                      programPose({5, 1, 30}, 90.0f, PoseMotion::Retract),
                                      programPose({5, 2, 30}, 90.0f, PoseMotion::Retract),
                                      plungeTo({5, 2, 10}),
                                      programPose({5, 2, 8}, 90.0f),
                                      programPose({5, 2, 30}, 90.0f, PoseMotion::Retract),
                                      programPose({5, 3, 30}, 90.0f, PoseMotion::Retract),
                                      plungeTo({5, 3, 10}),
                                      programPose({5, 3, 8}, 90.0f)};
    RoughingPlannerParameters p = programParameters();
    p.PlungeFeedRate = 300.0f;
    // The feed word returns whenever the value changes, not just once for each value: 300, 1200,
    // then 300 and 1200 again for the second way in. The rapids between them carry none and don't
    // reset it.
    EXPECT_EQ(motionLines(program(poses, p)),
              (std::vector<std::string>{"G0 X10.00000 Y5.00000 Z1.00000 A0.00000", "G0 X30.00000",
                                        "G0 Z2.00000", "G1 X10.00000 F300.00000",
                                        "G1 X8.00000 F1200.00000", "G0 X30.00000", "G0 Z3.00000",
                                        "G1 X10.00000 F300.00000", "G1 X8.00000 F1200.00000"}));
    // Zero and negative both count as "no plunge feed" and are not refused, unlike a roughing feed
    // of that sort. The blocks stay the same as above; only the F words differ.
    for (const float none : {0.0f, -5.0f}) {
        p.PlungeFeedRate = none;
        EXPECT_EQ(motionLines(program(poses, p)),
                  (std::vector<std::string>{
                      "G0 X10.00000 Y5.00000 Z1.00000 A0.00000", "G0 X30.00000", "G0 Z2.00000",
                      "G1 X10.00000 F1200.00000", "G1 X8.00000", "G0 X30.00000", "G0 Z3.00000",
                      "G1 X10.00000", "G1 X8.00000"}))
            << none;
    }
}

TEST_F(RoughingProgram, HeaderAndToolLineFollowTheResultAndTheKind)
{
    // Fields with distinct values show that each header line takes its own source; those left
    // alone must print their defaults, so a line added to the header or moved in it changes the
    // expected text below.
    RoughingPlanningResult result;
    // Two poses on layer 0 and one on layer 1, at distances 10 and 8 from the rotary axis; these
    // distances come back as the radius of the layer lines. Only two of the poses lie in one
    // layer, so nothing can be merged.
    result.Poses = {programPose({10, 0, 0}, 90.0f, PoseMotion::Cut, 0),
                    programPose({10, 0, 4}, 90.0f, PoseMotion::Cut, 0),
                    programPose({8, 0, 4}, 90.0f, PoseMotion::Cut, 1)};
    // Header times are rounded to three decimals, so this reads 1.235.
    result.PlanningSeconds = 1.23456;
    result.OpenMpWorkers = 4;
    result.CylinderStockRadius = 22.0f;
    result.CylinderStockCutterRadius = 25.002f;
    result.RoughingRadialLayerCount = 2;
    result.RoughingAngleSampleCount = 47;
    result.RoughingMinimumAngleSampleCount = 31;
    result.RoughingAngularMillingSpacing = 3.0f;
    result.RoughingCoveredCellCount = 900;
    result.RoughingObstacleCellCount = 12;
    result.RoughingRetractComponentCount = 1;
    result.RoughingTransferCount = 3;
    RoughingPlannerParameters p = programParameters();
    // A tool kind without a name of its own gives the type "Unknown" and a corner radius of 0,
    // rather than an error.
    p.RoughingTool.kind = 5;
    // Rounds to zero at three decimals but keeps its sign, so both the half angle and its double
    // are written as -0.000.
    p.RoughingTool.taperHalfAngle = -0.0001;
    const std::string text = program(result, p);
    // The order matters as much as the words: units and tool change come before the motion, each
    // layer line stands ahead of the first move of its layer, and the path line follows the first
    // layer line. The first pose is a cut but is approached with G0, so F waits for the first G1.
    EXPECT_EQ(text,
              "; Simultaneous four-axis toolpath (A about +X, tool shank +Z)\n"
              "; XYZ = Rx(A) * (planning Z, planning X, planning Y).\n"
              "; A = 90 degrees - planning tool direction angle.\n"
              "; Rotary center Y=Z=0; tool-center coordinates.\n"
              "; Workpiece-line tolerance 0.01 mm; maximum block turn 2 degrees.\n"
              "; Calibrate axis signs, rotary zero and fixture offsets before machining.\n"
              "; Planning time seconds: 1.235\n"
              "; Finishing processing seconds: 0.000\n"
              "; Roughing generation seconds: 0.000\n"
              "; Roughing assembly seconds: 0.000\n"
              "; Roughing surface seconds: 0.000\n"
              "; Roughing grid seconds: 0.000\n"
              "; Roughing path search seconds: 0.000\n"
              "; OpenMP workers: 4\n"
              "; Tool length mm: 30.000\n"
              "; Finishing tool radius mm: 0.200\n"
              "; Roughing tool radius mm: 3.000\n"
              "; Cylinder stock radius mm: 22.000\n"
              "; Cylinder stock cutter radius mm: 25.002\n"
              "; Roughing segment spacing mm: 0.750\n"
              "; Roughing safe clearance mm: 1.000\n"
              "; Roughing radial layers: 2\n"
              "; Roughing outer A samples per circle: 47\n"
              "; Roughing inner A samples per circle: 31\n"
              "; Roughing angular milling spacing mm: 3.000\n"
              "; Roughing covered cells: 900\n"
              "; Roughing obstacle cells: 12\n"
              "; Roughing unreachable cells: 0\n"
              "; Roughing retract components: 1\n"
              "; Roughing transfers: 3\n"
              "; Collinear same-angle poses merged: 0\n"
              "; Roughing strategy: axial\n"
              ";@KSW|TOOL|number=1|id=four_axis_cylindrical|name=Roughing Tool|type=Unknown"
              "|handlediameter=6.000|sticklength=30.000|shoulderlength=30.000|flutelength=30.000"
              "|diameter=6.000|tipdiameter=6.000|cornerradius=0.000|angle=-0.000"
              "|halfAngle=-0.000\n"
              "G21\nG90\nG94\nT1 M6\n"
              "; Modal output: unchanged X/Y/Z/A coordinates and repeated feed are omitted\n"
              ";@KSW|RADIAL_LAYER|index=0|radius=10.00000\n"
              ";@KSW|PATH|kind=roughing\n"
              "G0 X0.00000 Y10.00000 Z0.00000 A0.00000\n"
              "G1 X4.00000 F1200.00000\n"
              ";@KSW|RADIAL_LAYER|index=1|radius=8.00000\n"
              "G1 Y8.00000\n"
              "M30\n");

    // Tool words by kind; the finishing geometry for every other kind.
    p.RoughingStrategy = CoarsePath4d::RoughingStrategyKind(3);
    // For this kind the tool line derives its figures: the corner radius is half the tip, 0.4 / 2
    // = 0.2, the full angle is twice the half angle, 2 * 7.5 = 15, and the body diameter is that
    // of the shank.
    p.FinishingTool.kind = 2;
    p.FinishingTool.tipDiameter = 0.4;
    p.FinishingTool.shankDiameter = 3.0;
    p.FinishingTool.taperHalfAngle = 7.5;
    // The poses must carry the same unnamed kind as the request, or the writer would refuse for
    // lack of matching poses before any of its fallback words could be seen.
    for (ToolPose& pose : result.Poses)
        pose.Kind = ToolpathKind(7);
    const std::string other = program(result, p, ToolpathKind(7), false);
    EXPECT_EQ(headerValue(other, "; Roughing strategy: "), "rotary");
    EXPECT_EQ(headerValue(other, ";@KSW|TOOL|number=1|id=four_axis_cylindrical|name="),
              "Unknown Tool|type=Tapered Ball End|handlediameter=3.000|sticklength=30.000"
              "|shoulderlength=30.000|flutelength=30.000|diameter=3.000|tipdiameter=0.400"
              "|cornerradius=0.200|angle=15.000|halfAngle=7.500");
    EXPECT_EQ(headerValue(other, ";@KSW|PATH|kind="), "unknown");
    // Every comment line starts with this short label, so the lookup returns the first of them,
    // the title of the program.
    EXPECT_EQ(headerValue(other, "; "), "Non-simultaneous workpiece-coordinate toolpath");
    // Radial layer lines belong to roughing programs only.
    EXPECT_EQ(other.find("RADIAL_LAYER"), std::string::npos);
}

TEST_F(RoughingProgram, NonFiniteCoordinatesAndFeedsAreRefusedBeforeWriting)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Builds the refusal text for the second pose, which the message counts as move 1 because
    // numbering starts at 0. Values appear in short form, "1" and not "1.00000".
    const auto coordinate = [](const char* position, const char* direction) {
        return std::string("error: Move 1 of the roughing program lies at (") + position +
               ") with tool direction (" + direction +
               "), not at finite values; the program is not written.";
    };
    const std::string feed = "error: Roughing feed must be a finite positive number";
    // The coordinate cases have a valid feed, and the feed cases have valid geometry, so each row
    // can fail for one reason only.
    const struct
    {
        const char* name;
        glm::vec3 position;
        glm::vec3 direction;
        float feed;
        std::string expected;
    } cases[] = {
        {"NaN coordinate", {nan, 0, 0}, {1, 0, 0}, 100.0f, coordinate("nan, 0, 0", "1, 0, 0")},
        {"infinite height", {1, 0, inf}, {1, 0, 0}, 100.0f, coordinate("1, 0, inf", "1, 0, 0")},
        {"NaN direction", {1, 0, 0}, {nan, 0, 0}, 100.0f, coordinate("1, 0, 0", "nan, 0, 0")},
        {"zero feed", {1, 0, 3}, {1, 0, 0}, 0.0f, feed},
        {"negative feed", {1, 0, 3}, {1, 0, 0}, -5.0f, feed},
        {"NaN feed", {1, 0, 3}, {1, 0, 0}, nan, feed},
        {"infinite feed", {1, 0, 3}, {1, 0, 0}, inf, feed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ToolPose> poses{programPose({1, 0, 0}, 0.0f), programPose({1, 0, 3}, 0.0f)};
        // The angles stay finite, so the refusal has to come from the position or direction
        // itself.
        poses[1].ToolPosition = c.position;
        poses[1].ToolDirection = c.direction;
        RoughingPlannerParameters p = programParameters();
        p.FeedRate = c.feed;
        EXPECT_EQ(program(poses, p), c.expected);
        // The helper deleted any earlier file, so a file found here would mean that writing had
        // begun before the check.
        EXPECT_FALSE(std::ifstream(path("coarse.gcode")).good());
    }
    // Rapids alone carry no feed, so none is needed.
    RoughingPlannerParameters p = programParameters();
    // The first pose is a cut, but as the opening move it is written as a rapid; with a transfer
    // after it no G1 remains. The text must begin with the normal title, where a refusal would
    // begin with "error: ".
    p.FeedRate = 0.0f;
    EXPECT_EQ(
        program({programPose({1, 0, 0}, 0.0f), programPose({1, 0, 3}, 0.0f, PoseMotion::Transfer)},
                p)
            .rfind("; Simultaneous", 0),
        0u);
}

// The pose counts are set by hand and don't follow from the list, so they have to agree: 40
// roughing and 2 finishing make the 42 poses. The poses are blank, which is enough for the summary
// as it writes no coordinates; a program needs real ones put in.
RoughingPlanningResult summaryResult()
{
    RoughingPlanningResult r;
    r.SelectedRotationAxis = glm::vec3(1, 0, 0);
    r.Frame.translation = glm::vec3(-0.5f, 2.25f, 12.5f);
    r.CylinderStockRadius = 22.0f;
    r.CylinderStockCutterRadius = 25.002f;
    r.RoughingPoseCount = 40;
    r.FinishingPoseCount = 2;
    r.Poses.resize(42);
    r.RoughingGenerationSeconds = 0.125;
    return r;
}

// Lets the writer's exceptions through, so an unexpected failure ends the test with its own
// message.
std::string summaryOf(const std::string& file, const RoughingPlanningResult& r,
                      const RoughingPlannerParameters& p)
{
    Planner::WriteSummary(r, p, file);
    return readText(file);
}

TEST_F(RoughingSummary, KeyLinesAndTheLayerTable)
{
    RoughingPlannerParameters p = programParameters();
    p.LayerHeight = 2.0f;
    p.DirectionStepDegrees = 17.0f; // never read
    RoughingPlanningResult r = summaryResult();
    // Unlike the program header, values here have six decimals, which brings out the float behind
    // 25.002: it reads 25.002001. With no layer rows the table is just its heading, and the 41 key
    // lines plus that heading make 42 lines.
    EXPECT_EQ(summaryOf(path("summary.txt"), r, p),
              "connection_strategy=path4d_closed_contours\n"
              "orientation_mode=forced\n"
              "requested_slice_direction=1.000000,0.000000,0.000000\n"
              "selected_rotation_axis=1.000000,0.000000,0.000000\n"
              "planning_translation=-0.500000,2.250000,12.500000\n"
              "layer_height_mm=2.000000\n"
              "atomic_spacing_mm=0.200000\n"
              "direction_step_deg=5\n"
              "tool_tip_radius_mm=0.200000\n"
              "tool_shank_radius_mm=0.200000\n"
              "roughing_tool_radius_mm=3.000000\n"
              "tool_length_mm=30.000000\n"
              "retract_distance_mm=35.000000\n"
              "roughing_enabled=1\n"
              "roughing_strategy=axial\n"
              "cylinder_stock_radius_mm=22.000000\n"
              "cylinder_stock_cutter_radius_mm=25.002001\n"
              "roughing_finish_allowance_mm=0.000000\n"
              "roughing_stepover_mm=0.000000\n"
              "roughing_max_detour_degrees=15.000000\n"
              "axial_roughing_single_layer=0\n"
              "roughing_segment_spacing_mm=0.750000\n"
              "roughing_safe_clearance_mm=1.000000\n"
              "roughing_radial_layer_count=0\n"
              "roughing_angle_sample_count=0\n"
              "roughing_minimum_angle_sample_count=0\n"
              "roughing_angular_milling_spacing_mm=0.000000\n"
              "roughing_covered_cell_count=0\n"
              "roughing_obstacle_cell_count=0\n"
              "roughing_unreachable_cell_count=0\n"
              "roughing_retract_component_count=0\n"
              "roughing_transfer_count=0\n"
              "roughing_pose_count=40\n"
              "finishing_pose_count=2\n"
              "tool_pose_count=42\n"
              "finishing_processing_seconds=0.000000\n"
              "roughing_generation_seconds=0.125000\n"
              "roughing_assembly_seconds=0.000000\n"
              "roughing_surface_seconds=0.000000\n"
              "roughing_grid_seconds=0.000000\n"
              "roughing_path_search_seconds=0.000000\n"
              "layer,contours,atomic_segments,unmachinable,path_segments,transfers,retracts,"
              "side_switches,transfer_length_mm,rotary_travel_deg\n");

    FourAxisContours::LayerStatistics row;
    row.layer = 7;
    row.contours = 2;
    row.atomic_segments = 300;
    row.unmachinable = 4;
    row.path_segments = 5;
    row.transfers = 3;
    row.retracts = 1;
    row.side_switches = 1;
    row.transfer_length_mm = -12.5f;
    // Kept in radians in the row but written in degrees, so pi must come out as 180.
    row.rotary_travel_rad = Math::kPiF;
    // Has no column in the table; the value is set so that it would show if it slipped into the
    // row.
    row.layer_seconds = 9.0;
    r.LayerStatistics = {row, FourAxisContours::LayerStatistics{}};
    const std::vector<std::string> lines = linesOf(summaryOf(path("summary.txt"), r, p));
    // 42 fixed lines and two rows. A new key line shifts this count and the indexes below, as well
    // as the index 14 used for the roughing strategy in the next test.
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(lines[42], "7,2,300,4,5,3,1,1,-12.500000,180.000000");
    EXPECT_EQ(lines[43], "0,0,0,0,0,0,0,0,0.000000,0.000000");
}

TEST_F(RoughingSummary, StrategyWords)
{
    // Values outside the named ones are included, since they can arrive through a cast. The
    // fallbacks differ: for the connection just 1 gives the closed contours word, while for
    // roughing just 0 gives "axial" and the rest read "rotary".
    const struct
    {
        std::int32_t connection, roughing;
        const char* connectionWord;
        const char* roughingWord;
    } cases[] = {{0, 0, "figure9_endpoint_tsp", "axial"},
                 {1, 1, "path4d_closed_contours", "rotary"},
                 {2, 3, "figure9_endpoint_tsp", "rotary"},
                 {-1, -1, "figure9_endpoint_tsp", "rotary"}};
    for (const auto& c : cases) {
        RoughingPlannerParameters p;
        p.ConnectionStrategy = CoarsePath4d::LayerConnectionStrategy(c.connection);
        p.RoughingStrategy = CoarsePath4d::RoughingStrategyKind(c.roughing);
        // Tied to the connection value merely to cover both orientation words within the same
        // rows.
        p.OptimizeOrientation = c.connection == 1;
        const std::vector<std::string> lines =
            linesOf(summaryOf(path("summary.txt"), summaryResult(), p));
        EXPECT_EQ(lines[0], std::string("connection_strategy=") + c.connectionWord);
        EXPECT_EQ(lines[1],
                  c.connection == 1 ? "orientation_mode=optimized" : "orientation_mode=forced");
        EXPECT_EQ(lines[14], std::string("roughing_strategy=") + c.roughingWord);
    }
    const std::string missing = path("none/summary.txt");
    try {
        Planner::WriteSummary(summaryResult(), RoughingPlannerParameters{}, missing);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), "Unable to write summary file: " + missing);
    }
}

// Restores the C locale however the test ends.
struct CommaDecimalLocale
{
    // Stays false when the locale isn't installed; the test must look at it before comparing, or
    // it would pass without having tried a decimal comma.
    bool active = false;
    CommaDecimalLocale()
    {
        // Both settings are needed: the C locale governs printf-style formatting, the global C++
        // locale governs streams created from then on. The null check also comes first because
        // constructing std::locale by an unknown name throws.
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            std::locale::global(std::locale("de_DE.UTF-8"));
            active = true;
        }
    }
    ~CommaDecimalLocale()
    {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
};

TEST_F(RoughingProgram, TextIsTheSameUnderACommaDecimalLocale)
{
    RoughingPlanningResult r = summaryResult();
    // Fractions in the position and a 20 degree turn bring decimals into the coordinates and the A
    // words, so a comma in any of them would show.
    r.Poses = {programPose({10.5f, 0, 0}, 90.0f), programPose({10.5f, 0, 4.25f}, 70.0f)};
    const RoughingPlannerParameters p = programParameters();
    // The reference texts are made before the locale changes and kept as strings, since the calls
    // below write to the same files.
    const std::string gcode = program(r, p);
    const std::string summary = summaryOf(path("summary.txt"), r, p);
    {
        // The inner block limits how long the locale lasts. Its destructor also runs when the skip
        // returns early, so later tests in the process aren't affected.
        const CommaDecimalLocale comma;
        if (!comma.active)
            GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
        EXPECT_EQ(program(r, p), gcode);
        EXPECT_EQ(summaryOf(path("summary.txt"), r, p), summary);
    }
    // Makes sure the compared text really holds a fraction with a decimal point; two equal
    // programs without one would prove nothing. Planning Z 4.25 is the machine X.
    EXPECT_NE(gcode.find("X4.25000"), std::string::npos);
}

} // namespace
