/*
 * Assigns passes to spatial regions, links passes that can be machined together, and grows
 * machining regions along those links. The three steps have to run in this order: matching writes
 * the SpatialRegionId that linking uses to sort passes into buckets, and growing walks the
 * adjacency that linking returns. Passes and groups are addressed by list position throughout, so
 * the lists must not be reordered between steps. Ties are settled by index or id, which makes the
 * result depend on the input order alone.
 */
#include "geometry/DisjointSets.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/rest/PassProximity.h"
#include "toolpath/fouraxis/rest/Stage4RegionSteps.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <utility>

namespace Path4d {

namespace {

// Two groups in adjoining layers: LowerGroup lies in some layer n and UpperGroup in n + 1.
struct GroupLinkCandidate
{
    std::uint64_t LowerGroup = 0;
    std::uint64_t UpperGroup = 0;
    double Distance = 0.0;
    bool SamePolygon = false;
};

// A pair of passes whose turn is too large for a direct link. FirstPass is the one with the
// smaller index, which says nothing about which lies lower.
struct TurnLinkCandidate
{
    std::uint64_t FirstPass = 0;
    std::uint64_t SecondPass = 0;
    double Angle = 0.0;
    double Distance = 0.0;
    double Score = 0.0;
};

// Region and layer span of one cluster. The span starts inverted, so the first pass sets both
// ends.
struct ClusterSummary
{
    std::int32_t SpatialRegionId = -1;
    std::int32_t MinLayer = std::numeric_limits<std::int32_t>::max();
    std::int32_t MaxLayer = std::numeric_limits<std::int32_t>::min();
};

// The best turn found between two clusters, now ordered by layer: LowerPass belongs to the lower
// cluster.
struct BestTurnLink
{
    std::uint64_t LowerPass = 0;
    std::uint64_t UpperPass = 0;
    double Angle = 0.0;
    double Distance = 0.0;
    double Score = 0.0;
};

// Radians, for unit vectors. Rounding can push the dot product of equal directions just above 1,
// where acos would return NaN; the clamp prevents that.
double angleBetween(const glm::dvec3& a, const glm::dvec3& b)
{
    return std::acos(std::clamp(glm::dot(a, b), -1.0, 1.0));
}

// A cheap rejection in x and y that spares the pass-by-pass distances. Boxes exactly d apart are
// kept: with a ending at x = 10, b starting at 12 and d = 2, 12 > 12 is false.
bool planBoxesApart(const PolygonGroup& a, const PolygonGroup& b, double d)
{
    return b.BoundsMin.x > a.BoundsMax.x + d || a.BoundsMin.x > b.BoundsMax.x + d ||
           b.BoundsMin.y > a.BoundsMax.y + d || a.BoundsMin.y > b.BoundsMax.y + d;
}

// The distance of the first pass pair of the two groups within reach.
bool groupsWithinReach(const PolygonGroup& lower, const PolygonGroup& upper,
                       const std::vector<RegionPass>& passes, double d, double& distance)
{
    // Stops at the first hit in pass order, so the distance reported is not necessarily the
    // smallest between the groups. It is left unchanged when the answer is false.
    for (const std::uint64_t p : lower.Passes)
        for (const std::uint64_t q : upper.Passes) {
            const double between = PassDistance(passes[p], passes[q], true, d);
            if (between <= d) {
                distance = between;
                return true;
            }
        }
    return false;
}

} // namespace

std::uint64_t MatchSpatialRegions(std::vector<PolygonGroup>& groups,
                                  std::vector<RegionPass>& passes,
                                  const Stage4RegionSettings& settings)
{
    const double d = settings.RegionAdjacencyDistance;
    // Joins keep the first argument's root, so representatives depend only
    // on the order of the joins.
    geometry::DisjointSets sets(groups.size());
    // Without layer linking no sets are joined, and each group becomes a spatial region of its
    // own.
    if (settings.LinkAdjacentLayers) {
        std::map<std::int32_t, std::vector<std::uint64_t>> byLayer;
        for (std::size_t g = 0; g < groups.size(); ++g)
            byLayer[groups[g].SliceLayer].push_back(g);
        std::vector<GroupLinkCandidate> candidates;
        for (const auto& [layer, lowerGroups] : byLayer) {
            // layer + 1 would overflow here, and no layer can lie above.
            if (layer == std::numeric_limits<std::int32_t>::max())
                continue;
            // Only directly following layers are paired: groups in layers 4 and 6 are not compared
            // with each other, even if layer 5 is empty.
            const auto above = byLayer.find(layer + 1);
            if (above == byLayer.end())
                continue;
            for (const std::uint64_t g1 : lowerGroups)
                for (const std::uint64_t g2 : above->second) {
                    if (planBoxesApart(groups[g1], groups[g2], d))
                        continue;
                    double distance = 0.0;
                    if (groupsWithinReach(groups[g1], groups[g2], passes, d, distance))
                        candidates.push_back(
                            {g1, g2, distance, groups[g1].PolygonId == groups[g2].PolygonId});
                }
        }
        // Distances within 1e-9 count as equal; a merge sort never leaves
        // the range however such near ties chain.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const GroupLinkCandidate& a, const GroupLinkCandidate& b) {
                             // Nearest pairs first, then pairs with the same polygon id, then
                             // lower group numbers. The loop below is greedy, so this order
                             // decides which links win.
                             if (std::fabs(a.Distance - b.Distance) > 1e-9)
                                 return a.Distance < b.Distance;
                             if (a.SamePolygon != b.SamePolygon)
                                 return a.SamePolygon;
                             if (a.LowerGroup != b.LowerGroup)
                                 return a.LowerGroup < b.LowerGroup;
                             return a.UpperGroup < b.UpperGroup;
                         });
        // A group may be used once as the lower and once as the upper partner, so regions form
        // chains through the layers and do not branch. If one group reaches two groups in the
        // layer above, the better candidate gets it and the other has to find another partner or
        // start its own region.
        std::vector<bool> usedBelow(groups.size(), false), usedAbove(groups.size(), false);
        for (const GroupLinkCandidate& c : candidates) {
            if (usedBelow[c.LowerGroup] || usedAbove[c.UpperGroup])
                continue;
            sets.joinUnderFirst(c.LowerGroup, c.UpperGroup);
            usedBelow[c.LowerGroup] = true;
            usedAbove[c.UpperGroup] = true;
        }
    }
    std::map<std::size_t, std::int32_t> ids;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // The size is taken before the insertion, so ids run 0, 1, 2 in the order in which the
        // regions' first groups appear.
        const auto [found, created] = ids.emplace(sets.root(g), std::int32_t(ids.size()));
        groups[g].SpatialRegionId = found->second;
        // The id is copied to the passes as well, because the later steps work on passes and do
        // not see the groups.
        for (const std::uint64_t p : groups[g].Passes)
            passes[p].SpatialRegionId = found->second;
    }
    return ids.size();
}

// Works in two stages. Pairs with nearly equal directions are linked at once and merged into
// clusters; sharper turns are collected and then allowed only between clusters stacked directly on
// one another, where each is the other's best choice. The returned lists are symmetric and sorted,
// and turnLinks counts the second kind.
std::vector<std::vector<std::uint64_t>> LinkRegionPasses(const std::vector<RegionPass>& passes,
                                                         const Stage4RegionSettings& settings,
                                                         std::uint64_t& turnLinks)
{
    const double maxTurn = Math::radiansOf(settings.MaxContinuousTurn);
    const double localTolerance = Math::radiansOf(settings.LocalOrientationTolerance);
    const double d = settings.RegionAdjacencyDistance;
    const bool linkLayers = settings.LinkAdjacentLayers;
    geometry::DisjointSets clusters(passes.size());
    std::vector<std::vector<std::uint64_t>> adjacency(passes.size());

    // Keyed by region and layer, so that a pass is compared with its own and the adjoining layers
    // instead of with the whole list.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::uint64_t>> buckets;
    for (std::size_t p = 0; p < passes.size(); ++p)
        buckets[{passes[p].SpatialRegionId, passes[p].SliceLayer}].push_back(p);
    // The layer comes in as 64 bits, so one step past either end of the 32-bit range is caught
    // instead of wrapping. Taking only indices above `after` makes each pair come up once, from
    // its smaller index.
    const auto gather = [&](std::int32_t region, std::int64_t layer, std::uint64_t after,
                            std::vector<std::uint64_t>& into) {
        if (layer < std::numeric_limits<std::int32_t>::min() ||
            layer > std::numeric_limits<std::int32_t>::max())
            return;
        const auto found = buckets.find({region, std::int32_t(layer)});
        if (found == buckets.end())
            return;
        for (const std::uint64_t q : found->second)
            if (q > after)
                into.push_back(q);
    };

    std::vector<TurnLinkCandidate> turns;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const RegionPass& a = passes[i];
        std::vector<std::uint64_t> candidates;
        gather(a.SpatialRegionId, a.SliceLayer, i, candidates);
        if (linkLayers) {
            gather(a.SpatialRegionId, std::int64_t(a.SliceLayer) - 1, i, candidates);
            gather(a.SpatialRegionId, std::int64_t(a.SliceLayer) + 1, i, candidates);
        }
        // Ascending order keeps the joins, and with them the cluster representatives, independent
        // of which bucket a candidate came from.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const std::uint64_t j : candidates) {
            const RegionPass& b = passes[j];
            const std::int64_t dL = std::int64_t(b.SliceLayer) - a.SliceLayer;
            if (b.SpatialRegionId != a.SpatialRegionId || dL > 1 || dL < -1 ||
                (!linkLayers && dL != 0))
                continue;
            // Within one layer, passes must belong to the same polygon and be at most one offset
            // level apart. Across layers neither is required.
            if (dL == 0 && (b.PolygonId != a.PolygonId ||
                            std::abs(std::int64_t(b.OffsetLevel) - a.OffsetLevel) > 1))
                continue;
            // The angle is tested first because it costs far less than the distance between two
            // passes.
            const double angle = angleBetween(a.Direction, b.Direction);
            if (angle > maxTurn)
                continue;
            const double distance = PassDistance(a, b, dL != 0, d);
            if (distance > d)
                continue;
            if (angle <= localTolerance) {
                clusters.joinUnderFirst(i, j);
                adjacency[i].push_back(j);
                adjacency[j].push_back(i);
            } else if (dL != 0) {
                // Only pairs across layers may turn this far; in the same layer they stay
                // unlinked. Lower scores are better, and distance adds at most 0.25: half the
                // permitted turn at half the permitted distance scores 0.5 + 0.125 = 0.625.
                turns.push_back({i, j, angle, distance, angle / maxTurn + 0.25 * distance / d});
            }
        }
    }

    // Has to wait until all joins are done, since a later join could change a cluster's root and
    // split its summary.
    std::map<std::size_t, ClusterSummary> summaries;
    for (std::size_t p = 0; p < passes.size(); ++p) {
        ClusterSummary& summary = summaries[clusters.root(p)];
        summary.SpatialRegionId = passes[p].SpatialRegionId;
        summary.MinLayer = std::min(summary.MinLayer, passes[p].SliceLayer);
        summary.MaxLayer = std::max(summary.MaxLayer, passes[p].SliceLayer);
    }
    std::map<std::pair<std::size_t, std::size_t>, BestTurnLink> best;
    for (const TurnLinkCandidate& c : turns) {
        const std::size_t ra = clusters.root(c.FirstPass), rb = clusters.root(c.SecondPass);
        // Within one cluster the two passes are already connected through small turns.
        if (ra == rb || summaries[ra].SpatialRegionId != summaries[rb].SpatialRegionId)
            continue;
        const bool secondLower = summaries[rb].MinLayer < summaries[ra].MinLayer;
        const std::size_t lower = secondLower ? rb : ra, upper = secondLower ? ra : rb;
        const std::uint64_t lowerPass = secondLower ? c.SecondPass : c.FirstPass;
        const std::uint64_t upperPass = secondLower ? c.FirstPass : c.SecondPass;
        // The upper cluster has to begin exactly one layer above the end of the lower one. Spans 1
        // to 4 and 5 to 9 qualify; 1 to 5 and 5 to 9 overlap and do not.
        if (std::int64_t(summaries[lower].MaxLayer) + 1 != summaries[upper].MinLayer)
            continue;
        const BestTurnLink link{lowerPass, upperPass, c.Angle, c.Distance, c.Score};
        const auto [kept, created] = best.emplace(std::make_pair(lower, upper), link);
        if (created)
            continue;
        BestTurnLink& old = kept->second;
        // Equal scores go to the smaller lower pass, then the smaller upper pass.
        if (link.Score < old.Score ||
            (link.Score == old.Score &&
             (link.LowerPass < old.LowerPass ||
              (link.LowerPass == old.LowerPass && link.UpperPass < old.UpperPass))))
            old = link;
    }
    // Mutual best: walking the pairs in ascending order keeps, on equal
    // scores, the smaller representative at the other end.
    std::map<std::size_t, std::pair<std::size_t, double>> bestOfLower, bestOfUpper;
    for (const auto& [pair, link] : best) {
        const auto lower = bestOfLower.find(pair.first);
        if (lower == bestOfLower.end() || link.Score < lower->second.second)
            bestOfLower[pair.first] = {pair.second, link.Score};
        const auto upper = bestOfUpper.find(pair.second);
        if (upper == bestOfUpper.end() || link.Score < upper->second.second)
            bestOfUpper[pair.second] = {pair.first, link.Score};
    }
    turnLinks = 0;
    for (const auto& [lower, choice] : bestOfLower) {
        // If A prefers X but X prefers B, A gets no link at all; its second choice is not tried. A
        // cluster therefore has at most one turn link upwards and one downwards. The lookup finds
        // an entry each time, because the loop above fills both maps from the same pairs.
        if (bestOfUpper[choice.first].first != lower)
            continue;
        const BestTurnLink& link = best.at({lower, choice.first});
        adjacency[link.LowerPass].push_back(link.UpperPass);
        adjacency[link.UpperPass].push_back(link.LowerPass);
        ++turnLinks;
    }
    // The turn links were appended last; sorting puts them in index order, which is the order in
    // which GrowMachiningRegions tries the neighbours.
    for (auto& list : adjacency)
        std::sort(list.begin(), list.end());
    return adjacency;
}

// Expects MachiningRegionId to be -1 in passes not yet assigned. Each free pass, longest first,
// seeds a region that spreads breadth-first over the adjacency, so on return every pass has a
// region. The result is the number of regions.
std::int64_t GrowMachiningRegions(std::vector<RegionPass>& passes,
                                  const std::vector<std::vector<std::uint64_t>>& adjacency,
                                  const Stage4RegionSettings& settings)
{
    const double maxTurn = Math::radiansOf(settings.MaxContinuousTurn);
    std::vector<std::uint64_t> order(passes.size());
    for (std::size_t p = 0; p < passes.size(); ++p)
        order[p] = p;
    // A pass of NaN length (a non-finite coordinate read from a file) sorts
    // as the shortest, so the order stays total.
    const auto length = [&](std::uint64_t p) {
        return std::isnan(passes[p].Length) ? -std::numeric_limits<double>::infinity()
                                            : passes[p].Length;
    };
    std::sort(order.begin(), order.end(), [&](std::uint64_t a, std::uint64_t b) {
        // Equal lengths fall back on PassId, so the seeds come in a fixed order.
        if (length(a) != length(b))
            return length(a) > length(b);
        return passes[a].PassId < passes[b].PassId;
    });
    std::int32_t regions = 0;
    std::map<std::int32_t, std::int32_t> branches;
    for (const std::uint64_t s : order) {
        RegionPass& seed = passes[s];
        if (seed.MachiningRegionId != -1)
            continue;
        // A new map entry starts at 0, so branches count separately in each spatial region. Seeds
        // in spatial regions 0, 0, 1 get branches 0, 1, 0 and machining regions 0, 1, 2.
        seed.ExitBranchId = branches[seed.SpatialRegionId]++;
        seed.MachiningRegionId = regions;
        glm::dvec3 sum = seed.Direction * std::max(seed.Length, 1e-9);
        // A region holds at most one pass for a given layer and offset level; a second one there
        // is left for another region.
        std::set<std::pair<std::int32_t, std::int32_t>> occupied{
            {seed.SliceLayer, seed.OffsetLevel}};
        std::deque<std::uint64_t> queue{s};
        while (!queue.empty()) {
            const std::uint64_t c = queue.front();
            queue.pop_front();
            for (const std::uint64_t n : adjacency[c]) {
                RegionPass& next = passes[n];
                if (next.MachiningRegionId != -1 ||
                    occupied.count({next.SliceLayer, next.OffsetLevel}) != 0)
                    continue;
                // The turn is measured against the length-weighted mean so far, not against the
                // neighbour, so small turns cannot add up without limit. With a limit of 40
                // degrees and equal lengths, passes at 0 and 30 have their mean at 15, and one at
                // 60 is refused as 45 away.
                const double squared = glm::dot(sum, sum);
                const glm::dvec3 mean =
                    squared > 1e-18 ? sum / std::sqrt(squared) : glm::dvec3(1.0, 0.0, 0.0);
                // A refused pass is not marked: another neighbour may offer it again once the mean
                // has moved, or it seeds its own region later.
                if (angleBetween(mean, next.Direction) > maxTurn)
                    continue;
                next.ExitBranchId = seed.ExitBranchId;
                // Marked before it is queued, so no pass enters the queue twice.
                next.MachiningRegionId = seed.MachiningRegionId;
                occupied.insert({next.SliceLayer, next.OffsetLevel});
                sum += next.Direction * std::max(next.Length, 1e-9);
                queue.push_back(n);
            }
        }
        ++regions;
    }
    return regions;
}

} // namespace Path4d
