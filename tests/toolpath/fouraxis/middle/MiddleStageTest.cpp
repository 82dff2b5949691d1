// The middle stage: its own steps on records made in code (the closure and
// projection of boundary A, the pose filter, the collision gate after the
// selection, the statistics lines, the end without a program), and the whole
// stage on a turned part without undercuts and on a C-profile whose opening
// holds the rotary axis, so its walls shadow rest material.

#include "toolpath/fouraxis/middle/MiddleStage.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "tests/support/fouraxis/StandingStock.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/middle/MiddleStageMessages.h"
#include "toolpath/fouraxis/middle/MiddleStageSteps.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <omp.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace FourAxisContours;
namespace stageShapes = brenwick::test::fouraxis;

// The kind value 0 is the flat end. Tip and shank share one diameter, so the shank never stands
// out beyond the cutter, and half the length cuts: flatTool(2, 30) gives a cutting length of 15.
ToolGeometry flatTool(double diameter, double length)
{
    ToolGeometry tool;
    tool.kind = 0;
    tool.tipDiameter = diameter;
    tool.shankDiameter = diameter;
    tool.overallLength = length;
    tool.cuttingLength = length / 2.0;
    return tool;
}

// A part with its model, slices along X at half the middle tool's tip, the
// pipeline's planning frame and stage settings.
struct MiddleJob
{
    // The order matters at the end: the slice spacing is taken from the middle tool's tip, so the
    // tools must be set before the slices are cut.
    explicit MiddleJob(const stageShapes::Triangles& triangles)
        : frame(stageShapes::rotaryAxisFrame())
    {
        mesh.vertices = stageShapes::cornerSoup(triangles);
        mesh.triangles = triangles;
        middle.roughTool = flatTool(6.0, 40.0);
        middle.middleTool = flatTool(2.0, 30.0);
        middle.roughStepover = 1.0f;
        middle.roughFeedRate = 1500.0f;
        // The middle feed differs from the roughing feed on purpose of the checks: a program
        // holding 1500 instead of 777 shows that the wrong setting was used.
        middle.middleFeedRate = 777.0f;
        middle.middleStepover = 1.0f;
        finish.atomicSpacing = 1.0f;
        finish.toolLength = 30.0f;
        // With the 2 mm tip this gives slices 1 mm apart.
        slices.spacing = float(0.5 * middle.middleTool.tipDiameter);
        slices.layers = FourAxisContours::ExtractRobustOuterContours(triangles, slices.direction,
                                                                     slices.spacing, 1e-5f);
    }
    Path4d::MiddleStageResult run(const std::filesystem::path& directory) const
    {
        return Path4d::RunMiddleStage(mesh, slices, finish, middle, frame, directory);
    }
    FourAxisMesh mesh;
    SlicedContours slices;
    FinishStageSettings finish;
    MiddleStageSettings middle;
    PlanningFrame frame;
};

// One folder per test process: ctest runs the tests of this program side by
// side, and two of them run the same C-profile stage.
std::filesystem::path stageFolder(const std::string& name)
{
    // The process id keeps parallel processes apart, the name keeps the tests within one process
    // apart.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) /
        ("middle-stage-" + std::to_string(::getpid()) + "-" + name);
    // Leftovers of an earlier run are cleared, and the returned "middle" folder does not exist
    // yet, so the stage has to create it with its parent. Cleaning up means removing the parent,
    // not just the returned path.
    std::filesystem::remove_all(folder);
    return folder / "middle";
}

// A closed path of poses round the square of half-width 5 at height z, the
// tool pointing away from the axis (pipeline coordinates, slices along X).
std::vector<PipelinePose> squarePath(std::size_t poses, float x)
{
    // The corner index wraps round, so a fifth pose lands on the first corner again.
    const glm::vec2 corners[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    std::vector<PipelinePose> path;
    for (std::size_t k = 0; k < poses; ++k) {
        const glm::vec2 c = corners[k % 4];
        PipelinePose pose;
        pose.position = glm::vec3(x, c.x, c.y);
        // Dividing by the corner's length gives a unit direction with no X part, so the tool
        // stands square to the slicing axis.
        pose.toolDirection = glm::vec3(0.0f, c.x, c.y) / glm::length(c);
        path.push_back(pose);
    }
    // The last pose takes the first one's position but keeps its own direction. Five poses close
    // by themselves; with four, the corner (-5, 5) is replaced by (-5, -5), which leaves three
    // distinct corners; with three, only two distinct points remain.
    if (!path.empty())
        path.back().position = path.front().position;
    return path;
}

// The height is left alone here, because the boundary check has to fill it in from the slice.
MdsLayer boundaryLayer(std::int32_t index, std::vector<PipelinePose> path)
{
    MdsLayer layer;
    layer.layerIndex = index;
    layer.path = std::move(path);
    return layer;
}

// The set is taken by value since the check moves poses in place; the caller's case stays as it
// was. An empty result means that the boundary was accepted.
std::string boundaryError(MdsLayerSet set, const SlicedContours& slices)
{
    try {
        Path4d::CheckBoundaryA(set, slices);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Keeps the order of printing, and matches only at the start of a line: rfind with position 0
// cannot find the prefix farther in.
std::vector<std::string> errorLines(const stageShapes::ReportCapture& capture,
                                    const std::string& prefix)
{
    std::vector<std::string> found;
    for (const auto& [stream, text] : capture.lines())
        if (stream == FourAxis::ReportStream::Error && text.rfind(prefix, 0) == 0)
            found.push_back(text);
    return found;
}

const char* const kNoRestLine =
    "Rest milling: no toolpath regions; skipping T2 and continuing to finishing\n";

// A file that cannot be opened gives an empty string, not an error, so tests that compare or play
// a program first make sure that it is not empty.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(MiddleStage, BoundaryALayersAreProjectedAndMustClose)
{
    SlicedContours slices;
    // Only the plane X = 2.5 of this contour matters to the projection; the poses below start at X
    // = 2 and 3.
    slices.layers[1] = {{{2.5f, -6, -6}, {2.5f, 6, -6}, {2.5f, 6, 6}}};
    slices.layers[2] = {{}};
    MdsLayerSet good;
    good.valid = true;
    good.poseCount = 4;
    std::vector<PipelinePose> four = squarePath(4, 2.0f);
    four[1].position.x = 3.0f; // off the slice plane: moved onto it
    // An empty path is neither checked nor needs a slice.
    good.layers = {boundaryLayer(7, {}), boundaryLayer(1, four)};
    // Projection changes the set, so it works on a copy, and the cases below start from the
    // unprojected one.
    MdsLayerSet projected = good;
    Path4d::CheckBoundaryA(projected, slices);
    EXPECT_FLOAT_EQ(projected.layers[1].height, 2.5f);
    for (const PipelinePose& pose : projected.layers[1].path)
        EXPECT_FLOAT_EQ(pose.position.x, 2.5f);
    // Only X moves: the third corner keeps its Y and Z of 5.
    EXPECT_EQ(projected.layers[1].path[2].position, glm::vec3(2.5f, 5, 5));
    EXPECT_TRUE(projected.layers[0].path.empty());

    const std::string unclosed = Path4d::MiddleStageMessages::BoundaryAUnclosed;
    const std::string empty = Path4d::MiddleStageMessages::BoundaryAEmpty;
    struct Case
    {
        const char* name;
        MdsLayerSet set;
        std::string message;
    } cases[] = {
        {"three poses back at the start", good, unclosed},
        {"five poses ending 0.01 mm short", good, unclosed},
        {"five poses ending 0.0009 mm short", good, ""},
        {"a layer the slices lack", good,
         fmt::format(Path4d::MiddleStageMessages::BoundaryLayerWithoutSlice, 9)},
        {"a layer whose first contour is empty", good,
         fmt::format(Path4d::MiddleStageMessages::BoundaryLayerWithoutSlice, 2)},
        {"not valid", good, empty},
        {"no pose", good, empty},
    };
    // This path does return to its start, so it is refused for its number of poses. Four poses
    // pass above, which puts the limit between three and four.
    cases[0].set.layers[1].path = squarePath(3, 2.5f);
    cases[1].set.layers[1].path = squarePath(5, 2.5f);
    // Together with the next case this brackets the closing tolerance: a gap of 0.01 mm is
    // refused, one of 0.0009 mm is accepted.
    cases[1].set.layers[1].path.back().position.y += 0.01f;
    cases[2].set.layers[1].path = squarePath(5, 2.5f);
    cases[2].set.layers[1].path.back().position.y += 0.0009f;
    // The added layer follows two acceptable ones, so the error must name this layer's index and
    // not the first in the set.
    cases[3].set.layers.push_back(boundaryLayer(9, squarePath(4, 0.0f)));
    cases[4].set.layers.push_back(boundaryLayer(2, squarePath(4, 0.0f)));
    cases[5].set.valid = false;
    // The layers still hold their poses here; the recorded count alone is enough for the refusal.
    cases[6].set.poseCount = 0;
    for (const Case& c : cases)
        EXPECT_EQ(boundaryError(c.set, slices), c.message) << c.name;
}

TEST(MiddleStage, OnlyRestLayerPosesStayAndTheFinishingPosesAreRecounted)
{
    Path4d::RoughingPlanningResult offsets;
    // Read together with the kinds: poses 0, 2 and 4 lie on layer 3, and of these only pose 2 is a
    // finishing pose.
    const std::int32_t layers[] = {3, 1, 3, 2, 3};
    const Path4d::ToolpathKind kinds[] = {
        Path4d::ToolpathKind::Roughing, Path4d::ToolpathKind::Finishing,
        Path4d::ToolpathKind::Finishing, Path4d::ToolpathKind::Finishing,
        Path4d::ToolpathKind::Roughing};
    for (std::size_t k = 0; k < 5; ++k) {
        Path4d::ToolPose pose;
        pose.Slice = layers[k];
        pose.Kind = kinds[k];
        // X carries the original index, so the checks below can tell which poses stayed and that
        // their order was kept.
        pose.ToolPosition.x = float(k);
        offsets.Poses.push_back(pose);
    }
    offsets.FinishingPoseCount = 3;
    // Layer 5 has no poses, which is allowed. The count of 3 set just before is stale after the
    // filter and must come back as 1.
    Path4d::KeepRestLayerPoses(offsets, {3, 5});
    ASSERT_EQ(offsets.Poses.size(), 3u);
    EXPECT_EQ(offsets.Poses[0].ToolPosition.x, 0.0f);
    EXPECT_EQ(offsets.Poses[1].ToolPosition.x, 2.0f);
    EXPECT_EQ(offsets.Poses[2].ToolPosition.x, 4.0f);
    EXPECT_EQ(offsets.FinishingPoseCount, 1u);
}

TEST(MiddleStage, CollidingBasePosesOrBridgesStopTheStageOffsetPosesAloneDoNot)
{
    Path4d::ThreeSliceSelection offsetsOnly;
    offsetsOnly.UnsafeOffsetPoseCount = 12;
    EXPECT_NO_THROW(Path4d::CheckMiddleSelection(offsetsOnly));

    // Both failing selections keep the 12 offset poses, so the message must report them even
    // though they alone do not stop the stage.
    Path4d::ThreeSliceSelection base = offsetsOnly;
    base.UnsafeBasePoseCount = 2;
    Path4d::ThreeSliceSelection bridges = offsetsOnly;
    // Three default-made entries are reported as three colliding bridges.
    bridges.BridgeSafety.resize(3);
    for (const auto& [selection, message] :
         {std::pair{base, "The middle tool's base contour or offset path collides: base 2, "
                          "offset 12 (offset anomalies are discarded as rest regions), bridges "
                          "0; no machining program was generated"},
          std::pair{bridges, "The middle tool's base contour or offset path collides: base 0, "
                             "offset 12 (offset anomalies are discarded as rest regions), "
                             "bridges 3; no machining program was generated"}}) {
        try {
            Path4d::CheckMiddleSelection(selection);
            // Reached only when the check returns normally; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no error for " << message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(MiddleStage, StatisticsLinesCountCylinderTransfersAsRetractsNotShortened)
{
    Path4d::Stage4ConnectionCounters counters;
    counters.directLayerLinks = 4;
    counters.layerRetracts = 1;
    counters.totalRetracts = 6;
    // Cylinder transfers are not stored but derived as retract connections minus short retracts: 5
    // - 2 = 3. The total of 6 differs from 5, so using the wrong counter would show.
    counters.retractConnections = 5;
    counters.shortRetracts = 2;
    {
        // Each block has its own capture, so the lines of one report are not mixed with those of
        // the next.
        const stageShapes::ReportCapture capture;
        Path4d::ReportMiddleConnection(counters, true);
        const std::vector<std::pair<FourAxis::ReportStream, std::string>> expected{
            {FourAxis::ReportStream::Error,
             "Middle layer links: direct=4, safe transfers=1, total retracts=6\n"},
            {FourAxis::ReportStream::Error,
             "Middle short retracts: accepted=2, cylinder transfers=3 (target model trial)\n"}};
        EXPECT_EQ(capture.lines(), expected);
    }
    // Now every retract connection is a short one, and 5 - 5 = 0 must still be printed as a line
    // of its own.
    counters.shortRetracts = 5;
    {
        const stageShapes::ReportCapture capture;
        Path4d::ReportMiddleConnection(counters, true);
        EXPECT_EQ(errorLines(capture, "Middle short retracts: "),
                  std::vector<std::string>{
                      "Middle short retracts: accepted=5, cylinder transfers=0 (target model "
                      "trial)\n"});
    }
    {
        const stageShapes::ReportCapture capture;
        // With the flag off the second line is left out entirely, though the counters still hold
        // short retracts.
        Path4d::ReportMiddleConnection(counters, false);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].second.rfind("Middle layer links: direct=4", 0), 0u);
    }
}

TEST(MiddleStage, TheEndWithoutAProgramKeepsTheTimingsSoFar)
{
    const stageShapes::ReportCapture capture;
    Path4d::MiddleStageResult working;
    working.programPath = "somewhere/middle.gcode";
    working.boundarySeconds = 0.25;
    // The start is set one second back, so the total must reach 1.0 without the test having to
    // wait.
    const Path4d::MiddleStageResult result = Path4d::ReportNoRestRegions(
        working, FourAxisContours::SteadyClock::now() - std::chrono::seconds(1));
    EXPECT_TRUE(result.programPath.empty());
    // The caller's record is changed as well as the returned one: both lose the program path, and
    // both carry the same total.
    EXPECT_TRUE(working.programPath.empty());
    EXPECT_EQ(result.boundarySeconds, 0.25);
    EXPECT_GE(result.totalSeconds, 1.0);
    EXPECT_EQ(working.totalSeconds, result.totalSeconds);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].first, FourAxis::ReportStream::Error);
    EXPECT_EQ(capture.lines()[0].second, kNoRestLine);
}

TEST(MiddleStage, ATurnedPartLeavesNoRestAndNoProgram)
{
    brenwick::test::ShaftShape shaft;
    shaft.sections = {{3.0f, 4.0f}, {3.0f, 6.0f}};
    shaft.facets = 24;
    const MiddleJob job(stageShapes::shaftTriangles(shaft));
    const std::filesystem::path directory = stageFolder("turned");
    const stageShapes::ReportCapture capture;
    const Path4d::MiddleStageResult r = job.run(directory);

    EXPECT_TRUE(r.programPath.empty());
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    // The folder is made even though no program follows, and nothing may be left in it.
    EXPECT_TRUE(std::filesystem::is_empty(directory));
    EXPECT_EQ(errorLines(capture, "Rest milling: "), std::vector<std::string>{kNoRestLine});
    EXPECT_TRUE(errorLines(capture, "Middle layer links: ").empty());
    EXPECT_GT(r.boundarySeconds, 0.0);
    EXPECT_GE(r.totalSeconds, r.boundarySeconds);
    // The stage ends right after the boundaries, so the later phases must keep their zero times.
    for (const double later : {r.offsetSeconds, r.selectSeconds, r.intersectionSeconds,
                               r.regionSeconds, r.connectionSeconds, r.writeSeconds})
        EXPECT_EQ(later, 0.0);
    EXPECT_TRUE(r.connectedSegments.empty());
    EXPECT_FALSE(r.connectionStats.valid);
    std::filesystem::remove_all(directory.parent_path());
}

namespace {

// The C-profile's stage, run once: its walls shadow the opening round the axis.
struct CProfileRun
{
    explicit CProfileRun(bool shortRetracts, int threads, const std::string& name)
        : job(stageShapes::cProfile(12.0f, 16.0f, 3.0f, 3.0f))
    {
        job.middle.shortRetracts = shortRetracts;
        // The OpenMP thread count outlives this constructor, so it is saved and put back for
        // whatever runs next in the process.
        const int saved = omp_get_max_threads();
        omp_set_num_threads(threads);
        const stageShapes::ReportCapture capture;
        result = job.run(stageFolder(name));
        omp_set_num_threads(saved);
        linkLines = errorLines(capture, "Middle layer links: ");
        shortLines = errorLines(capture, "Middle short retracts: ");
        restLines = errorLines(capture, "Rest milling: ");
        // The file has to be looked at and read before the folder is removed below. Afterwards the
        // result's path points to nothing, and tests use the kept text.
        written = std::filesystem::is_regular_file(result.programPath);
        program = fileText(result.programPath);
        // The program lies in the "middle" folder, so two steps up reach the test's own folder.
        std::filesystem::remove_all(result.programPath.parent_path().parent_path());
    }
    MiddleJob job;
    Path4d::MiddleStageResult result;
    std::vector<std::string> linkLines, shortLines, restLines;
    bool written = false;
    std::string program;
};

const CProfileRun& cProfileRun()
{
    // The stage runs at the first call and the result is shared by later tests in the same
    // process, so it is handed out as const.
    static const CProfileRun run(true, 4, "c-profile");
    return run;
}

} // namespace

TEST(MiddleStage, AnOverhangGivesTheMiddleProgramAtTheMiddleFeed)
{
    const CProfileRun& run = cProfileRun();
    const Path4d::MiddleStageResult& r = run.result;
    ASSERT_EQ(r.programPath.filename(), "middle.gcode");
    EXPECT_TRUE(run.written);
    // The feed appears in two forms, with three decimals in the header comment and with five in
    // the motion words; both must be the middle feed.
    EXPECT_NE(run.program.find("; Feed rate mm/min: 777.000\n"), std::string::npos);
    EXPECT_NE(run.program.find(" F777.00000\n"), std::string::npos);
    EXPECT_EQ(run.program.find(" F1500"), std::string::npos);
    EXPECT_EQ(run.program.find(" F800"), std::string::npos);
    EXPECT_FALSE(r.connectedSegments.empty());
    EXPECT_TRUE(r.connectionStats.valid);
    EXPECT_GT(r.connectionStats.regionCount, 0u);
    EXPECT_TRUE(run.restLines.empty());

    const Path4d::Stage4ConnectionCounters& c = r.connectionStats;
    // The expected text is rebuilt from the returned counters, so the printed lines and the result
    // cannot drift apart.
    EXPECT_EQ(run.linkLines,
              std::vector<std::string>{fmt::format(
                  "Middle layer links: direct={}, safe transfers={}, total retracts={}\n",
                  c.directLayerLinks, c.layerRetracts, c.totalRetracts)});
    EXPECT_EQ(run.shortLines,
              std::vector<std::string>{fmt::format(
                  "Middle short retracts: accepted={}, cylinder transfers={} (target model "
                  "trial)\n",
                  c.shortRetracts, c.retractConnections - c.shortRetracts)});

    for (const double phase :
         {r.boundarySeconds, r.offsetSeconds, r.selectSeconds, r.regionSeconds,
          r.intersectionSeconds, r.connectionSeconds, r.writeSeconds, r.totalSeconds})
        EXPECT_GT(phase, 0.0);
    // Phases may not add up to more than the total; time counted in two of them could show up
    // here.
    EXPECT_GE(r.totalSeconds, r.boundarySeconds + r.offsetSeconds + r.selectSeconds +
                                  r.intersectionSeconds + r.regionSeconds + r.connectionSeconds +
                                  r.writeSeconds);
}

// No rapid of the middle program meets stock still standing when it runs.
// What roughing leaves of the bar is at most the profile's 12 x 16 mm box
// (here taken as a 16 mm square, whichever way the frame turns it), every
// undercut of the opening still full: the program is played over that.
TEST(MiddleStage, NoRapidThroughTheStockRoughingLeft)
{
    const CProfileRun& run = cProfileRun();
    // An empty program has no rapids and would pass the check below without proving anything.
    ASSERT_FALSE(run.program.empty());
    const stageShapes::StockBox roughed{{0.0, -8.0, -8.0}, {3.0, 8.0, 8.0}};
    stageShapes::StandingStock stock(roughed, 0.1);
    // Counted before the play, because playing the program removes stock.
    const std::size_t before = stock.voxels().standing();
    // The cutter's diameter must match the 2 mm middle tool that the job was planned with.
    const auto hits = stock.play(run.program, stageShapes::flatEnd(2.0));
    EXPECT_TRUE(hits.empty()) << hits.size() << " rapids through standing stock\n"
                              << stageShapes::describe(hits);
    // A program that cuts nothing could also be free of hits, so some stock has to disappear.
    EXPECT_LT(stock.voxels().standing(), before) << "the program cuts the opening";
}

TEST(MiddleStage, WithoutShortRetractsOnlyTheLinksLineIsPrinted)
{
    // This needs a run of its own, since the shared one has short retracts switched on.
    const CProfileRun run(false, 4, "c-profile-no-short");
    ASSERT_FALSE(run.result.programPath.empty());
    EXPECT_EQ(run.linkLines.size(), 1u);
    EXPECT_TRUE(run.shortLines.empty());
    EXPECT_EQ(run.result.connectionStats.shortRetracts, 0u);
}

TEST(MiddleStage, SameProgramOnOneAndFourThreads)
{
    // The shared run uses four threads. The two runs write to differently named folders, so equal
    // texts also mean that no folder name gets into the program.
    const CProfileRun one(true, 1, "c-profile-one-thread");
    ASSERT_FALSE(cProfileRun().program.empty());
    EXPECT_EQ(one.program, cProfileRun().program);
    EXPECT_EQ(one.linkLines, cProfileRun().linkLines);
    EXPECT_EQ(one.shortLines, cProfileRun().shortLines);
}
