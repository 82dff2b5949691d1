#pragma once
// The job interface's inside: the process-wide store of the background job,
// the steps of a job and the seam through which a job's thread is started.
// For the interface's own sources and its tests only.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/GCodeJob.h"
#include "toolpath/fouraxis/pipeline/GCodeSections.h"
#include "toolpath/fouraxis/pipeline/GenerateConfig.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace FourAxisPipeline {

// What a stored stage program was made on. Programs of different
// fingerprints never share a recombination: their handoffs would be checked
// against the wrong model.
struct JobFingerprint
{
    std::uint64_t vertexCount = 0;
    std::uint64_t modelHash = 0; // of the vertices' bytes
    // The planning frame, through the transform it determines one to one.
    glm::mat4 frame{1.0f};

    bool operator==(const JobFingerprint& other) const
    {
        return vertexCount == other.vertexCount && modelHash == other.modelHash &&
               frame == other.frame;
    }
    bool operator!=(const JobFingerprint& other) const { return !(*this == other); }
};

JobFingerprint FingerprintOf(const std::vector<glm::vec3>& vertices, const glm::mat4& frame);

// One stage's stored program (its spindle and coolant lines first), with the
// model it was made on and the tool that cuts it.
struct StoredStageProgram
{
    std::string text;
    JobFingerprint fingerprint;
    ToolGeometry tool{};
};

// Starts the job thread with `body`; throws when no thread can be made.
using JobThreadStarter = std::function<void(std::function<void()> body)>;

struct GCodeJobStore
{
    std::mutex mutex; // guards every field below
    Path4d::GCodeJobStatus status;
    std::array<StoredStageProgram, 3> stagePrograms; // roughing, middle, finishing
    std::vector<Path4d::ToolpathLine> toolpathLines; // of the last good job, until consumed
    glm::mat4 simulationTransform{1.0f};             // of the last good job
    FourAxisPipeline::GCodeSafety safety;            // of the last good job
    std::chrono::steady_clock::time_point startTime{};
    JobThreadStarter startThread; // empty: a detached std::thread
};

// The one store. Made on first use and never destroyed.
GCodeJobStore& JobStore();

// hasRough, hasMiddle, hasFinish and hasGCode from the stored programs. The
// caller holds the store's mutex.
void RefreshStageFlags(GCodeJobStore& store);

// Back to the state at program start (the thread starter included). For
// tests, between jobs.
void ResetGCodeJobStore();

// Installs the job thread's starter (empty: the default) and returns the one
// it replaces.
JobThreadStarter SetJobThreadStarter(JobThreadStarter starter);

// The job configuration as the pipeline takes it. Moves the vertices out of
// `config`; throws std::invalid_argument "Unsupported toolpath mode." for a
// mode outside 0 to 3.
FourAxisPipeline::GenerateConfig ToGenerateConfig(Path4d::GCodeJobConfig& config);

// The body of the job thread: runs the pipeline and stores its outcome.
// Never throws.
void RunGCodeJob(Path4d::GCodeJobConfig config);

// The job's progress callback: the report becomes the status.
void ReportJobProgress(const std::string& text, int step, int stepCount, double elapsedSeconds);

// A job's end, as it is stored.
struct JobOutcome
{
    std::string status;
    bool succeeded = false;
    std::uint64_t triangleCount = 0;
    std::uint64_t moveCount = 0;
    double seconds = 0.0;
    // The rest only on success.
    std::array<std::string, 3> programs;
    std::array<bool, 3> stagesAsked{{false, false, false}};
    std::vector<Path4d::ToolpathLine> toolpathLines;
    glm::mat4 simulationTransform{1.0f};
    FourAxisPipeline::GCodeSafety safety;
    JobFingerprint fingerprint;
};

void StoreJobOutcome(JobOutcome outcome);

} // namespace FourAxisPipeline
