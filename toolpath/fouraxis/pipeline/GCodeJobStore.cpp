/*
 * Keeps the state of the background job in one process-wide object that the job writes and its
 * callers poll. Progress reports and the final outcome go in; status, toolpath lines and transform
 * come out. The functions that use the store's contents lock its mutex themselves, except
 * RefreshStageFlags, which runs under its caller's lock. The mutex is not recursive, so none of
 * the locking functions may be called while it is held.
 */
#include "toolpath/fouraxis/pipeline/GCodeJobStore.h"
#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"

#include <cstring>
#include <utility>

namespace FourAxisPipeline {
namespace {

// The steady clock keeps the duration right when the system time is changed.
double storeSecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

void RefreshStageFlags(GCodeJobStore& store)
{
    Path4d::GCodeJobStatus& s = store.status;
    s.hasRough = !store.stagePrograms[0].text.empty();
    s.hasMiddle = !store.stagePrograms[1].text.empty();
    s.hasFinish = !store.stagePrograms[2].text.empty();
    s.hasGCode = s.hasRough || s.hasMiddle || s.hasFinish;
}

GCodeJobStore& JobStore()
{
    // Never destroyed: a detached job that ends while the program exits
    // would otherwise lock a mutex that static destruction took away.
    static GCodeJobStore* const store = new GCodeJobStore;
    return *store;
}

void ResetGCodeJobStore()
{
    GCodeJobStore& store = JobStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    // Fields are reset one by one because the mutex, held at this moment, cannot be assigned.
    store.status = Path4d::GCodeJobStatus{};
    store.stagePrograms = {};
    store.toolpathLines.clear();
    store.simulationTransform = glm::mat4(1.0f);
    store.safety = FourAxisPipeline::GCodeSafety{};
    store.startTime = {};
    store.startThread = nullptr;
}

JobThreadStarter SetJobThreadStarter(JobThreadStarter starter)
{
    GCodeJobStore& store = JobStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    // After the swap the parameter holds the previous starter, which is handed back so that a
    // caller can restore it.
    std::swap(starter, store.startThread);
    return starter;
}

JobFingerprint FingerprintOf(const std::vector<glm::vec3>& vertices, const glm::mat4& frame)
{
    // FNV-1a over the coordinates' bytes: the same soup gives the same hash
    // on every run.
    std::uint64_t hash = 14695981039346656037ull;
    for (const glm::vec3& v : vertices) {
        unsigned char bytes[sizeof(float) * 3];
        // Copied coordinate by coordinate, so only the twelve bytes of the floats count. Vertex
        // order matters, and 0.0 and -0.0 hash differently.
        std::memcpy(bytes, &v.x, sizeof(float));
        std::memcpy(bytes + sizeof(float), &v.y, sizeof(float));
        std::memcpy(bytes + 2 * sizeof(float), &v.z, sizeof(float));
        for (unsigned char b : bytes) {
            hash ^= b;
            hash *= 1099511628211ull;
        }
    }
    return JobFingerprint{vertices.size(), hash, frame};
}

void StoreJobOutcome(JobOutcome outcome)
{
    GCodeJobStore& store = JobStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    Path4d::GCodeJobStatus& s = store.status;
    s.running = false;
    s.finished = true;
    s.succeeded = outcome.succeeded;
    s.status = std::move(outcome.status);
    s.triangleCount = outcome.triangleCount;
    s.moveCount = outcome.moveCount;
    s.totalSeconds = outcome.seconds;
    // A failed job changes only the status; the programs, lines, transform and safety of the last
    // good one stay.
    if (outcome.succeeded) {
        for (std::size_t k = 0; k < 3; ++k) {
            StoredStageProgram& stored = store.stagePrograms[k];
            // A stage that was asked for replaces its slot even with an empty text, so a middle
            // stage without a program clears the older one. A stage not asked for survives only if
            // it was made on the same model and frame.
            if (outcome.stagesAsked[k] || !outcome.programs[k].empty())
                stored = {std::move(outcome.programs[k]), outcome.fingerprint,
                          outcome.safety.tools[k]};
            else if (stored.fingerprint != outcome.fingerprint)
                stored = {}; // made on another model: never combined with this one
        }
        store.toolpathLines = std::move(outcome.toolpathLines);
        // Lines of an earlier job that were never fetched are replaced here.
        s.hasToolpath = !store.toolpathLines.empty();
        store.simulationTransform = outcome.simulationTransform;
        store.safety = std::move(outcome.safety);
    }
    RefreshStageFlags(store);
}

void ReportJobProgress(const std::string& text, int step, int stepCount, double elapsedSeconds)
{
    GCodeJobStore& store = JobStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    Path4d::GCodeJobStatus& s = store.status;
    s.message = text;
    s.step = step;
    s.stepCount = stepCount;
    s.elapsedSeconds = elapsedSeconds;
    s.status = text;
}

Path4d::GCodeJobStatus GetGCodeJobStatus()
{
    GCodeJobStore& store = JobStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    Path4d::GCodeJobStatus s = store.status;
    // While the job runs, both times are computed at the moment of the call, in the returned copy
    // only; afterwards the stored values stand.
    if (s.running)
        s.elapsedSeconds = s.totalSeconds = storeSecondsSince(store.startTime);
    return s;
}

bool ConsumeGeneratedToolpath(std::vector<Path4d::ToolpathLine>& lines)
{
    GCodeJobStore& store = JobStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    // Each job's lines are handed out once; a second call returns false and leaves the caller's
    // vector alone.
    if (!store.status.hasToolpath)
        return false;
    store.status.hasToolpath = false;
    lines = std::move(store.toolpathLines);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    store.toolpathLines.clear();
    return true;
}

bool GetGeneratedSimulationTransform(glm::mat4& transform)
{
    GCodeJobStore& store = JobStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    bool stored = false;
    for (const StoredStageProgram& program : store.stagePrograms)
        stored = stored || !program.text.empty();
    // Unlike the lines, the transform can be read repeatedly, as long as a stage program is
    // stored.
    if (!stored)
        return false;
    transform = store.simulationTransform;
    return true;
}

} // namespace FourAxisPipeline
