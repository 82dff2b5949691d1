/*
 * Turns the middle tool's stage-3 segments into numbered regions by running the steps of
 * Stage4RegionSteps.h in a fixed order. The vector of passes carries the state: grouping creates
 * it, spatial matching and region growing write their ids into it, and the last loop copies those
 * ids onto each segment. Settings are checked before any work starts, and the phase timings go out
 * as one report at the end.
 */
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/rest/MiddleToolStage4Regions.h"
#include "toolpath/fouraxis/rest/Stage4RegionMessages.h"
#include "toolpath/fouraxis/rest/Stage4RegionSteps.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Path4d {

namespace {

// Throws on the first setting out of range. The bounds of both angles are inclusive, and isfinite
// is needed because NaN would slip through the plain comparisons. The tolerance comes first since
// it is the lower bound of the turn: with tolerance 30, a turn of 30 passes and a turn of 20
// throws the MaxContinuousTurn message.
void checkStage4Settings(const Stage4RegionSettings& s)
{
    const double tolerance = s.LocalOrientationTolerance;
    if (!std::isfinite(tolerance) || tolerance < 1.0 || tolerance > 180.0)
        throw std::invalid_argument(Stage4RegionMessages::LocalOrientationTolerance);
    const double turn = s.MaxContinuousTurn;
    if (!std::isfinite(turn) || turn < tolerance || turn > 180.0)
        throw std::invalid_argument(Stage4RegionMessages::MaxContinuousTurn);
    if (!std::isfinite(s.RegionAdjacencyDistance) || !(s.RegionAdjacencyDistance > 0.0))
        throw std::invalid_argument(Stage4RegionMessages::RegionAdjacencyDistance);
}

// Seconds of the phase that ends now; the next phase starts at once.
double phaseSeconds(FourAxisContours::SteadyClock::time_point& start)
{
    const double seconds = FourAxisContours::SecondsSince(start);
    start = FourAxisContours::SteadyClock::now();
    return seconds;
}

} // namespace

Stage4RegionResult MiddleToolStage4Regions::Build(std::vector<MiddleIntersectionSegment> input,
                                                  const Stage4RegionSettings& settings)
{
    checkStage4Settings(settings);
    // Taken before the move below, because the input's storage is gone afterwards and the count
    // check at the end still needs the number.
    const std::size_t inputCount = input.size();
    auto start = FourAxisContours::SteadyClock::now();

    const std::vector<RegionSegment> segments = PrepareRegionSegments(std::move(input));
    const double prepare = phaseSeconds(start);

    std::vector<RegionPass> passes = GroupRegionPasses(segments);
    std::vector<PolygonGroup> groups = GroupPassesByPolygon(passes);
    const double group = phaseSeconds(start);

    Stage4RegionResult result;
    // Has to run before the linking, which joins only passes of one spatial region and so depends
    // on the ids written into passes here.
    result.SpatialRegionCount = MatchSpatialRegions(groups, passes, settings);
    const double spatial = phaseSeconds(start);

    const auto adjacency = LinkRegionPasses(passes, settings, result.TurnLinkCount);
    result.MachiningRegionCount = GrowMachiningRegions(passes, adjacency, settings);
    result.ExitBranchCount = result.MachiningRegionCount;
    const double direction = phaseSeconds(start);

    // Segments come out in pass order, and in cutting order within a pass, so SourceSegment is
    // what ties a result back to its input.
    result.Segments.reserve(inputCount);
    std::int32_t maximumLevel = 0;
    double cuttingLength = 0.0;
    for (const RegionPass& pass : passes) {
        maximumLevel = std::max(maximumLevel, pass.OffsetLevel);
        cuttingLength += pass.Length;
        for (const RegionSegment& s : pass.Segments)
            result.Segments.push_back({pass.SpatialRegionId, pass.ExitBranchId,
                                       pass.MachiningRegionId, pass.PassId, pass.SliceLayer,
                                       pass.PolygonId, pass.OffsetLevel, s.Start, s.End,
                                       s.Direction, s.SourceSegment});
    }
    result.PassCount = passes.size();
    // A net loss or gain in any step ends the build here: 100 segments in must give 100 out.
    if (result.Segments.size() != inputCount)
        throw std::runtime_error(Stage4RegionMessages::LostSegments);
    const double collect = phaseSeconds(start);

    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Middle region timing: prepare={:g}s, group={:g}s, "
                                 "spatial_match={:g}s, direction_match={:g}s, collect={:g}s; "
                                 "segments={}; passes={}; max_offset_level={}; "
                                 "cutting_length_mm={:g}\n",
                                 prepare, group, spatial, direction, collect,
                                 result.Segments.size(), result.PassCount, maximumLevel,
                                 cuttingLength));
    return result;
}

} // namespace Path4d
