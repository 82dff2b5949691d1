/*
 * Runs one toolpath job at a time on its own thread and leaves the result in the shared job store.
 * StartGCodeJob claims the store under its mutex by setting running, then hands a copy of the
 * config to a thread starter. The thread body, RunGCodeJob, generates the programs and stores
 * either a success or a failure. Storing an outcome is what ends the claim, so a path that skipped
 * it would block later jobs.
 */
#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"
#include "toolpath/fouraxis/pipeline/GCodeJobStore.h"

#include <exception>
#include <thread>
#include <utility>

namespace FourAxisPipeline {
namespace {

double jobSecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

JobOutcome jobFailure(std::string status, std::uint64_t triangles, double seconds)
{
    JobOutcome failure;
    failure.status = std::move(status);
    failure.triangleCount = triangles;
    failure.seconds = seconds;
    return failure;
}

void startDetachedJobThread(std::function<void()> body)
{
    std::thread(std::move(body)).detach();
}

// The stored rest milling of an earlier job on the same model, for a job
// that finishes without milling the rest itself; its frame is compared
// once the job has planned its own.
FourAxisPipeline::EarlierStageProgram earlierRestFor(const FourAxisPipeline::GenerateConfig& job)
{
    FourAxisPipeline::EarlierStageProgram earlier;
    if (job.runMiddle || !job.runFinish)
        return earlier;
    // The identity matrix fills the frame slot because this job has planned no frame yet; only the
    // vertex count and model hash are compared below. Computing it before the lock keeps the
    // hashing outside the mutex.
    const JobFingerprint model = FingerprintOf(job.vertices, glm::mat4(1.0f));
    GCodeJobStore& store = JobStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    const StoredStageProgram& rest = store.stagePrograms[1];
    if (rest.text.empty() || rest.fingerprint.vertexCount != model.vertexCount ||
        rest.fingerprint.modelHash != model.modelHash)
        return earlier;
    earlier.text = rest.text;
    earlier.tool = rest.tool;
    earlier.frameTransform = rest.fingerprint.frame;
    return earlier;
}

} // namespace

void RunGCodeJob(Path4d::GCodeJobConfig config)
{
    const auto start = std::chrono::steady_clock::now();
    // Counted up front so that a failure can report it too: 36 vertices give 12 triangles.
    std::uint64_t triangles = config.vertices.size() / 3;
    try {
        try {
            FourAxisPipeline::GenerateConfig generate = ToGenerateConfig(config);
            generate.progress = ReportJobProgress;
            generate.earlierRest = earlierRestFor(generate);
            FourAxisPipeline::GenerateResult result = FourAxisPipeline::GenerateGCode(generate);
            triangles = result.triangleCount;
            JobOutcome outcome;
            outcome.status = "Generated toolpath.";
            outcome.succeeded = true;
            outcome.triangleCount = result.triangleCount;
            outcome.moveCount = result.moveCount;
            outcome.programs = {std::move(result.roughGCode), std::move(result.middleGCode),
                                std::move(result.finishGCode)};
            // A stage can be asked for and still give an empty program, as rest milling does when
            // its result names no program file, so the requests are stored separately.
            outcome.stagesAsked = {generate.runRough, generate.runMiddle, generate.runFinish};
            outcome.toolpathLines = std::move(result.toolpathLines);
            outcome.simulationTransform = result.simulationTransform;
            outcome.safety = std::move(result.safety);
            outcome.fingerprint = FingerprintOf(generate.vertices, result.simulationTransform);
            outcome.seconds = jobSecondsSince(start);
            StoreJobOutcome(std::move(outcome));
        } catch (const std::exception& e) {
            StoreJobOutcome(
                jobFailure(std::string("Failed: ") + e.what(), triangles, jobSecondsSince(start)));
        } catch (...) {
            StoreJobOutcome(
                jobFailure("Failed: unknown error.", triangles, jobSecondsSince(start)));
        }
    } catch (...) {
        // Not even the failure could be stored (no memory left); a thread
        // body lets nothing out.
    }
}

bool StartGCodeJob(const Path4d::GCodeJobConfig& config)
{
    GCodeJobStore& store = JobStore();
    JobThreadStarter startThread;
    const std::uint64_t triangles = config.vertices.size() / 3;
    {
        const std::lock_guard<std::mutex> lock(store.mutex);
        Path4d::GCodeJobStatus& s = store.status;
        // Test and set share one lock, so of two simultaneous callers one gets false and the
        // running job's status stays untouched.
        if (s.running)
            return false;
        s = Path4d::GCodeJobStatus{};
        s.running = true;
        s.status = "Queued";
        s.triangleCount = triangles;
        RefreshStageFlags(store);
        store.toolpathLines.clear();
        store.startTime = std::chrono::steady_clock::now();
        // Copied out so that the starter is called with the mutex released. A starter that ran the
        // body on the calling thread would otherwise lock the same mutex again in earlierRestFor.
        startThread = store.startThread;
    }
    try {
        // The closure owns its copy because the caller's config may be gone before the thread
        // reads it. The body moves that copy out, so it is good for one run.
        std::function<void()> body = [copy = config]() mutable { RunGCodeJob(std::move(copy)); };
        if (startThread)
            startThread(std::move(body));
        else
            startDetachedJobThread(std::move(body));
    } catch (const std::exception& e) {
        // Nothing else would ever clear `running`, and no later job could
        // start.
        StoreJobOutcome(jobFailure(std::string("Failed: ") + e.what(), triangles, 0.0));
        // The caller gets the exception as well; a false return means only that a job was already
        // running.
        throw;
    } catch (...) {
        StoreJobOutcome(jobFailure("Failed: unknown error.", triangles, 0.0));
        throw;
    }
    return true;
}

} // namespace FourAxisPipeline
