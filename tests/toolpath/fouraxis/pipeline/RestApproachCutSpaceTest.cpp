// Rest milling meets uncut stock only where it cuts: every way in onto a
// rest pass (off the safety cylinder, or down from a short lift) runs
// through space the roughing has cleared. And a job that finishes after an
// earlier job milled the rest: its standing stock holds what the machine
// has cut by then, the roughing and that rest milling, so the finish is
// judged against the stock it will meet.
#include "tests/support/ProgramMoveLines.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "tests/support/fouraxis/StandingStock.h"
#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"
#include "toolpath/fouraxis/pipeline/GCodeJobStore.h"
#include "toolpath/fouraxis/pipeline/GenerateConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace restShapes = brenwick::test::fouraxis;

// The short, shallow C-profile whose opening round the axis holds rest
// material the rest tool can reach.
Path4d::GCodeJobConfig cProfileJob(int mode)
{
    Path4d::GCodeJobConfig config;
    config.vertices = restShapes::cornerSoup(restShapes::cProfile(6.0f, 16.0f, 3.0f, 3.0f));
    config.mode = mode;
    config.roughToolDiameter = 3.0f;
    config.middleToolDiameter = 2.0f;
    config.finishToolShape = 1;
    config.finishTipDiameter = 2.0f;
    config.finishShankDiameter = 2.0f;
    config.defaultToolLength = 30.0f;
    config.sampleSpacing = 1.0f;
    config.layerHeight = 1.0f;
    config.roughStepover = 1.0f;
    config.feedRates = {1200.0f, 700.0f, 500.0f};
    return config;
}

// A plain bar, coarse enough to plan in a moment: another model.
Path4d::GCodeJobConfig barJob()
{
    brenwick::test::ShaftShape bar;
    bar.sections = {{10.0f, 5.0f}};
    bar.facets = 48;
    Path4d::GCodeJobConfig config;
    config.vertices = restShapes::cornerSoup(restShapes::shaftTriangles(bar));
    config.mode = 0;
    config.layerHeight = 1.0f;
    config.roughStepover = 1.0f;
    return config;
}

class RestApproachCutSpace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FourAxisPipeline::ResetGCodeJobStore();
        // Each job's body runs on the calling thread.
        FourAxisPipeline::SetJobThreadStarter([](std::function<void()> body) { body(); });
    }
    void TearDown() override { FourAxisPipeline::ResetGCodeJobStore(); }

    static Path4d::GCodeJobStatus run(const Path4d::GCodeJobConfig& job)
    {
        EXPECT_TRUE(FourAxisPipeline::StartGCodeJob(job));
        EXPECT_TRUE(testwait::pollUntil("the four-axis job to end", [] {
            return !FourAxisPipeline::GetGCodeJobStatus().running;
        }));
        return FourAxisPipeline::GetGCodeJobStatus();
    }
    restShapes::ReportCapture quiet_;
};

// The lines of a stage program that take the tool onto a pass: the feed
// move after a rapid, and the descent after a short transfer (the comment
// line, the transfer, then the descent). Lines from 1.
std::set<std::size_t> approachLines(const std::string& program)
{
    std::vector<std::string> lines;
    std::istringstream in(program);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::vector<gcode::LineMotionReader::Motion> motions =
        brenwick::test::programLineMotions(program);
    std::set<std::size_t> approaches;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        if (motions[k] == gcode::LineMotionReader::Motion::Feed &&
            motions[k - 1] == gcode::LineMotionReader::Motion::Rapid)
            approaches.insert(k + 1);
        if (lines[k].find("short transfer") != std::string::npos && k + 2 < lines.size())
            approaches.insert(k + 3);
    }
    return approaches;
}

TEST_F(RestApproachCutSpace, EveryWayOntoARestPassRunsThroughClearedSpace)
{
    // Two C-profiles whose rest the job mills: the shallow one and one of
    // thinner walls.
    const float walls[] = {3.0f, 2.0f};
    for (const float wall : walls) {
        Path4d::GCodeJobConfig job = cProfileJob(1);
        job.vertices = restShapes::cornerSoup(restShapes::cProfile(6.0f, 16.0f, wall, 3.0f));
        FourAxisPipeline::GenerateConfig config = FourAxisPipeline::ToGenerateConfig(job);
        config.runRough = true;
        const FourAxisPipeline::GenerateResult result = FourAxisPipeline::GenerateGCode(config);
        ASSERT_FALSE(result.middleGCode.empty()) << wall;

        // The stock bar about the part in program coordinates: the model's
        // radius and one millimetre more, as the job takes it.
        const glm::mat4 toProgram = glm::inverse(result.simulationTransform);
        double axialMin = HUGE_VAL, axialMax = -HUGE_VAL, radius = 0.0;
        for (const glm::vec3& v : config.vertices) {
            const glm::vec4 p = toProgram * glm::vec4(v, 1.0f);
            axialMin = std::min(axialMin, double(p.x));
            axialMax = std::max(axialMax, double(p.x));
            radius = std::max(radius, std::hypot(double(p.y), double(p.z)));
        }
        restShapes::StandingStock stock(restShapes::StockCylinder{radius + 1.0, axialMin, axialMax},
                                        0.25);
        stock.setTolerance(0.0);
        stock.play(result.roughGCode, restShapes::flatEnd(config.roughToolDiameter));
        // The finishing allowance the roughing leaves on the part, and a
        // voxel of roughness: the most a way in may touch at the entry.
        stock.setEngagementLimit(double(config.finishAllowance) + 0.25);
        stock.play(result.middleGCode, restShapes::flatEnd(config.middleToolDiameter));

        const std::set<std::size_t> approaches = approachLines(result.middleGCode);
        EXPECT_GE(approaches.size(), 2u) << wall << ": the first approach and a short descent";
        for (const restShapes::DeepFeed& feed : stock.deepFeeds())
            EXPECT_EQ(approaches.count(feed.line), 0u)
                << wall << ": line " << feed.line << " \"" << feed.text << "\" engages "
                << feed.depth << " mm of uncut stock at tip radius " << feed.tipRadius;
    }
}

// The finish alone meets the opening's rest material deeper than its
// 2 mm cutter can cut; once a job on the same model has milled the rest,
// the machine has cut it before the finish runs.
TEST_F(RestApproachCutSpace, AFinishingJobCountsTheRestAnEarlierJobMilled)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, bool>> before; // mode, on another model
        bool finishes;
    };
    const Case cases[] = {
        {"no earlier job", {}, false},
        {"an earlier roughing only", {{0, false}}, false},
        {"an earlier job of all three stages", {{3, false}}, true},
        {"an earlier rest milling alone", {{1, false}}, true},
        {"the rest milled, then a job on another model", {{3, false}, {0, true}}, false},
    };
    for (const Case& c : cases) {
        FourAxisPipeline::ResetGCodeJobStore();
        FourAxisPipeline::SetJobThreadStarter([](std::function<void()> body) { body(); });
        for (const auto& [mode, other] : c.before)
            ASSERT_TRUE(run(other ? barJob() : cProfileJob(mode)).succeeded) << c.name;
        const Path4d::GCodeJobStatus finish = run(cProfileJob(2));
        EXPECT_EQ(finish.succeeded, c.finishes) << c.name << ": " << finish.status;
        if (!c.finishes) {
            EXPECT_EQ(finish.status.rfind("Failed: Finishing: the tool would engage", 0), 0u)
                << c.name << ": " << finish.status;
        }
    }
}

// A rest program planned in another frame was cut on another set-up: it is
// not counted.
TEST_F(RestApproachCutSpace, ARestMilledInAnotherFrameIsNotCounted)
{
    ASSERT_TRUE(run(cProfileJob(3)).succeeded);
    Path4d::GCodeJobConfig job = cProfileJob(2);
    FourAxisPipeline::GenerateConfig finish = FourAxisPipeline::ToGenerateConfig(job);
    {
        FourAxisPipeline::GCodeJobStore& store = FourAxisPipeline::JobStore();
        const std::lock_guard<std::mutex> lock(store.mutex);
        finish.earlierRest.text = store.stagePrograms[1].text;
        finish.earlierRest.tool = store.stagePrograms[1].tool;
        finish.earlierRest.frameTransform = store.stagePrograms[1].fingerprint.frame;
    }
    ASSERT_FALSE(finish.earlierRest.text.empty());
    EXPECT_NO_THROW(FourAxisPipeline::GenerateGCode(finish));
    finish.earlierRest.frameTransform[3][0] += 1.0f;
    EXPECT_THROW(FourAxisPipeline::GenerateGCode(finish), std::runtime_error);
}

} // namespace
