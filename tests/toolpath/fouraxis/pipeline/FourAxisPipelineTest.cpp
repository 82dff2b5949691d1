/*
 * Runs four-axis jobs through GenerateGCode and checks the refusal messages, stage programs,
 * joined program, display lines and progress reports that come back. roughingJob supplies a small
 * valid job which the tests then alter, and failureOf turns a refused job into text that can be
 * compared. Jobs that get past the configuration checks run under a fixture that redirects TMPDIR,
 * so that leftovers show up in a folder of the test's own. The remaining tests call the directory
 * name, transform and display helpers directly and plan nothing.
 */
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/contours/PipelineMessages.h"
#include "toolpath/fouraxis/pipeline/GenerateConfig.h"
#include "toolpath/fouraxis/pipeline/ProgramDisplay.h"
#include "toolpath/fouraxis/pipeline/StageWorkDirectory.h"

#include <gtest/gtest.h>

#include <glm/matrix.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

using namespace FourAxisPipeline;
using namespace FourAxisContours;
namespace shapes = brenwick::test::fouraxis;

namespace {

// A radius-5 bar along X, coarse enough to plan in a moment.
GenerateConfig roughingJob()
{
    brenwick::test::ShaftShape bar;
    bar.sections = {{10.0f, 5.0f}};
    bar.facets = 48;
    GenerateConfig config;
    config.vertices = shapes::cornerSoup(shapes::shaftTriangles(bar));
    // Roughing stays on by its default: the "no stage" case below has only to clear runRough to
    // leave the job without a stage.
    config.runMiddle = false;
    config.runFinish = false;
    config.layerHeight = 1.0f;
    config.roughStepover = 1.0f;
    return config;
}

// A progress callback that keeps each report's text and step; every report
// counts six steps and a non-negative time.
ProgressCallback recordProgress(std::vector<std::pair<std::string, int>>& progress)
{
    // The callback holds the caller's vector by reference, so the vector must outlive every run of
    // a config that carries it.
    return [&progress](const std::string& text, int step, int count, double seconds) {
        EXPECT_EQ(count, 6);
        EXPECT_GE(seconds, 0.0);
        progress.emplace_back(text, step);
    };
}

std::string failureOf(const GenerateConfig& config)
{
    try {
        GenerateGCode(config);
    } catch (const std::exception& e) {
        // The text is copied into the returned string before the exception object is destroyed at
        // the end of the handler.
        return e.what();
    }
    return "";
}

// Points the system's temporary directory at a folder of the test's own.
class FourAxisPipelineJob : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old value is copied before setenv runs, because a later change of the environment
        // may invalidate the pointer getenv returned.
        const char* old = std::getenv("TMPDIR");
        saved_ = old != nullptr ? old : "";
        hadOld_ = old != nullptr;
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("pipeline-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run can leave a folder of the same name, and its contents would make
        // tempIsEmpty fail for no fault of the job.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The folder has to exist by now: the standard temp_directory_path reports an error when
        // the path it finds is not a directory.
        setenv("TMPDIR", folder_.c_str(), 1);
    }
    void TearDown() override
    {
        // TMPDIR is put back before the folder is removed, so it never names a deleted directory.
        // A variable that was unset is unset again rather than left set to nothing.
        if (hadOld_)
            setenv("TMPDIR", saved_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::filesystem::remove_all(folder_);
    }
    bool tempIsEmpty() const { return std::filesystem::is_empty(folder_); }

    std::filesystem::path folder_;

private:
    std::string saved_;
    // Tells an unset TMPDIR from one set to an empty value; saved_ alone cannot.
    bool hadOld_ = false;
};

} // namespace

TEST(FourAxisPipeline, ConfigurationChecks)
{
    const GenerateConfig good = roughingJob();
    struct Case
    {
        const char* name;
        GenerateConfig config;
        std::string message;
    } cases[] = {
        {"four vertices", good, messages::kIncompleteTriangles},
        {"no vertices", good, messages::kIncompleteTriangles},
        {"no stage", good, messages::kNoStage},
        {"zero spacing", good, messages::kSpacingNotPositive},
        {"tool numbers 1, 1, 3", good, messages::kToolNumbersNotDistinct},
        {"finishing-only with tools 1, 1, 3", good, messages::kToolNumbersNotDistinct},
        {"a finishing feed of 0, roughing only", good, messages::kToolNumbersAndFeeds},
        {"a roughing cutter of kind 2", good, messages::kRoughMiddleShape},
        {"a finishing cutter of kind 4", good, messages::kUnsupportedShape},
        {"a non-finite vertex", good, messages::kNonFiniteModel},
        {"a tip wider than the shank", good,
         "Tool tip diameter cannot be greater than shank diameter."},
        {"a negative roughing plunge feed", good, messages::kToolNumbersAndFeeds},
        {"a NaN roughing plunge feed", good, messages::kToolNumbersAndFeeds},
    };
    // The edits go by position in the table, so a new case belongs at its end, or the indexes must
    // move with it. Four corners make one triangle and leave one over.
    cases[0].config.vertices.resize(4);
    // Zero corners divide evenly by three, so a remainder test alone would let the empty model
    // through.
    cases[1].config.vertices.clear();
    cases[2].config.runRough = false;
    cases[3].config.sampleSpacing = 0.0f;
    cases[4].config.toolNumbers = {1, 1, 3};
    // The finishing tool's own number, 3, is unique here; the clash lies between two tools this
    // job does not run, and it is still refused.
    cases[5].config.toolNumbers = {1, 1, 3};
    cases[5].config.runRough = false;
    cases[5].config.runFinish = true;
    // Settings of a stage that is switched off are checked too.
    cases[6].config.feedRates[2] = 0.0f;
    cases[7].config.roughToolShape = 2;
    cases[8].config.finishToolShape = 4;
    // Index 4 is the second corner of the second triangle, so looking at the first triangle alone
    // would not find it.
    cases[9].config.vertices[4].y = std::numeric_limits<float>::infinity();
    cases[10].config.finishTipDiameter = 4.0f;
    cases[11].config.roughPlungeFeedRate = -1.0f;
    // Every ordered comparison with NaN is false, so a test for "less than zero" catches the case
    // above but not this one.
    cases[12].config.roughPlungeFeedRate = std::nanf("");
    for (const Case& c : cases)
        EXPECT_EQ(failureOf(c.config), c.message) << c.name;
}

TEST(FourAxisPipeline, WorkDirectoriesOfOneTickDiffer)
{
    EXPECT_EQ(WorkDirectoryName(42, 7), "brenwick-v4d-42-7");
    // With the first number equal, the second alone has to keep two directories apart.
    EXPECT_NE(WorkDirectoryName(42, 7), WorkDirectoryName(42, 8));
}

TEST(FourAxisPipeline, TransformOfAFrameMadeInCode)
{
    PlanningFrame frame = shapes::rotaryAxisFrame();
    frame.translation = glm::vec3(1, 2, 3);
    const glm::mat4 m = SimulationTransformOf(frame);
    const glm::vec3 program(4, 5, 6);
    const glm::vec3 world(m * glm::vec4(program, 1.0f));
    // Program (4, 5, 6) reorders to (5, 6, 4), and less the translation (1, 2, 3) that is (4, 4,
    // 1). The transpose then undoes the rotation, being the inverse of a rotation matrix.
    const glm::vec3 expected = glm::transpose(frame.rotation) *
                               (glm::vec3(program.y, program.z, program.x) - frame.translation);
    EXPECT_NEAR(glm::length(world - expected), 0.0f, 1e-6f);
    // the planning frame of the model itself: X stays the rotary axis
    EXPECT_EQ(SimulationTransformLine(SimulationTransformOf(PlanningFrame{})),
              ";@KSW|TRIDEXEL_TRANSFORM|m00=0|m01=0|m02=1|m03=0|m10=1|m11=0|m12=0|m13=0"
              "|m20=0|m21=1|m22=0|m23=0|m30=-0|m31=-0|m32=-0|m33=1");
    // Nine significant digits bring any float back exactly. The 40 characters are 29 up to the
    // equals sign and 11 of the number.
    EXPECT_EQ(SimulationTransformLine(glm::mat4(0.1f)).substr(0, 40),
              ";@KSW|TRIDEXEL_TRANSFORM|m00=0.100000001");
}

TEST(FourAxisPipeline, DisplayLinesAndMoveCount)
{
    GenerateResult result;
    AppendDisplayLines("T1 M6\nG0 X0 Y0 Z10 A0\nG1 X1 Y0 Z10 A90\nG0 X2\n"
                       "T5 M6\nG0 X2 Y0 Z10 A0\nG1 X3\n",
                       SimulationTransformOf(PlanningFrame{}), {1, 2, 3}, result);
    // Three moves under T1 and two under T5 all count, though 5 is not among the tool numbers
    // given. The first move under T1 has no start point, so three moves draw two lines.
    EXPECT_EQ(result.moveCount, 5u);
    ASSERT_EQ(result.toolpathLines.size(), 2u); // none across the change to an unknown tool
    const ToolpathLine& cut = result.toolpathLines[0];
    EXPECT_FALSE(cut.rapid);
    EXPECT_EQ(cut.toolNumber, 1);
    EXPECT_EQ(cut.color, glm::vec3(1.0f, 0.72f, 0.15f));
    // Program (x, y, z) lands at world (y, z, x) here, so X0 Z10 at A0 is (0, 10, 0). At A90 the
    // height 10 turns onto program Y, which puts X1 at (10, 0, 1).
    EXPECT_NEAR(glm::length(cut.start - glm::vec3(0, 10, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(cut.end - glm::vec3(10, 0, 1)), 0.0f, 1e-5f); // turned back by 90°
    EXPECT_TRUE(result.toolpathLines[1].rapid);
    EXPECT_EQ(result.toolpathLines[1].color, glm::vec3(0.55f, 0.55f, 0.55f));
}

TEST(FourAxisPipeline, DisplayLinesReadWordsOutsideComments)
{
    GenerateResult result;
    // The identity transform and A0 leave program coordinates unchanged, so the ends can be
    // compared exactly.
    AppendDisplayLines("T1 M6\nG0 X0 Y0 Z10 A0\nG1 X5 (to the edge) Y1 ; Z9\nG1 X Y2 x7\n",
                       glm::mat4(1.0f), {1, 2, 3}, result);
    ASSERT_EQ(result.toolpathLines.size(), 2u);
    // The comment hides only itself; a bare or lower case letter moves nothing.
    EXPECT_EQ(result.toolpathLines[0].end, glm::vec3(5, 1, 10));
    EXPECT_EQ(result.toolpathLines[1].end, glm::vec3(5, 2, 10));
}

TEST_F(FourAxisPipelineJob, RoughingOnly)
{
    GenerateConfig config = roughingJob();
    config.spindleSpeeds = {12000, 0, 0};
    config.coolant = {true, false, false};
    std::vector<std::pair<std::string, int>> progress;
    config.progress = recordProgress(progress);
    const GenerateResult result = GenerateGCode(config);

    EXPECT_EQ(result.triangleCount, config.vertices.size() / 3);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The stage program opens without a tool change; T1 M6 appears ahead of these lines in
    // the joined program.
    EXPECT_EQ(result.roughGCode.rfind("S12000 M3\nM8\n", 0), 0u);
    EXPECT_TRUE(result.middleGCode.empty());
    EXPECT_TRUE(result.finishGCode.empty());
    EXPECT_EQ(result.gcode.rfind(";@KSW|TRIDEXEL_TRANSFORM|m00=", 0), 0u);
    EXPECT_NE(result.gcode.find(";@KSW|TOOLPATH|number=1|tool_number=1|name=ROUGHING\n"),
              std::string::npos);
    EXPECT_NE(result.gcode.find("T1 M6\nS12000 M3\nM8\n"), std::string::npos);
    const std::string ending = "M5\nM9\n; ===== END ROUGHING =====\nM30\n";
    // A shorter program would wrap the unsigned subtraction below and make substr throw.
    ASSERT_GE(result.gcode.size(), ending.size());
    EXPECT_EQ(result.gcode.substr(result.gcode.size() - ending.size()), ending);
    EXPECT_GT(result.moveCount, 10u);
    // One tool throughout, so every move but the first draws a line. Adding one on the left avoids
    // an unsigned wrap at zero moves.
    EXPECT_EQ(result.toolpathLines.size() + 1, result.moveCount);
    // model radius 5 + 1 of stock: the safe height clears both by a margin
    EXPECT_GT(result.safety.safeHeight, 5.0 + 1.0);
    // Tests only that a callable is set; the check itself is not called here.
    EXPECT_TRUE(result.safety.transitionCheck);

    // Skipped stages keep their numbers: steps 3 and 4 are missing, and the count stays at six.
    const std::vector<std::pair<std::string, int>> expected{
        {"Preparing four-axis mesh", 1},
        {"Generating roughing toolpath and shared frame", 2},
        {"Combining safe four-axis tool handoffs", 5},
        {"Four-axis toolpath ready", 6}};
    EXPECT_EQ(progress, expected);
    EXPECT_TRUE(tempIsEmpty());
}

TEST_F(FourAxisPipelineJob, FailuresLeaveNothingBehind)
{
    GenerateConfig small = roughingJob();
    // Short by only 0.00002, so a comparison with a looser tolerance would accept this stock.
    small.stockRadius = 4.99998f; // the bar's radius is 5
    EXPECT_EQ(failureOf(small), messages::kStockTooSmall);
    // Whatever the job wrote must be gone by the time its exception reaches the caller.
    EXPECT_TRUE(tempIsEmpty());
}

TEST_F(FourAxisPipelineJob, AllStagesReportSixStepsAndJoinThreePrograms)
{
    // A short, shallow C-profile: its opening round the axis holds rest
    // material that the rest tool reaches without engaging more stock than
    // its diameter (a deeper opening fails the job at the rest stage).
    GenerateConfig config;
    config.vertices = shapes::cornerSoup(shapes::cProfile(6.0f, 16.0f, 3.0f, 3.0f));
    config.roughToolDiameter = 3.0f;
    config.middleToolDiameter = 2.0f;
    config.finishToolShape = 1;
    config.finishTipDiameter = 2.0f;
    // Tip and shank may be equal; only a wider tip is refused.
    config.finishShankDiameter = 2.0f;
    config.defaultToolLength = 30.0f;
    config.sampleSpacing = 1.0f;
    config.layerHeight = 1.0f;
    config.roughStepover = 1.0f;
    // Three different feeds, so that a feed word shows which tool's section it stands in.
    config.feedRates = {1200.0f, 700.0f, 500.0f};
    std::vector<std::pair<std::string, int>> progress;
    config.progress = recordProgress(progress);
    const GenerateResult result = GenerateGCode(config);

    const std::vector<std::pair<std::string, int>> expected{
        {"Preparing four-axis mesh", 1},
        {"Generating roughing toolpath and shared frame", 2},
        {"Generating middle-tool rest material", 3},
        {"Generating finishing and checked local links", 4},
        {"Combining safe four-axis tool handoffs", 5},
        {"Four-axis toolpath ready", 6}};
    EXPECT_EQ(progress, expected);
    EXPECT_FALSE(result.roughGCode.empty());
    EXPECT_FALSE(result.middleGCode.empty());
    EXPECT_FALSE(result.finishGCode.empty());
    const std::size_t rough = result.gcode.find("name=ROUGHING\n");
    const std::size_t middle = result.gcode.find("name=REST_MILLING\n");
    const std::size_t finish = result.gcode.find("name=FINISHING\n");
    // npos is the largest size_t, so without these checks a missing finishing section would still
    // pass as coming after the middle one.
    ASSERT_NE(rough, std::string::npos);
    ASSERT_NE(middle, std::string::npos);
    ASSERT_NE(finish, std::string::npos);
    EXPECT_LT(rough, middle);
    EXPECT_LT(middle, finish);
    // the rest section carries the middle tool's feed
    EXPECT_NE(result.gcode.find(" F700", middle), std::string::npos);
    // The first F700 after the rest header must come before the finishing header, or it would
    // belong to another section.
    EXPECT_LT(result.gcode.find(" F700", middle), finish);
    EXPECT_TRUE(tempIsEmpty());
}
