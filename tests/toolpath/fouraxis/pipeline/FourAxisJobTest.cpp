// The four-axis job interface: the configuration it hands the pipeline, the
// synchronous call, the background job (its status, one job at a time, a
// thread that cannot start, a poller reading the status meanwhile), the
// stored stage programs across jobs and models, their recombination under
// the built-in or a caller's header, and the export that keeps an old file
// when the write fails. Real jobs run on a small coarse bar; the store's own
// rules run on outcomes made in code.
#include "tests/support/SyncRecorder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/MachineAxes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/contours/PipelineMessages.h"
#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"
#include "toolpath/fouraxis/pipeline/GCodeJobStore.h"
#include "toolpath/fouraxis/pipeline/RecombinedHeader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

namespace jobShapes = brenwick::test::fouraxis;

// A radius-5 bar along X, 10 mm long: planned in a moment.
jobShapes::Triangles jobBar()
{
    brenwick::test::ShaftShape bar;
    bar.sections = {{10.0f, 5.0f}};
    bar.facets = 48;
    return jobShapes::shaftTriangles(bar);
}

// Modes 0, 1 and 2 run roughing, middle or finishing alone, and 3 runs all of them. Other values
// are passed in on purpose by tests that need a job which fails at once, without planning
// anything.
Path4d::GCodeJobConfig barJob(int mode)
{
    Path4d::GCodeJobConfig config;
    config.vertices = jobShapes::cornerSoup(jobBar());
    config.mode = mode;
    config.layerHeight = 1.0f;
    config.roughStepover = 1.0f;
    config.sampleSpacing = 2.0f;
    config.finishToolShape = 1;
    config.finishTipDiameter = 2.0f;
    config.toolStickouts = {30.0f, 30.0f, 30.0f};
    return config;
}

// Only std::invalid_argument is turned into text; another exception type escapes and fails the
// test. An empty string means the call succeeded.
std::string syncFailure(const Path4d::GCodeJobConfig& config)
{
    try {
        FourAxisPipeline::GenerateGCode(config);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

std::vector<std::string> jobLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The prefix is compared at position 0 only. A closing bar in the prefix matters:
// ";@KSW|TOOLPATH|" does not match the ";@KSW|TOOLPATH_START|" lines of the same section, which
// would otherwise double the count.
std::vector<std::string> linesBeginning(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : jobLines(text))
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

// Opened in binary so that line ends are compared as they are on disk. A file that cannot be
// opened reads as empty.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A stage program as the combination takes it: one full opening rapid.
std::string stageText(const char* opening)
{
    // The opening must name X, Y, Z and A, since the combination refuses a program whose first
    // motion is not a full rapid. The feed move after it leaves the stage at X6, at the height of
    // the opening unless that is changed elsewhere.
    return std::string("M9\n") + opening + "\nG1 X6.00000 F500\n";
}

ToolGeometry flatOf(double diameter)
{
    return ToolGeometry{0, 1, diameter, diameter, 30.0, 30.0, 0.0};
}

// A good job's outcome made in code: `stage` (0 to 2) asked for, with
// `program`, on the bar in the planning frame of the shapes' rotary axis.
FourAxisPipeline::JobOutcome outcomeOf(std::size_t stage, std::string program,
                                       const FourAxisPipeline::JobFingerprint& fingerprint,
                                       const ToolGeometry& tool)
{
    FourAxisPipeline::JobOutcome outcome;
    outcome.status = "Generated toolpath.";
    outcome.succeeded = true;
    outcome.stagesAsked[stage] = true;
    outcome.programs[stage] = std::move(program);
    outcome.fingerprint = fingerprint;
    // Built on the first call and shared by later outcomes, so the collision mesh is made once for
    // the whole test run. It is const, so no test can change it for another.
    static const auto bar =
        std::make_shared<const ToolCollision::Mesh>(jobBar(), jobShapes::rotaryAxisFrame());
    outcome.safety.mesh = bar;
    // Recombined handoffs do not use this height: they stand at one worked out from the stage's
    // own tool, as HandoffSafeHeight shows with 6.5 and 12.
    outcome.safety.safeHeight = 10.0;
    outcome.safety.tools = {flatOf(1.0), flatOf(1.0), flatOf(1.0)};
    // Set after the fill above, so that the asked stage gets `tool` while the other two keep a 1
    // mm cutter. A test can thus store a job whose record names a different tool for a stage it
    // did not run.
    outcome.safety.tools[stage] = tool;
    outcome.safety.toolNumbers = {7, 8, 9}; // the job's own numbers
    outcome.simulationTransform = fingerprint.frame;
    outcome.toolpathLines = {Path4d::ToolpathLine{}};
    return outcome;
}

// The two models differ in one number only and share the frame, so a test that swaps them shows
// that this number alone is enough to drop stored stages.
const FourAxisPipeline::JobFingerprint kModelA{3, 11, glm::mat4(1.0f)};
const FourAxisPipeline::JobFingerprint kModelB{3, 12, glm::mat4(1.0f)};

// Every test starts from the store of a fresh program and leaves no job
// running behind it.
class FourAxisJob : public ::testing::Test
{
protected:
    void SetUp() override { FourAxisPipeline::ResetGCodeJobStore(); }
    // The wait comes first: a job still running on its thread would otherwise report into the
    // store after it was reset, and so into the next test.
    void TearDown() override
    {
        EXPECT_TRUE(waitForTheJob());
        FourAxisPipeline::ResetGCodeJobStore();
    }

    // Polls the running flag and gives up with a failure instead of hanging. A held job counts as
    // running, so a test that calls holdJobs() must also call runHeld() before it returns.
    static testing::AssertionResult waitForTheJob()
    {
        return testwait::pollUntil("the four-axis job to end",
                                   [] { return !FourAxisPipeline::GetGCodeJobStatus().running; });
    }

    // Starts the next job's body only when runHeld() says so, on the
    // calling thread.
    void holdJobs()
    {
        // The starter keeps a pointer to this fixture and only stores the body, so StartGCodeJob
        // returns with the job queued and no thread exists.
        FourAxisPipeline::SetJobThreadStarter(
            [this](std::function<void()> body) { held_ = std::move(body); });
    }
    void runHeld()
    {
        // A failed assertion here leaves runHeld() only, not the test that called it.
        ASSERT_TRUE(held_);
        std::function<void()> body = std::move(held_);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly; the
        // check above and the tests rely on null meaning that no job is held. Doing it before the
        // call also leaves held_ free for the next job.
        held_ = nullptr;
        body();
    }

    std::function<void()> held_;
    jobShapes::ReportCapture quiet_; // the stages' report lines
};

} // namespace

TEST_F(FourAxisJob, ConfigurationForThePipeline)
{
    struct Case
    {
        int mode;
        bool rough, middle, finish;
    } const modes[] = {{0, true, false, false},
                       {1, false, true, false},
                       {2, false, false, true},
                       {3, true, true, true}};
    for (const Case& c : modes) {
        Path4d::GCodeJobConfig config = barJob(c.mode);
        // Read before the conversion, which takes the vertices out of the configuration and leaves
        // it empty.
        const std::size_t vertices = config.vertices.size();
        const FourAxisPipeline::GenerateConfig out = FourAxisPipeline::ToGenerateConfig(config);
        EXPECT_EQ(out.runRough, c.rough) << c.mode;
        EXPECT_EQ(out.runMiddle, c.middle) << c.mode;
        EXPECT_EQ(out.runFinish, c.finish) << c.mode;
        EXPECT_EQ(out.vertices.size(), vertices);
        EXPECT_TRUE(config.vertices.empty()) << "the vertices are moved, not copied";
        EXPECT_FALSE(out.progress);
    }

    Path4d::GCodeJobConfig config;
    config.middleToolDiameter = 6.0f;
    config.toolNumbers = {4, 5, 6};
    config.feedRates = {100.0f, 200.0f, 300.0f};
    // The zeros here and in the stickouts must arrive as zeros: unlike the layer height below,
    // they are not replaced by a default.
    config.spindleSpeeds = {1000, 0, 3000};
    config.coolant = {true, false, true};
    config.toolStickouts = {10.0f, 0.0f, 30.0f};
    config.fullValidation = true;
    config.stockRadius = 12.5f;
    config.finishIncludedAngle = 40.0f;
    // A layer height that is not a positive number becomes 3. NaN is included because it fails
    // both `> 0` and `<= 0`, so the direction of the comparison decides whether it is caught.
    for (const float height : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        config.layerHeight = height;
        EXPECT_EQ(FourAxisPipeline::ToGenerateConfig(config).layerHeight, 3.0f) << height;
    }
    // A usable height passes through unchanged, so exact equality is right for this float and for
    // the ones below.
    config.layerHeight = 0.7f;
    const FourAxisPipeline::GenerateConfig out = FourAxisPipeline::ToGenerateConfig(config);
    EXPECT_EQ(out.layerHeight, 0.7f);
    EXPECT_EQ(out.toolNumbers, config.toolNumbers);
    EXPECT_EQ(out.feedRates, config.feedRates);
    EXPECT_EQ(out.spindleSpeeds, config.spindleSpeeds);
    EXPECT_EQ(out.coolant, config.coolant);
    EXPECT_EQ(out.toolStickouts, config.toolStickouts);
    EXPECT_TRUE(out.fullValidation);
    EXPECT_EQ(out.stockRadius, 12.5f);
    EXPECT_EQ(out.finishIncludedAngle, 40.0f);
    EXPECT_EQ(out.middleToolDiameter, 6.0f);
}

TEST_F(FourAxisJob, UnsupportedModesFailTheCallAndTheJob)
{
    // The values just outside the supported range of 0 to 3.
    for (const int mode : {4, -1}) {
        const Path4d::GCodeJobConfig config = barJob(mode);
        EXPECT_EQ(syncFailure(config), "Unsupported toolpath mode.") << mode;
        // The start itself succeeds: the mode is refused inside the job, so the caller learns of
        // it from the status and not from the return value.
        ASSERT_TRUE(FourAxisPipeline::StartGCodeJob(config)) << mode;
        ASSERT_TRUE(waitForTheJob());
        const Path4d::GCodeJobStatus s = FourAxisPipeline::GetGCodeJobStatus();
        EXPECT_EQ(s.status, "Failed: Unsupported toolpath mode.") << mode;
        EXPECT_TRUE(s.finished);
        EXPECT_FALSE(s.succeeded);
        // The count comes from the model handed in, three corners to a triangle, and stays
        // readable after a failure, while the move count stays 0.
        EXPECT_EQ(s.triangleCount, config.vertices.size() / 3);
        EXPECT_EQ(s.moveCount, 0u);
        EXPECT_FALSE(s.hasGCode);
    }
}

TEST_F(FourAxisJob, SynchronousCallAndTheSameJobInTheBackground)
{
    const Path4d::GCodeJobConfig config = barJob(0);
    const Path4d::GCodeJobResult sync = FourAxisPipeline::GenerateGCode(config);
    EXPECT_EQ(sync.gcode.rfind(";@KSW|TRIDEXEL_TRANSFORM|m00=", 0), 0u);
    EXPECT_FALSE(sync.toolpathLines.empty());
    EXPECT_EQ(config.vertices.size(), jobShapes::cornerSoup(jobBar()).size())
        << "the caller's model is kept";
    // A matrix with a value no job produces here, to show that a refused call leaves its output
    // argument alone.
    glm::mat4 transform(2.0f);
    EXPECT_FALSE(FourAxisPipeline::GetGeneratedSimulationTransform(transform))
        << "the call stores nothing";
    EXPECT_EQ(transform, glm::mat4(2.0f));

    // Holding the body makes the queued state certain to be seen; on a real thread the job could
    // be past it before the first status call.
    holdJobs();
    ASSERT_TRUE(FourAxisPipeline::StartGCodeJob(config));
    Path4d::GCodeJobStatus s = FourAxisPipeline::GetGCodeJobStatus();
    EXPECT_TRUE(s.running);
    EXPECT_EQ(s.status, "Queued");
    EXPECT_EQ(s.triangleCount, config.vertices.size() / 3);
    // Runs on this thread, so the job has ended when the call returns and no waiting is needed.
    runHeld();

    s = FourAxisPipeline::GetGCodeJobStatus();
    EXPECT_FALSE(s.running);
    EXPECT_TRUE(s.finished);
    EXPECT_TRUE(s.succeeded);
    EXPECT_EQ(s.status, "Generated toolpath.");
    EXPECT_EQ(s.message, "Four-axis toolpath ready");
    EXPECT_EQ(s.step, 6);
    EXPECT_EQ(s.stepCount, 6);
    EXPECT_GT(s.totalSeconds, 0.0);
    EXPECT_GT(s.moveCount, 10u);
    EXPECT_TRUE(s.hasToolpath && s.hasGCode && s.hasRough);
    EXPECT_FALSE(s.hasMiddle || s.hasFinish);

    // The transform stays in the store after being read, but the toolpath lines are handed over
    // once: the first call takes them and clears hasToolpath, and the second returns false and
    // leaves the caller's vector as it was.
    ASSERT_TRUE(FourAxisPipeline::GetGeneratedSimulationTransform(transform));
    EXPECT_EQ(transform, sync.simulationTransform);
    std::vector<Path4d::ToolpathLine> lines;
    ASSERT_TRUE(FourAxisPipeline::ConsumeGeneratedToolpath(lines));
    EXPECT_EQ(lines.size(), sync.toolpathLines.size());
    EXPECT_FALSE(FourAxisPipeline::GetGCodeJobStatus().hasToolpath);
    std::vector<Path4d::ToolpathLine> untouched(3);
    EXPECT_FALSE(FourAxisPipeline::ConsumeGeneratedToolpath(untouched));
    EXPECT_EQ(untouched.size(), 3u);
}

TEST_F(FourAxisJob, ASecondStartWhileOneRunsIsRefused)
{
    holdJobs();
    // The first job has an unsupported mode and the refused one a valid mode, so the final status
    // tells which body ran: "Failed: Unsupported toolpath mode." can only come from the first.
    ASSERT_TRUE(FourAxisPipeline::StartGCodeJob(barJob(-1)));
    const Path4d::GCodeJobStatus before = FourAxisPipeline::GetGCodeJobStatus();
    EXPECT_FALSE(FourAxisPipeline::StartGCodeJob(barJob(0)));
    EXPECT_FALSE(held_ == nullptr) << "the first job is still the held one";
    const Path4d::GCodeJobStatus after = FourAxisPipeline::GetGCodeJobStatus();
    EXPECT_TRUE(after.running);
    // The refused start must not touch the status, which still describes the running job.
    EXPECT_EQ(after.status, before.status);
    EXPECT_EQ(after.triangleCount, before.triangleCount);
    EXPECT_EQ(after.finished, before.finished);

    runHeld();
    EXPECT_EQ(FourAxisPipeline::GetGCodeJobStatus().status, "Failed: Unsupported toolpath mode.");
    ASSERT_TRUE(FourAxisPipeline::StartGCodeJob(barJob(-1)))
        << "a new job once the first has ended";
    runHeld();
}

TEST_F(FourAxisJob, AThreadThatCannotStartEndsTheJob)
{
    // Stands for a system that has no thread left. The job is already marked as running when the
    // starter is called, so the error path has to end it as well as pass the error on.
    FourAxisPipeline::SetJobThreadStarter([](std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "no thread");
    });
    std::string what;
    try {
        FourAxisPipeline::StartGCodeJob(barJob(0));
    } catch (const std::system_error& e) {
        what = e.what();
    }
    ASSERT_FALSE(what.empty()) << "the error reaches the caller";
    const Path4d::GCodeJobStatus s = FourAxisPipeline::GetGCodeJobStatus();
    EXPECT_FALSE(s.running);
    EXPECT_TRUE(s.finished);
    EXPECT_FALSE(s.succeeded);
    EXPECT_EQ(s.status, "Failed: " + what);

    // If the running flag had stayed set, this start would be refused like a second job.
    holdJobs();
    EXPECT_TRUE(FourAxisPipeline::StartGCodeJob(barJob(-1))) << "the next job may start";
    runHeld();
}

TEST_F(FourAxisJob, StatusPolledWhileAJobRunsOnItsThread)
{
    // The status texts a roughing job may show, in order. A text read while it was half written
    // would match none of them.
    const std::set<std::string> texts{"Queued",
                                      "Preparing four-axis mesh",
                                      "Generating roughing toolpath and shared frame",
                                      "Combining safe four-axis tool handoffs",
                                      "Four-axis toolpath ready",
                                      "Generated toolpath."};
    ASSERT_TRUE(FourAxisPipeline::StartGCodeJob(barJob(0)));
    // Written by the poller alone and read here only after join(), so it needs no lock.
    std::vector<Path4d::GCodeJobStatus> seen;
    std::atomic<bool> polled{false};
    std::thread poller([&] {
        for (;;) {
            seen.push_back(FourAxisPipeline::GetGCodeJobStatus());
            // Tested after the snapshot is stored, so `seen` has at least one entry and its last
            // one is the finished state.
            if (!seen.back().running)
                break;
            std::this_thread::yield();
        }
        polled = true;
    });
    const bool ended =
        testwait::pollUntil("the poller to see the job end", [&] { return polled.load(); });
    // Joined before the assertion below, because an early return with a joinable std::thread would
    // call std::terminate and end the whole test program.
    poller.join();
    ASSERT_TRUE(ended);
    int step = 0;
    for (const Path4d::GCodeJobStatus& s : seen) {
        EXPECT_EQ(texts.count(s.status), 1u) << s.status;
        // `step` holds the step of the snapshot before, starting from 0, so equal steps pass and a
        // step back fails.
        EXPECT_GE(s.step, step) << "steps only go forward";
        step = s.step;
    }
    EXPECT_EQ(seen.back().status, "Generated toolpath.");
    EXPECT_TRUE(seen.back().succeeded);
}

TEST_F(FourAxisJob, StagesOfSeparateJobsRecombine)
{
    Path4d::GCodeJobConfig rough = barJob(0);
    rough.toolNumbers = {4, 5, 6}; // recombined sections are numbered 1, 2, 3 all the same
    ASSERT_TRUE(FourAxisPipeline::StartGCodeJob(rough));
    ASSERT_TRUE(waitForTheJob());
    ASSERT_TRUE(FourAxisPipeline::GetGCodeJobStatus().succeeded)
        << FourAxisPipeline::GetGCodeJobStatus().status;
    // The same bar as in the roughing job, so both programs carry the same fingerprint and the
    // first one survives the second job.
    Path4d::GCodeJobConfig finish = barJob(2);
    finish.toolNumbers = {4, 5, 6};
    ASSERT_TRUE(FourAxisPipeline::StartGCodeJob(finish));
    ASSERT_TRUE(waitForTheJob());
    const Path4d::GCodeJobStatus s = FourAxisPipeline::GetGCodeJobStatus();
    ASSERT_TRUE(s.succeeded) << s.status;
    EXPECT_TRUE(s.hasRough && s.hasFinish && s.hasGCode);
    EXPECT_FALSE(s.hasMiddle);

    // The old text must be cleared by a successful call, not just left out of the result.
    std::string gcode, error = "stale";
    // Stage 2 is asked for but has no program, so it is skipped. The toolpath numbers run on
    // without a gap, 1 and 2, while the tool numbers follow the stages, 1 and 3.
    ASSERT_TRUE(FourAxisPipeline::GetGeneratedGCode("", {1, 2, 3}, gcode, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(linesBeginning(gcode, ";@KSW|TOOLPATH|"),
              (std::vector<std::string>{";@KSW|TOOLPATH|number=1|tool_number=1|name=ROUGHING",
                                        ";@KSW|TOOLPATH|number=2|tool_number=3|name=FINISHING"}));
    EXPECT_EQ(linesBeginning(gcode, "T").size(), 2u);
    // A single job's program opens with this line, as the synchronous call shows, but it does not
    // reach the recombined text.
    EXPECT_EQ(gcode.find("TRIDEXEL_TRANSFORM"), std::string::npos);
    EXPECT_EQ(gcode.rfind(";@KSW|BEGIN\n;@KSW|SCHEMA|v=1.0.0\n", 0), 0u);

    // This header has no END line, so one is added after the declarations gathered from the
    // sections.
    ASSERT_TRUE(
        FourAxisPipeline::GetGeneratedGCode(";@KSW|BEGIN\n;@KSW|MACHINE|m\n", {1}, gcode, error));
    EXPECT_EQ(gcode.rfind(";@KSW|BEGIN\n;@KSW|MACHINE|m\n;@KSW|TOOL|", 0), 0u)
        << "the caller's header";
    EXPECT_NE(gcode.find("|name=ROUGHING\n;@KSW|END\n\n; Combined"), std::string::npos);

    // The order of the request is the order of the program, and a stage named twice is written
    // twice, each time under a new toolpath number.
    ASSERT_TRUE(FourAxisPipeline::GetGeneratedGCode("", {3, 1, 1}, gcode, error));
    EXPECT_EQ(linesBeginning(gcode, ";@KSW|TOOLPATH|"),
              (std::vector<std::string>{";@KSW|TOOLPATH|number=1|tool_number=3|name=FINISHING",
                                        ";@KSW|TOOLPATH|number=2|tool_number=1|name=ROUGHING",
                                        ";@KSW|TOOLPATH|number=3|tool_number=1|name=ROUGHING"}));

    // Roughing on a thinner bar: the finishing program of the old one goes.
    Path4d::GCodeJobConfig thinner = barJob(0);
    // The radius shrinks from 5 to 4 while the length along X stays. The changed corners give
    // another fingerprint, so storing this job drops the finishing program made on the thicker
    // bar.
    for (glm::vec3& v : thinner.vertices) {
        v.y *= 0.8f;
        v.z *= 0.8f;
    }
    ASSERT_TRUE(FourAxisPipeline::StartGCodeJob(thinner));
    ASSERT_TRUE(waitForTheJob());
    const Path4d::GCodeJobStatus after = FourAxisPipeline::GetGCodeJobStatus();
    ASSERT_TRUE(after.succeeded) << after.status;
    EXPECT_TRUE(after.hasRough);
    EXPECT_FALSE(after.hasFinish);
    // Finishing is still asked for, but only the roughing section is left to write.
    ASSERT_TRUE(FourAxisPipeline::GetGeneratedGCode("", {1, 3}, gcode, error));
    EXPECT_EQ(linesBeginning(gcode, ";@KSW|TOOLPATH|").size(), 1u);
}

TEST_F(FourAxisJob, ANewModelDropsTheStagesOfTheOldOne)
{
    FourAxisPipeline::StoreJobOutcome(
        outcomeOf(0, stageText("G0 X0 Y0 Z20 A0"), kModelA, flatOf(1.0)));
    FourAxisPipeline::StoreJobOutcome(
        outcomeOf(2, stageText("G0 X0 Y0 Z20 A0"), kModelA, flatOf(1.0)));
    EXPECT_TRUE(FourAxisPipeline::GetGCodeJobStatus().hasRough) << "one model: stages are kept";

    // Carries a default fingerprint, which differs from the stored model's. Because the job
    // failed, that difference must not clear anything.
    FourAxisPipeline::JobOutcome failed;
    failed.status = "Failed: no";
    FourAxisPipeline::StoreJobOutcome(failed);
    Path4d::GCodeJobStatus s = FourAxisPipeline::GetGCodeJobStatus();
    EXPECT_TRUE(s.hasRough && s.hasFinish) << "a failed job changes no stored program";

    // Middle is the stage that model A never stored, so what remains afterwards can only come from
    // model B.
    FourAxisPipeline::StoreJobOutcome(
        outcomeOf(1, stageText("G0 X0 Y0 Z20 A0"), kModelB, flatOf(1.0)));
    s = FourAxisPipeline::GetGCodeJobStatus();
    EXPECT_TRUE(s.hasMiddle);
    EXPECT_FALSE(s.hasRough || s.hasFinish);
    std::string gcode, error;
    // Both requested stages went with the old model, so there is nothing to combine although
    // another stage is stored.
    EXPECT_FALSE(FourAxisPipeline::GetGeneratedGCode("", {1, 3}, gcode, error));

    // The planning frame is part of what a program was made on.
    FourAxisPipeline::JobFingerprint turned = kModelB;
    // glm matrices are indexed by column and then row, so this shifts the frame by 1 along X. The
    // vertex part of the fingerprint is the same as before.
    turned.frame[3][0] = 1.0f;
    FourAxisPipeline::StoreJobOutcome(
        outcomeOf(0, stageText("G0 X0 Y0 Z20 A0"), turned, flatOf(1.0)));
    s = FourAxisPipeline::GetGCodeJobStatus();
    EXPECT_TRUE(s.hasRough);
    EXPECT_FALSE(s.hasMiddle);

    // The fingerprint depends on the values and not on the vector: two separately built copies
    // agree, while moving one corner by 0.0001 is enough to make a difference.
    const std::vector<glm::vec3> soup = jobShapes::cornerSoup(jobBar());
    std::vector<glm::vec3> moved = soup;
    moved[5].y += 1e-4f;
    EXPECT_EQ(FourAxisPipeline::FingerprintOf(soup, glm::mat4(1.0f)),
              FourAxisPipeline::FingerprintOf(jobShapes::cornerSoup(jobBar()), glm::mat4(1.0f)));
    EXPECT_NE(FourAxisPipeline::FingerprintOf(soup, glm::mat4(1.0f)),
              FourAxisPipeline::FingerprintOf(moved, glm::mat4(1.0f)));
}

// The bar is round, so roughing leaves the middle tool nothing: the job
// stores an empty middle program over the one an earlier job stored there.
TEST_F(FourAxisJob, AMiddleOnlyJobWithoutRestMaterialClearsItsStage)
{
    // The stored outcomes must look as if they came from this very bar, so the frame is taken from
    // a synchronous run, which itself stores nothing. With any other frame the job below would
    // drop the roughing program as belonging to another model.
    const FourAxisPipeline::JobFingerprint bar = FourAxisPipeline::FingerprintOf(
        jobShapes::cornerSoup(jobBar()),
        FourAxisPipeline::GenerateGCode(barJob(0)).simulationTransform);
    FourAxisPipeline::StoreJobOutcome(outcomeOf(0, stageText("G0 X0 Y0 Z20 A0"), bar, flatOf(1.0)));
    FourAxisPipeline::StoreJobOutcome(outcomeOf(1, stageText("G0 X0 Y0 Z20 A0"), bar, flatOf(1.0)));
    ASSERT_TRUE(FourAxisPipeline::GetGCodeJobStatus().hasMiddle);

    ASSERT_TRUE(FourAxisPipeline::StartGCodeJob(barJob(1)));
    ASSERT_TRUE(waitForTheJob());
    const Path4d::GCodeJobStatus s = FourAxisPipeline::GetGCodeJobStatus();
    EXPECT_TRUE(s.succeeded) << s.status;
    EXPECT_FALSE(s.hasMiddle);
    EXPECT_TRUE(s.hasRough) << "the job ran on the model the roughing program was made on";
}

// On the bar of radius 5 the finishing stage opens at Y4 Z4: a 1 mm flat end
// plunges there clear of the bar, a 6 mm one would cut into it.
TEST_F(FourAxisJob, EachSectionIsCheckedWithTheToolOfItsOwnStage)
{
    const std::string rough = stageText("G0 X0.00000 Y0.00000 Z20.00000 A0.00000");
    // At Y4 Z4 a 1 mm flat end reaches in to Y3.5, which is sqrt(3.5² + 4²) = 5.3 from the axis
    // and outside the radius of 5. A 6 mm one reaches in to Y1, at sqrt(1² + 4²) = 4.1, inside the
    // bar.
    const std::string finish = stageText("G0 X5.00000 Y4.00000 Z4.00000 A0.00000");
    std::string gcode, error;

    // The finishing program was made with the 6 mm cutter; a later roughing
    // job's record names a 1 mm finishing tool, which must not be the one
    // its handoff is checked with.
    FourAxisPipeline::StoreJobOutcome(outcomeOf(2, finish, kModelA, flatOf(6.0)));
    FourAxisPipeline::StoreJobOutcome(outcomeOf(0, rough, kModelA, flatOf(1.0)));
    // A refused handoff is thrown, whereas a request with nothing to write returns false with a
    // text in `error`. Callers have to handle both.
    try {
        FourAxisPipeline::GetGeneratedGCode("", {1, 3}, gcode, error);
        ADD_FAILURE() << "the handoff onto the 6 mm cutter's stage was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), FourAxisContours::messages::kHandoffRefused);
    }
    EXPECT_TRUE(gcode.empty());

    // The same program stored again with the 1 mm cutter replaces the stage's tool along with its
    // text, and the handoff now passes.
    FourAxisPipeline::StoreJobOutcome(outcomeOf(2, finish, kModelA, flatOf(1.0)));
    ASSERT_TRUE(FourAxisPipeline::GetGeneratedGCode("", {1, 3}, gcode, error));
    EXPECT_EQ(linesBeginning(gcode, ";@KSW|TOOLPATH|").size(), 2u);
}

// Each section's handoff stands at its own tool's safe height over the bar
// of radius 5 (the tool's radius, the bar, a millimetre), not at the last
// job's: the finishing program stored from a job with a 12 mm cutter needs
// Z 12 to turn and cross, the later roughing job's 1 mm cutter Z 6.5.
class HandoffSafeHeight : public FourAxisJob
{
protected:
    // The Z of the first motion line after the comment that opens a move.
    static double zAfter(const std::string& gcode, const std::string& comment)
    {
        const std::vector<std::string> lines = jobLines(gcode);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind(comment, 0) != 0)
                continue;
            // Z starts at -1, a height no test uses, so a motion line that names no Z gives a
            // value that cannot be mistaken for a real height.
            jobShapes::MachineAxes axes{0.0, 0.0, -1.0, 0.0};
            for (std::size_t k = i + 1; k < lines.size(); ++k)
                if (jobShapes::readMotionLine(lines[k], axes).motion)
                    return axes[2];
        }
        // Without such a comment or a motion after it, NaN makes every EXPECT_NEAR on the result
        // fail.
        return std::nan("");
    }
};

TEST_F(HandoffSafeHeight, EachSectionUsesItsOwnToolsHeight)
{
    // For the 12 mm cutter the height is 6 + 5 + 1 = 12, and this stage opens below it, at Z8.
    FourAxisPipeline::StoreJobOutcome(
        outcomeOf(2, "M9\nG0 X5.00000 Y0.00000 Z8.00000 A0.00000\nG1 X6.00000 F500\n", kModelA,
                  flatOf(12.0)));
    // For the 1 mm cutter the height is 0.5 + 5 + 1 = 6.5. The stage ends at Z6, just below that,
    // so that a retract move has to be written; from a higher end there would be only the comment.
    FourAxisPipeline::StoreJobOutcome(
        outcomeOf(0, "M9\nG0 X0.00000 Y0.00000 Z20.00000 A0.00000\nG1 Z6.00000 F500\nG1 X6.00000\n",
                  kModelA, flatOf(1.0)));
    std::string gcode, error;
    ASSERT_TRUE(FourAxisPipeline::GetGeneratedGCode("", {1, 3}, gcode, error)) << error;
    // The comment appears once in each section and the first one is found, which is the roughing
    // stage's. The tolerance leaves room for heights rounded to five decimals.
    EXPECT_NEAR(zAfter(gcode, "; Stage-end safety retract"), 6.5, 1e-4) << gcode;
    EXPECT_NEAR(zAfter(gcode, "; Safe tool handoff"), 12.0, 1e-4) << gcode;
}

TEST_F(FourAxisJob, NothingToExport)
{
    glm::mat4 transform(2.0f);
    EXPECT_FALSE(FourAxisPipeline::GetGeneratedSimulationTransform(transform));
    EXPECT_EQ(transform, glm::mat4(2.0f));
    const std::string none = "No visible generated toolpath is available for export.";
    std::string gcode = "untouched", error;
    EXPECT_FALSE(FourAxisPipeline::GetGeneratedGCode("", {1, 2, 3}, gcode, error));
    EXPECT_EQ(error, none);

    FourAxisPipeline::StoreJobOutcome(
        outcomeOf(0, stageText("G0 X0 Y0 Z20 A0"), kModelA, flatOf(1.0)));
    // The first list holds numbers outside 1 to 3, the second two valid stages with no program and
    // a negative number. Both end like an empty store, although roughing is stored.
    for (const std::vector<int>& stages : {std::vector<int>{0, 4}, std::vector<int>{2, 3, -1}}) {
        // Cleared before each call so that the text compared is the one this call wrote.
        error.clear();
        EXPECT_FALSE(FourAxisPipeline::GetGeneratedGCode("", stages, gcode, error));
        EXPECT_EQ(error, none);
        EXPECT_EQ(gcode, "untouched");
        error.clear();
        EXPECT_FALSE(FourAxisPipeline::ExportGeneratedGCode("unused.nc", "", stages, error));
        EXPECT_EQ(error, none);
    }
    // The frame of the last good job is available even though the requests above found no program
    // to write.
    ASSERT_TRUE(FourAxisPipeline::GetGeneratedSimulationTransform(transform));
    EXPECT_EQ(transform, kModelA.frame);
}

TEST_F(FourAxisJob, ExportReplacesTheFileOnlyWhenTheWholeTextIsWritten)
{
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "fouraxis-job-export";
    // Removes what an earlier, interrupted run may have left, since the entries of this folder are
    // counted below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "a-folder");
    const std::filesystem::path target = folder / "job.nc";
    // The line end and the non-text bytes would show a file that was rewritten in text mode.
    const std::string old = "old program\r\n\x01\xff";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the first export.
    std::ofstream(target, std::ios::binary) << old;

    FourAxisPipeline::StoreJobOutcome(
        outcomeOf(0, stageText("G0 X0 Y0 Z20 A0"), kModelA, flatOf(1.0)));
    std::string error;
    {
        // Makes file syncs fail with an I/O error while this block lasts, so the export gets as
        // far as writing and then cannot finish. The recording has to end before the successful
        // export further down.
        SyncRecording failingDisk;
        failingDisk.failFileSyncs(EIO);
        EXPECT_FALSE(FourAxisPipeline::ExportGeneratedGCode(target.string(), "", {1}, error));
        EXPECT_EQ(error, "Failed while writing the export file.");
    }
    EXPECT_EQ(fileBytes(target), old);
    // The two entries are job.nc and a-folder; a third would be a partly written file left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2)
        << "no temporary file is left";

    EXPECT_FALSE(FourAxisPipeline::ExportGeneratedGCode("", "", {1}, error));
    EXPECT_EQ(error, "Export path is empty.");
    // A folder cannot be opened for writing as a file, which gives the open error on any platform
    // and without changing permissions.
    EXPECT_FALSE(
        FourAxisPipeline::ExportGeneratedGCode((folder / "a-folder").string(), "", {1}, error));
    EXPECT_EQ(error, "Unable to open the selected export file.");

    ASSERT_TRUE(FourAxisPipeline::ExportGeneratedGCode(target.string(), "", {1}, error)) << error;
    EXPECT_EQ(error, "");
    std::string gcode;
    ASSERT_TRUE(FourAxisPipeline::GetGeneratedGCode("", {1}, gcode, error));
    // Compared byte for byte, so the export adds no line-end translation and no text of its own.
    EXPECT_EQ(fileBytes(target), gcode);
    std::filesystem::remove_all(folder);
}

TEST(FourAxisJobHeader, DeclarationsGatherIntoTheHeader)
{
    // The first line ends in CR LF and the line for tool 1 appears twice, once in each section.
    // The result must have plain line ends and name each tool once, in order of first appearance.
    const std::string combined = "; Combined\r\n"
                                 ";@KSW|TOOLPATH|number=1|tool_number=1|name=ROUGHING\n"
                                 ";@KSW|TOOL|number=1|name=rough\n"
                                 "G0 X0\n"
                                 "\n"
                                 ";@KSW|TOOLPATH|number=2|tool_number=3|name=FINISHING\n"
                                 ";@KSW|TOOL|number=1|name=rough\n"
                                 ";@KSW|TOOL|number=3|name=finish\n"
                                 "M30\n";
    const std::string tools = ";@KSW|TOOL|number=1|name=rough\n"
                              ";@KSW|TOOL|number=3|name=finish\n";
    const std::string toolpaths = ";@KSW|TOOLPATH|number=1|tool_number=1|name=ROUGHING\n"
                                  ";@KSW|TOOLPATH|number=2|tool_number=3|name=FINISHING\n";
    // What is left when the declarations are taken out, set off from the header by one empty line.
    // The empty line inside the program is kept.
    const std::string body = "\n; Combined\nG0 X0\n\nM30\n";
    // The tools go in front of the TIME line and the toolpaths between TIME and END. Without a
    // TIME line both groups stand together before END, and END is added when the header lacks it.
    // Only the built-in header brings a TIME line of its own; a caller's value, such as seconds=9,
    // is kept.
    struct Case
    {
        const char* name;
        std::string header;
        std::string expected;
    } const cases[] = {
        {"built in", "",
         ";@KSW|BEGIN\n;@KSW|SCHEMA|v=1.0.0\n;@KSW|CAM|id=Brenwick|name=Brenwick\n"
         ";@KSW|UNIT|value=mm\n" +
             tools + ";@KSW|TIME|seconds=0\n" + toolpaths + ";@KSW|END\n" + body},
        {"the caller's, with END",
         ";@KSW|BEGIN\r\n;@KSW|MACHINE|x\n;@KSW|TIME|seconds=9\n;@KSW|END",
         ";@KSW|BEGIN\n;@KSW|MACHINE|x\n" + tools + ";@KSW|TIME|seconds=9\n" + toolpaths +
             ";@KSW|END\n" + body},
        {"the caller's, END without TIME", ";@KSW|BEGIN\n;@KSW|END\n",
         ";@KSW|BEGIN\n" + tools + toolpaths + ";@KSW|END\n" + body},
        {"the caller's, without END", ";@KSW|BEGIN\n;@KSW|MACHINE|x\n",
         ";@KSW|BEGIN\n;@KSW|MACHINE|x\n" + tools + toolpaths + ";@KSW|END\n" + body},
        {"the caller's, TIME without END", ";@KSW|BEGIN\n;@KSW|TIME|seconds=1\n",
         ";@KSW|BEGIN\n" + tools + ";@KSW|TIME|seconds=1\n" + toolpaths + ";@KSW|END\n" + body},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FourAxisPipeline::AssembleRecombinedProgram(combined, c.header), c.expected)
            << c.name;
}
