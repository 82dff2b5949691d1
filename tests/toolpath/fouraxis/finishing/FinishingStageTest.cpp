/*
 * Runs the whole finishing stage on small jobs and checks its parts: the refusal of empty slices,
 * the translation of stage settings into planner parameters, the safety radius for connections,
 * and the program and report lines for several cutters. runStage gathers the result, the program
 * text and the reported lines of one run into a StageRun, which the last test searches for the
 * traces each cutter kind and validation mode should leave.
 */
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "tests/toolpath/fouraxis/finishing/FinishStageJob.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/finishing/FinishStage.h"
#include "toolpath/fouraxis/finishing/FinishStageHooks.h"
#include "toolpath/fouraxis/finishing/FinishStageSteps.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace stageShapes = brenwick::test::fouraxis;

using stageShapes::StageJob;
using stageShapes::stageTool;

// Binary mode keeps the line ends as written. A file that can't be opened gives an empty string,
// so the searches in the text then fail.
std::string readStageProgram(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FinishingStage, EmptySlicesFailBeforeAnyWork)
{
    StageJob job;
    job.slices.layers.clear();
    QTemporaryDir dir;
    // The temporary directory exists already, so the test names a child that doesn't; finding it
    // later would mean that the stage had begun to write.
    const std::filesystem::path finish = std::filesystem::path(dir.path().toStdString()) / "finish";
    try {
        FourAxisFinishing::RunFinishStage(job.slices, job.triangles, job.settings, job.frame,
                                          finish);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The finishing slices are empty");
    }
    EXPECT_FALSE(std::filesystem::exists(finish));
}

TEST(FinishingStage, PlannerSettingsFollowTheStageSettings)
{
    FourAxisContours::FinishStageSettings settings;
    settings.finishTool = stageTool(3);
    // Both negative counts must come out as 0, since a plain conversion to an unsigned type would
    // turn -4 into a huge minimum.
    settings.minMdsSegmentAtoms = -4;
    settings.plannerTuningCount = -1;
    settings.retractDistance = 123.0f;
    const auto mesh = std::make_shared<ToolCollision::Mesh>(
        stageShapes::shaftTriangles(stageShapes::cylinderShape(36)),
        stageShapes::rotaryAxisFrame());
    const FourAxisContours::PlannerParameters p =
        FourAxisFinishing::FinishStagePlannerParameters(settings, {1, 0, 0}, mesh);
    // Comparing the pointers shows that the parameters share the caller's mesh and hold no copy of
    // it.
    EXPECT_EQ(p.collision_mesh.get(), mesh.get());
    EXPECT_EQ(p.cutting_tool.kind, 3);
    EXPECT_EQ(p.collision_tool.kind, 2); // a tapered flat end collides as a tapered ball
    EXPECT_EQ(p.min_mds_segment_atoms, 0u);
    EXPECT_EQ(p.research_min_atoms, 0u);
    EXPECT_FLOAT_EQ(p.tool_tip_radius_mm, 1.0f);
    EXPECT_FLOAT_EQ(p.tool_shank_radius_mm, 3.0f);
    EXPECT_FLOAT_EQ(p.tool_length_mm, 30.0f);
    EXPECT_FLOAT_EQ(p.reach_length_mm, 30.0f);
    EXPECT_FLOAT_EQ(p.retract_distance_mm, 123.0f);
    EXPECT_EQ(p.requested_slice_direction, glm::vec3(1, 0, 0));
    EXPECT_FALSE(p.optimize_orientation);
    EXPECT_EQ(p.connection_strategy, 1);
    settings.finishTool = stageTool(1);
    // A ball end keeps its kind for collisions, unlike the tapered flat end above. No mesh is
    // needed to fill in the parameters.
    EXPECT_EQ(FourAxisFinishing::FinishStagePlannerParameters(settings, {1, 0, 0}, nullptr)
                  .collision_tool.kind,
              1);
}

TEST(FinishingStage, SafetyRadiusOfTheConnections)
{
    FourAxisContours::MdsLayerSet set;
    FourAxisContours::MdsLayer layer;
    FourAxisContours::PipelinePose pose;
    // This pose is 13 mm from the axis, as 12² + 5² = 13², so the contour below decides the
    // radius.
    pose.position = {0, 12, 5};
    layer.segments = {{pose, pose}};
    set.layers = {layer};
    // The farthest of these points is 20 mm from the axis; the others are at 19.5 and 10.
    const LayerContourMap toolSafe = {{0, {{{0, 20, 0}, {0, 0, 19.5f}, {0, -10, 0}}}}};
    const FourAxisContours::LayerFrame frame = FourAxisContours::MakeLayerFrame({1, 0, 0});
    FourAxisContours::FinishStageSettings settings;
    settings.fastValidation = false;
    // With the dynamic radius off, a fixed 150 mm is expected whatever the contours are.
    settings.dynamicSafetyRadius = false;
    EXPECT_FLOAT_EQ(FourAxisFinishing::FinishStageSafetyRadius(set, toolSafe, settings, nullptr,
                                                               glm::vec3(0), frame),
                    150.0f);
    settings.dynamicSafetyRadius = true;
    // The farthest contour point plus the clearance: 20 + 1 = 21.
    settings.safetyClearance = 1.0f;
    EXPECT_FLOAT_EQ(FourAxisFinishing::FinishStageSafetyRadius(set, toolSafe, settings, nullptr,
                                                               glm::vec3(0), frame),
                    21.0f);
    // A clearance below 0.1 mm is raised to 0.1, so the result is 20.1 and not 20.05.
    settings.safetyClearance = 0.05f;
    EXPECT_FLOAT_EQ(FourAxisFinishing::FinishStageSafetyRadius(set, toolSafe, settings, nullptr,
                                                               glm::vec3(0), frame),
                    20.1f);
    // FAST with a planning model: at least its reach plus half the shank.
    settings.fastValidation = true;
    settings.finishTool = stageTool(2);
    const ToolCollision::Mesh mesh(stageShapes::shaftTriangles(stageShapes::cylinderShape(36)),
                                   stageShapes::rotaryAxisFrame());
    // The clearance is still 0.05 from above, so the raised value of 0.1 is added here too. The
    // 3.0 is half the shank.
    EXPECT_NEAR(FourAxisFinishing::FinishStageSafetyRadius(set, toolSafe, settings, &mesh,
                                                           glm::vec3(0), frame),
                float(3.0 + mesh.maxRadius) + 0.1f, 1e-4f);
}

// What one run leaves behind: the stage's own result, the full program text, and the text of each
// reported line in order.
struct StageRun
{
    FourAxisFinishing::FinishStageResult result;
    std::string program;
    std::vector<std::string> lines;
};

StageRun runStage(const StageJob& job, const std::filesystem::path& finish)
{
    // The capture has to exist before the stage runs, and its lines are copied out before it goes
    // out of scope.
    const stageShapes::ReportCapture capture;
    StageRun run;
    run.result = FourAxisFinishing::RunFinishStage(job.slices, job.triangles, job.settings,
                                                   job.frame, finish);
    run.program = readStageProgram(run.result.programPath);
    for (const auto& line : capture.lines())
        run.lines.push_back(line.second);
    return run;
}

bool hasLine(const StageRun& run, const std::string& prefix)
{
    // A line shorter than the prefix compares as unequal, so no length check is needed.
    for (const std::string& line : run.lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

TEST(FinishingStage, CutterKindsPlanAndWriteAProvenProgram)
{
    struct Case
    {
        std::int32_t kind;
        bool fast;
        const char* type;
    };
    // The tapered ball is planned like the tapered flat end (the road test
    // runs it); it takes seconds more.
    for (const Case& c : {Case{1, true, "Ball End"}, Case{0, false, "Flat End"},
                          Case{3, true, "Tapered Flat End"}}) {
        StageJob job;
        job.settings.finishTool = stageTool(c.kind);
        job.settings.fastValidation = c.fast;
        QTemporaryDir dir;
        // Neither "work" nor "finish" exists yet, so the stage has to create both levels before it
        // can write.
        const std::filesystem::path finish =
            std::filesystem::path(dir.path().toStdString()) / "work" / "finish";
        const StageRun run = runStage(job, finish);
        // Kinds 2 and 3 are the tapered ball and the tapered flat end.
        const bool tapered = c.kind >= 2;
        EXPECT_EQ(run.result.programPath, finish / "finish_toolpath.gcode");
        // The bars on both sides make the match exact: "|type=Flat End|" is not found inside
        // "|type=Tapered Flat End|".
        EXPECT_NE(run.program.find(std::string("|type=") + c.type + "|"), std::string::npos)
            << c.kind;
        // Proven against the workpiece whatever the cutter.
        EXPECT_NE(
            run.program.find(c.fast ? "; Finish validation: FAST;" : "; Finish validation: FULL;"),
            std::string::npos)
            << c.kind;
        EXPECT_TRUE(hasLine(run, c.fast ? "Finish FAST validation (continuous shortened "
                                        : "Finish mesh sweep validation: checked "))
            << c.kind;
        // Comparing with the flag checks both ways: the line must appear for a tapered cutter and
        // must be absent for the others.
        EXPECT_EQ(hasLine(run, "Finish tapered collision profile: radius=3 mm, included angle=20 "
                               "deg\n"),
                  tapered)
            << c.kind;
        // The contact filter and the local links report only in FAST runs, so the FULL run must
        // show neither line.
        EXPECT_EQ(hasLine(run, "Finish FAST selected-contact filter: dropped "), c.fast);
        EXPECT_EQ(hasLine(run, "Finish FAST local links: direct "), c.fast);
        EXPECT_TRUE(hasLine(run, "Finish planning sweeps reused: "));
        EXPECT_EQ(hasLine(run, "Finish in-layer G1 simplification: retained "), true);
        // The simplification is reported for each cutter here, so the note in the program makes
        // the difference: the straight cutters must say that it is disabled, the tapered one must
        // not.
        EXPECT_EQ(hasLine(run, "Finish in-layer G1 simplification: retained ") &&
                      run.program.find("; In-layer finish G1 simplification: disabled") !=
                          std::string::npos,
                  !tapered)
            << c.kind;

        const FourAxisContours::MdsLayerSet& assembly = run.result.assembly;
        // Counts the poses again from the segments, so that a stored total that no longer fits the
        // assembly is noticed.
        std::uint64_t poses = 0;
        for (const FourAxisContours::MdsLayer& layer : assembly.layers)
            for (const auto& segment : layer.segments)
                poses += segment.size();
        EXPECT_EQ(assembly.poseCount, poses);
        EXPECT_GT(poses, 0u);
        if (tapered) {
            // The tapered assembly records no reachable time and tries no bridges, so these
            // statistics keep their zeros. One sum covers all five bridge counters.
            EXPECT_EQ(assembly.reachableSeconds, 0.0);
            EXPECT_EQ(assembly.bridgeCandidates + assembly.bridgesAccepted +
                          assembly.bridgesSkippedShort + assembly.bridgesSkippedClearance +
                          assembly.bridgesSkippedDirection,
                      0u);
        }
    }
}

} // namespace
