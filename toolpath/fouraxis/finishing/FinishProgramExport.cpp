/*
 * Takes a connected layer set through to a written program: inputs are checked, the layers are
 * listed, thinned and joined into one route, the retracts are shortened, the tool tips are brought
 * onto the model, and the writer proves and saves the blocks. The steps run in a fixed order,
 * since each one works on the poses the step before it left behind. A report structure travels
 * alongside, collecting counts and times that the program header and the timing line print at the
 * end. An exception from any step ends the export, and the caller's statistics are assigned only
 * after the writer has returned.
 */
#include "toolpath/fouraxis/finishing/FinishProgramExport.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/finishing/FinishExportRoute.h"
#include "toolpath/fouraxis/finishing/FinishLayerG1.h"
#include "toolpath/fouraxis/finishing/FinishProgramWriter.h"
#include "toolpath/fouraxis/finishing/FinishRetraction.h"
#include "toolpath/fouraxis/finishing/FinishStageMessages.h"
#include "toolpath/fouraxis/finishing/FinishTipPlacement.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace FourAxisFinishing {

namespace {

// Throws on the first condition that fails, so nothing has been planned or written by then. Limits
// that belong to an optional feature are looked at only while that feature is on: a zero link
// distance passes as long as adaptive links are off.
void checkExport(const FourAxisContours::MdsLayerSet& result, const ToolGeometry& tool,
                 const FinishExportSettings& settings)
{
    ValidateToolGeometry(tool);
    if (!result.valid)
        throw std::runtime_error(FinishStageMessages::ResultIncomplete);
    // The finite test is what turns away infinity, which would pass the comparison with zero; NaN
    // fails as well.
    const auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    // An angle of exactly 180 degrees is still accepted; anything above it is refused.
    if (settings.adaptiveLayerLinks &&
        (!positive(settings.adaptiveLinkMaxDistance) || !positive(settings.adaptiveLinkMaxAngle) ||
         settings.adaptiveLinkMaxAngle > 180.0f))
        throw std::runtime_error(FinishStageMessages::DirectLinkLimits);
    if (settings.dynamicSafetyRadius && !positive(settings.safetyClearance))
        throw std::runtime_error(FinishStageMessages::SafetyMargin);
    // The bound is exclusive: 0.009 passes and 0.01 is refused, which keeps thinning below the
    // 0.01 mm line tolerance that the validation header prints.
    if (settings.g1Simplification &&
        (!positive(settings.g1ChordTolerance) || settings.g1ChordTolerance >= 0.01f))
        throw std::runtime_error(FinishStageMessages::ChordTolerance);
    // The route stands a tip radius off the part; without a model the tool
    // cannot be brought down onto it, and that program would cut air.
    if (!ProgramValidationMesh(settings))
        throw std::runtime_error(FinishStageMessages::NeedsModel);
}

// Counts every pose that is not rapid. It is called once before and once after thinning, so the
// two results can be printed as retained/source.
std::uint64_t cuttingPoses(const FinishRouteLayers& layers)
{
    std::uint64_t count = 0;
    for (const std::vector<ToolCollision::FinishLayerPose>& list : layers)
        for (const ToolCollision::FinishLayerPose& pose : list)
            count += pose.rapid ? 0 : 1;
    return count;
}

} // namespace

void ExportFinishProgram(FinishExportStats& stats, const FourAxisContours::MdsLayerSet& result,
                         const std::filesystem::path& path, const ToolGeometry& tool,
                         const FinishExportSettings& settings, float feedRate)
{
    // Has to come first: the tip placement further down dereferences ProgramValidationMesh without
    // a test of its own and relies on the refusal made here.
    checkExport(result, tool, settings);
    FinishRouteLayers layers = BuildFinishLayerLists(result);
    if (layers.empty())
        throw std::runtime_error(FinishStageMessages::NoExportablePoses);

    FinishProgramReport report;
    const FourAxisContours::SteadyClock::time_point simplifyStart =
        FourAxisContours::SteadyClock::now();
    // Must be counted before the next call, because SimplifyFinishLayersG1 thins these same lists
    // in place.
    report.sourceCuttingPoses = cuttingPoses(layers);
    SimplifyFinishLayersG1(layers, settings, tool);
    report.retainedCuttingPoses = cuttingPoses(layers);
    report.simplifySeconds = FourAxisContours::SecondsSince(simplifyStart);

    // Restarts the clock that the report set when it was created, so thinning is left out. The
    // writer reads it after building the header, so the time covers route assembly, shortening and
    // tip placement.
    report.routeStart = FourAxisContours::SteadyClock::now();
    // Read while the lists are still here; the assembly below takes them over by move. The radii
    // need them too and are computed in between.
    const std::uint64_t exportedLayers = layers.size();
    const FinishRadiusInputs radii = FinishExportRadii(result, layers, settings, tool);
    FinishRoute route = AssembleFinishRoute(std::move(layers), result, settings, tool, radii);

    const FourAxisContours::SteadyClock::time_point shortenStart =
        FourAxisContours::SteadyClock::now();
    // The tolerance matches the one for cutting moves in FinishBlockCount: 0.005 mm under FAST
    // validation or thinning, else 0.009 mm. Without a collision mesh the step is skipped and the
    // counts below are reported as zeros.
    if (settings.collisionMesh)
        report.shortenedRetracts =
            ShortenRetractions(route.poses, *settings.collisionMesh, tool,
                               settings.fastValidation || settings.g1Simplification ? 0.005 : 0.009,
                               settings.standingAllowance);
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish short retracts: direct={}; lowered={}; original "
                                 "fallback={}; wall={:g}s\n",
                                 report.shortenedRetracts.direct, report.shortenedRetracts.lowered,
                                 report.shortenedRetracts.originalFallback,
                                 FourAxisContours::SecondsSince(shortenStart)));

    // The route is planned with the cutter a tip radius out; the program
    // moves the tip, and only the model can say how far down it may go.
    const FinishTipPlacement tips =
        PlaceFinishToolTips(route.poses, *ProgramValidationMesh(settings), tool, settings);
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Finish tool tips on the part: lowered={}; partly={}; "
                                 "blocked={}\n",
                                 tips.lowered, tips.partial, tips.unchanged));

    // The report has to be complete before WriteFinishProgram runs, because the header is built
    // from it. The radii and link counts come from the assembled route and describe it before
    // shortening.
    report.fallbackRadius = radii.fallbackRadius;
    report.retractRadiusMin = route.retractRadiusMin;
    report.retractRadiusAvg = route.retractRadiusAvg;
    report.retractRadiusMax = route.retractRadiusMax;
    report.directLayerLinks = route.directLayerLinks;
    report.retractLayerLinks = route.retractLayerLinks;
    report.reselectedEntries = route.reselectedEntries;
    report.bridges = {result.bridgeCandidates, result.bridgesAccepted, result.bridgesSkippedShort,
                      result.bridgesSkippedClearance, result.bridgesSkippedDirection};
    const std::uint64_t blocks =
        WriteFinishProgram(route.poses, path, tool, feedRate, settings, report);

    // Filled in a local and copied in one go, so the caller's stats keep their old values when
    // anything above throws.
    FinishExportStats filled;
    filled.exportedLayers = exportedLayers;
    filled.programBlocks = blocks;
    filled.sourceCuttingPoses = report.sourceCuttingPoses;
    filled.retainedCuttingPoses = report.retainedCuttingPoses;
    filled.directLayerLinks = route.directLayerLinks;
    filled.retractLayerLinks = route.retractLayerLinks;
    filled.retractRadiusMin = route.retractRadiusMin;
    filled.retractRadiusMax = route.retractRadiusMax;
    filled.retractRadiusAvg = route.retractRadiusAvg;
    stats = filled;
}

} // namespace FourAxisFinishing
