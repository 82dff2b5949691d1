/*
 * Proves the machine moves of a finishing program against the workpiece before its text is
 * written. CheckExportSweeps checks the model and the list lengths once, then runs
 * CheckExportSweep on each block in parallel; the single check tests neither, so it relies on
 * that. A block that is not proven is a normal result, while an end pose that collides throws.
 */
#include "toolpath/fouraxis/finishing/ExportSweepChecks.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/finishing/FinishStageMessages.h"

#include <fmt/format.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace FourAxisFinishing {

namespace {

std::string machineText(const glm::dvec4& m)
{
    return fmt::format("{:.5f},{:.5f},{:.5f},{:.5f}", m.x, m.y, m.z, m.w);
}

} // namespace

std::uint8_t CheckExportSweep(const std::vector<glm::dvec4>& targets,
                              const ExportSweepChecks& checks,
                              const std::vector<std::int32_t>& layerIndices, std::uint64_t i)
{
    const ToolCollision::Mesh& mesh = *ProgramValidationMesh(checks.settings);
    const glm::dvec4& from = targets[i == 0 ? 0 : i - 1];
    const glm::dvec4& to = targets[i];
    MachineSweepResult result;
    bool sampled = false;
    // A block flagged for a continuous check gets one even with fast validation. Otherwise fast
    // validation samples block 64, as a multiple of 32, but block 65 only when checkRequired asks
    // for it.
    if (!checks.continuousCheck[i] && checks.settings.fastValidation) {
        if (i % 32 != 0 && !checks.checkRequired[i])
            return kTakenFromSlice;
        result = mesh.SampleMachineSweep(checks.tool, from, to);
        sampled = true;
    } else {
        result = mesh.CheckMachineSweep(checks.tool, from, to, 1024, 0.0);
    }
    if (result.endpointCollision)
        throw std::runtime_error(fmt::format(FinishStageMessages::EndPointCollision,
                                             layerIndices[i], i, machineText(from),
                                             machineText(to)));
    // The two checks report success by different status values, 3 when sampled and 0 when
    // continuous, so the result must be read by the check that made it.
    if (sampled)
        return result.status == 3 ? kProvenSampled : kNotProven;
    return result.status == 0 ? kProvenContinuous : kNotProven;
}

std::vector<std::uint8_t> CheckExportSweeps(const std::vector<glm::dvec4>& targets,
                                            const ExportSweepChecks& checks,
                                            const std::vector<std::int32_t>& layerIndices)
{
    if (!ProgramValidationMesh(checks.settings))
        throw std::invalid_argument("Export sweep checks need a collision model");
    if (layerIndices.size() != targets.size())
        throw std::invalid_argument("Export target/layer counts differ");
    if (checks.continuousCheck.size() != targets.size() ||
        checks.checkRequired.size() != targets.size())
        throw std::invalid_argument("Export target/check flag counts differ");

    const std::uint64_t total = targets.size();
    std::vector<std::uint8_t> verdicts(targets.size(), kNotProven);
    std::atomic<std::uint64_t> done{0};
    FourAxis::ParallelForLowestError(std::int64_t(total), 32, [&](std::int64_t k) {
        const auto i = std::uint64_t(k);
        verdicts[i] = CheckExportSweep(targets, checks, layerIndices, i);
        // Each block takes its own number from the increment, so the total is printed once, by
        // whichever block finishes last.
        const std::uint64_t n = ++done;
        if (n % 50000 == 0 || n == total)
            FourAxis::Report(FourAxis::ReportStream::Error,
                             fmt::format("Finish export sweep checks: {}/{} blocks\n", n, total));
    });
    return verdicts;
}

} // namespace FourAxisFinishing
