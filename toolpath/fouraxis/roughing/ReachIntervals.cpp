/*
 * Decides, for each contour piece of a layer, which tool directions leave the tool free of the
 * rest of the layer, and folds the answers into angular runs. ComputeReachIntervals drives the
 * work: it builds one search tree over all the pieces, measures arc positions per contour, fills a
 * yes/no ring per piece and hands it to IntervalsFromReach. The tree and the address look-up both
 * work on pointers into the layer's contours, so these must not be resized while it runs.
 */
#include "toolpath/fouraxis/roughing/ReachIntervals.h"

#include "toolpath/fouraxis/roughing/PoseContact.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"
#include "toolpath/fouraxis/roughing/SegmentBvh.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace CoarsePath4d {

namespace {

// The contour and piece of a layer's piece, found from its address.
struct PiecePlace
{
    std::size_t Contour = 0;
    std::size_t Piece = 0;
};

// A pointer from outside the layer gives {0, 0}, the same answer as the first piece of the first
// contour, so only pieces of this very layer may be looked up.
PiecePlace placeOf(const RoughingLayer& layer, const AtomicSegment* s)
{
    for (std::size_t c = 0; c < layer.Contours.size(); ++c) {
        const auto& contour = layer.Contours[c];
        if (!contour.empty() && s >= contour.data() && s < contour.data() + contour.size())
            return {c, std::size_t(s - contour.data())};
    }
    return {};
}

} // namespace

float ExclusionDistance(const RoughingPlannerParameters& p)
{
    // With spacing 1 and tip radius 2 this is max(1.1, 2.83) = 2.83. The spacing term wins for
    // small tips and still covers a neighbour one spacing away.
    return std::max(1.1f * p.AtomicSpacing, 1.4142135f * p.ToolTipRadius);
}

float ContourArc::Distance(std::size_t i, std::size_t j) const
{
    // The contour is closed, so the shorter way round counts: at length 10, positions 1 and 9 are
    // 2 apart, not 8.
    const float d = std::fabs(Positions[j] - Positions[i]);
    return std::min(d, Length - d);
}

ContourArc ContourArcOf(const std::vector<AtomicSegment>& contour)
{
    ContourArc arc;
    const std::size_t n = contour.size();
    arc.Positions.resize(n, 0.0f);
    for (std::size_t k = 1; k < n; ++k)
        arc.Positions[k] =
            arc.Positions[k - 1] + glm::length(contour[k].CentrePoint - contour[k - 1].CentrePoint);
    // The closing step from the last piece back to the first belongs to the length; without it,
    // distances across the seam would come out too short.
    if (n > 0)
        arc.Length = arc.Positions[n - 1] +
                     glm::length(contour.front().CentrePoint - contour.back().CentrePoint);
    return arc;
}

std::vector<FourAxisContours::DirectionArc>
IntervalsFromReach(const std::array<bool, 72>& reachable)
{
    constexpr int n = Path4d::kDirectionBins;
    std::vector<FourAxisContours::DirectionArc> intervals;
    // Walking starts behind an unreachable direction so that a run crossing from bin 71 to bin 0
    // stays whole: with only 70, 71, 0 and 1 reachable, the walk starts at 3 and finds one run of
    // four.
    const int unreachable =
        int(std::find(reachable.begin(), reachable.end(), false) - reachable.begin());
    if (unreachable == n) {
        FourAxisContours::DirectionArc all;
        for (int k = 0; k < n; ++k)
            all.directions.Set(k);
        all.start = 0.0f;
        all.width = Math::kTwoPiF;
        intervals.push_back(all);
        return intervals;
    }
    std::array<bool, 72> taken{};
    for (int t = 1; t <= n; ++t) {
        const int p = (unreachable + t) % n;
        if (!reachable[std::size_t(p)] || taken[std::size_t(p)])
            continue;
        FourAxisContours::DirectionArc run;
        int length = 0;
        // This ends because at least one direction is unreachable here; the full ring has returned
        // above.
        for (int q = p; reachable[std::size_t(q)] && !taken[std::size_t(q)]; q = (q + 1) % n) {
            run.directions.Set(q);
            taken[std::size_t(q)] = true;
            ++length;
        }
        // A run begins half a bin before its first direction and covers a whole bin for each one.
        // Bins 70, 71, 0 and 1 give a start of 347.5 degrees and a width of 20, ending at 7.5.
        run.start = Path4d::WrapAngle(float(p) * Path4d::kDirectionBinStep - 0.043633234f);
        run.width = float(length) * Path4d::kDirectionBinStep;
        intervals.push_back(run);
    }
    return intervals;
}

void ComputeReachIntervals(RoughingLayer& layer, const RoughingPlannerParameters& p)
{
    const Path4d::LoopToolParameters tool(p);
    const float exclusion = ExclusionDistance(p);
    std::vector<const AtomicSegment*> pieces;
    for (const auto& contour : layer.Contours)
        for (const AtomicSegment& s : contour)
            pieces.push_back(&s);
    // Only pieces near the tool can touch it: the tree only narrows the
    // search, the verdict is the contact test's.
    const Path4d::SegmentBvh tree(pieces);
    const float reach = std::max(tool.ToolShankRadius, tool.ToolTipRadius);

    std::vector<std::vector<FourAxisContours::DirectionArc>> results;
    for (std::size_t c = 0; c < layer.Contours.size(); ++c) {
        const auto& contour = layer.Contours[c];
        const ContourArc arc = ContourArcOf(contour);
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const AtomicSegment& piece = contour[i];
            std::array<bool, 72> reachable{};
            for (int k = 0; k < Path4d::kDirectionBins; ++k) {
                const float a = float(k) * Path4d::kDirectionBinStep;
                // Directions along the surface or into it stay unreachable without a contact
                // query.
                if (piece.Normal.x * std::cos(a) + piece.Normal.y * std::sin(a) <= 0.0001f)
                    continue;
                ToolPose pose;
                pose.Slice = layer.Slice;
                pose.Kind = ToolpathKind::Finishing;
                pose.ContactPoint = piece.SurfacePoint;
                pose.ToolPosition = piece.CentrePoint;
                pose.ToolDirection = glm::vec3(std::cos(a), std::sin(a), 0.0f);
                pose.Angle = pose.UnwrappedAngle = a;
                const glm::vec3 top = pose.ToolPosition + tool.ToolLength * pose.ToolDirection;
                bool touched = false;
                for (const AtomicSegment* s :
                     tree.Query(glm::min(pose.ToolPosition, top) - reach,
                                glm::max(pose.ToolPosition, top) + reach)) {
                    const PiecePlace place = placeOf(layer, s);
                    // Near neighbours are excused only on the piece's own contour; a piece of
                    // another contour counts however close it lies.
                    if (place.Contour == c && arc.Distance(i, place.Piece) <= exclusion)
                        continue;
                    if (Path4d::PoseHitsSegment(*s, pose, tool)) {
                        touched = true;
                        break;
                    }
                }
                reachable[std::size_t(k)] = !touched;
            }
            results.push_back(IntervalsFromReach(reachable));
        }
    }
    // The results were pushed contour by contour and piece by piece, so this walk must keep the
    // same order for next to match.
    std::size_t next = 0;
    for (auto& contour : layer.Contours)
        for (AtomicSegment& s : contour)
            s.ReachIntervals = std::move(results[next++]);
}

} // namespace CoarsePath4d
