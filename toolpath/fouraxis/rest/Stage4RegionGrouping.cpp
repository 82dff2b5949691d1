/*
 * Gathers intersection segments into passes and passes into polygon groups, the input of the
 * region matching. Each segment gets one unit direction, consecutive touching segments form a
 * pass, and passes that share layer and polygon form a group. Groups refer to passes by their
 * position in the list, so that list must keep its order afterwards.
 */
#include "toolpath/fouraxis/rest/PassProximity.h"
#include "toolpath/fouraxis/rest/Stage4RegionSteps.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cfloat>
#include <map>
#include <utility>

namespace Path4d {

namespace {

// Also returns the fallback for NaN, since the comparison is then false.
glm::dvec3 unitOr(const glm::dvec3& v, const glm::dvec3& fallback)
{
    const double squared = glm::dot(v, v);
    return squared > 1e-18 ? v / std::sqrt(squared) : fallback;
}

} // namespace

std::vector<RegionSegment> PrepareRegionSegments(std::vector<MiddleIntersectionSegment> input)
{
    std::vector<RegionSegment> segments;
    segments.reserve(input.size());
    for (const MiddleIntersectionSegment& s : input) {
        RegionSegment r;
        r.SliceLayer = s.SliceLayer;
        r.PolygonId = s.PolygonId;
        r.OffsetLevel = s.OffsetLevel;
        r.SourceSegment = s.SegmentId;
        r.Start = s.Start;
        r.End = s.End;
        // The two end directions are added and normalised: (0, 1, 0) and (0, 0, 1) give (0, 0.707,
        // 0.707), while opposite ones cancel and leave the x axis.
        r.Direction = unitOr(s.StartDirection + s.EndDirection, {1.0, 0.0, 0.0});
        segments.push_back(r);
    }
    // Swapping with an empty vector releases the input's memory, where clear() would keep the
    // capacity.
    std::vector<MiddleIntersectionSegment>().swap(input);
    return segments;
}

std::vector<RegionPass> GroupRegionPasses(const std::vector<RegionSegment>& segments)
{
    std::vector<RegionPass> passes;
    for (const RegionSegment& s : segments) {
        if (!passes.empty()) {
            RegionPass& last = passes.back();
            // Only the latest pass is compared, so the input order matters. A gap of 0.00005
            // continues the pass; one of 0.001 starts a new pass, even if an earlier pass ends at
            // that point.
            if (last.SliceLayer == s.SliceLayer && last.PolygonId == s.PolygonId &&
                last.OffsetLevel == s.OffsetLevel &&
                glm::distance(s.Start, last.Segments.back().End) <= 1e-4) {
                last.Segments.push_back(s);
                continue;
            }
        }
        RegionPass pass;
        pass.PassId = std::int32_t(passes.size());
        pass.SliceLayer = s.SliceLayer;
        pass.PolygonId = s.PolygonId;
        pass.OffsetLevel = s.OffsetLevel;
        // Inverted bounds, so that the first point replaces both.
        pass.BoundsMin = glm::dvec3(DBL_MAX);
        pass.BoundsMax = glm::dvec3(-DBL_MAX);
        pass.Segments.push_back(s);
        passes.push_back(std::move(pass));
    }
    for (RegionPass& pass : passes) {
        glm::dvec3 sum(0.0);
        for (const RegionSegment& s : pass.Segments) {
            const double length = glm::distance(s.End, s.Start);
            pass.Length += length;
            pass.BoundsMin = glm::min(pass.BoundsMin, glm::min(s.Start, s.End));
            pass.BoundsMax = glm::max(pass.BoundsMax, glm::max(s.Start, s.End));
            // Weighted by length: a piece 9 long along x and one 1 long along y give about (0.994,
            // 0.110, 0).
            sum += s.Direction * std::max(length, 1e-9);
        }
        pass.Direction = unitOr(sum, {1.0, 0.0, 0.0});
        if (pass.Segments.size() >= 9)
            BuildSegmentHierarchy(pass);
    }
    return passes;
}

std::vector<PolygonGroup> GroupPassesByPolygon(const std::vector<RegionPass>& passes)
{
    std::vector<PolygonGroup> groups;
    std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> byKey;
    for (std::size_t p = 0; p < passes.size(); ++p) {
        const RegionPass& pass = passes[p];
        // The size is taken before the insertion, so a new key maps to the group about to be
        // appended. Keys (3, 0), (3, 1), (3, 0) give group 0 with passes 0 and 2, and group 1 with
        // pass 1.
        const auto [found, created] =
            byKey.emplace(std::make_pair(pass.SliceLayer, pass.PolygonId), groups.size());
        if (created) {
            PolygonGroup group;
            group.GroupIndex = std::int32_t(groups.size());
            group.SliceLayer = pass.SliceLayer;
            group.PolygonId = pass.PolygonId;
            group.BoundsMin = glm::dvec3(DBL_MAX);
            group.BoundsMax = glm::dvec3(-DBL_MAX);
            groups.push_back(group);
        }
        // Taken after the push_back, which may move the groups in memory.
        PolygonGroup& group = groups[found->second];
        group.Passes.push_back(p);
        group.BoundsMin = glm::min(group.BoundsMin, pass.BoundsMin);
        group.BoundsMax = glm::max(group.BoundsMax, pass.BoundsMax);
    }
    return groups;
}

} // namespace Path4d
