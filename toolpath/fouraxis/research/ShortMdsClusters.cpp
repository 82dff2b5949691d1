/*
 * Sorts a layer's segments into kept and dropped ones, dropping short segments only as whole
 * clusters that lie between longer neighbours. One template body serves both public overloads: it
 * checks and measures the segments, records which segment owns each atom, groups adjoining short
 * segments by a flood fill and judges each cluster as a unit. The outcome is written twice and
 * must agree: in the result's kept list and totals, and in the filteredShort flags of the layer's
 * atoms.
 */
#include "toolpath/fouraxis/research/ShortMdsClusters.h"

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"

#include <glm/geometric.hpp>

#include <stdexcept>

namespace FourAxisResearch {
namespace {

constexpr float kLengthSlack = 1e-6f;

template <typename Segment, typename StagePlanner>
void filterShortMdsSegments(FourAxisContours::BasicMdsFilterResult<Segment>& result,
                            FourAxisContours::LayerAtoms& layer,
                            const std::vector<Segment>& segments, const StagePlanner& planner)
{
    // The reset comes first, so segments must not refer to result.kept, which would be emptied
    // before it is read.
    result = {};
    const auto& p = planner.Parameters();
    // Maps each atom to the index of its segment, -1 for none. If two segments claim one atom, the
    // later one holds it.
    std::vector<std::vector<std::int32_t>> owner(layer.contours.size());
    for (std::size_t c = 0; c < layer.contours.size(); ++c) {
        for (FourAxisContours::ContourAtom& atom : layer.contours[c])
            atom.filteredShort = false;
        owner[c].assign(layer.contours[c].size(), -1);
    }

    const std::size_t n = segments.size();
    std::vector<float> length(n, 0.0f);
    std::vector<bool> isShort(n, false);
    for (std::size_t s = 0; s < n; ++s) {
        const Segment& segment = segments[s];
        if (segment.contour < 0 || std::size_t(segment.contour) >= layer.contours.size())
            throw std::runtime_error("MDS segment references an invalid contour");
        const std::vector<FourAxisContours::ContourAtom>& contour =
            layer.contours[std::size_t(segment.contour)];
        // A segment's atom indices are all checked before the first is used. An error here leaves
        // the layer's filteredShort flags already cleared.
        for (const std::int32_t a : segment.atoms)
            if (a < 0 || std::size_t(a) >= contour.size())
                throw std::runtime_error("MDS segment references an invalid atom");
        for (const std::int32_t a : segment.atoms) {
            const FourAxisContours::ContourAtom& atom = contour[std::size_t(a)];
            length[s] += glm::length(atom.endPoint - atom.startPoint);
        }
        // Either test alone makes a segment short, and a length limit of 0 switches the second
        // off. With a limit of 5, a length of 4.9 is short and 5.0 is not; the slack keeps
        // rounding in the sum from tipping an exact match.
        isShort[s] = segment.atoms.size() < p.min_mds_segment_atoms ||
                     (p.min_mds_segment_length_mm > 0.0f &&
                      p.min_mds_segment_length_mm > length[s] + kLengthSlack);
        for (const std::int32_t a : segment.atoms)
            owner[std::size_t(segment.contour)][std::size_t(a)] = std::int32_t(s);
    }

    // Neighbouring atom pairs of every contour, the closing pair included.
    const auto forEachPair = [&owner](auto&& visit) {
        for (const std::vector<std::int32_t>& atoms : owner) {
            const std::size_t m = atoms.size();
            if (m < 2)
                continue;
            for (std::size_t j = 0; j < m; ++j) {
                // An unowned atom yields no pair, so a gap of one atom separates its neighbours.
                // Within a segment e equals f, which visitors have to allow for.
                const std::int32_t e = atoms[j], f = atoms[(j + 1) % m];
                if (e >= 0 && f >= 0)
                    visit(std::size_t(e), std::size_t(f));
            }
        }
    };
    std::vector<std::vector<std::size_t>> neighbours(n);
    forEachPair([&](std::size_t e, std::size_t f) {
        if (e != f && isShort[e] && isShort[f]) {
            neighbours[e].push_back(f);
            neighbours[f].push_back(e);
        }
    });

    std::vector<bool> visited(n, false), removed(n, false);
    std::vector<std::int32_t> cluster(n, -1);
    for (std::size_t first = 0; first < n; ++first) {
        if (!isShort[first] || visited[first])
            continue;
        // A short segment without short neighbours forms a cluster of one. The index first doubles
        // as the cluster's id, and visited makes repeated neighbour entries harmless.
        std::vector<std::size_t> members, stack{first};
        visited[first] = true;
        while (!stack.empty()) {
            const std::size_t s = stack.back();
            stack.pop_back();
            members.push_back(s);
            for (const std::size_t t : neighbours[s])
                if (!visited[t]) {
                    visited[t] = true;
                    stack.push_back(t);
                }
        }
        for (const std::size_t s : members)
            cluster[s] = std::int32_t(first);
        const auto inCluster = [&](std::size_t s) { return cluster[s] == std::int32_t(first); };
        bool entered = false, left = false;
        forEachPair([&](std::size_t e, std::size_t f) {
            // Direction counts: a longer segment must run straight into the cluster and a longer
            // one must follow straight after it. A contour of short segments only, or a cluster
            // with nothing but a gap on one side, is therefore kept.
            entered = entered || (!inCluster(e) && !isShort[e] && inCluster(f));
            left = left || (inCluster(e) && !inCluster(f) && !isShort[f]);
        });
        float clusterLength = 0.0f;
        for (const std::size_t s : members)
            clusterLength += length[s];
        // research_min_atoms is compared with the number of segments in the cluster, and
        // research_min_length_mm is an upper bound on their summed length; 0 disables either. With
        // 3 and 2.0, three segments of 0.5 can go, two stay as too few, and three of 0.8 stay
        // because 2.4 is too long.
        const bool tooFew = p.research_min_atoms > 0 && members.size() < p.research_min_atoms;
        const bool tooLong = p.research_min_length_mm > 0.0f &&
                             clusterLength > p.research_min_length_mm + kLengthSlack;
        if (entered && left && !tooFew && !tooLong)
            for (const std::size_t s : members)
                removed[s] = true;
    }

    result.kept.reserve(n);
    for (std::size_t s = 0; s < n; ++s) {
        if (!removed[s]) {
            result.kept.push_back(segments[s]);
            continue;
        }
        ++result.droppedCount;
        result.droppedLength += length[s];
        for (const std::int32_t a : segments[s].atoms)
            layer.contours[std::size_t(segments[s].contour)][std::size_t(a)].filteredShort = true;
    }
}

} // namespace

void FilterShortMdsSegments(FourAxisContours::MdsFilterResult& result,
                            FourAxisContours::LayerAtoms& layer,
                            const std::vector<FourAxisContours::MdsSegment>& segments,
                            const FourAxisContours::MiddlePlanner& planner)
{
    // The shared body takes nothing from the planner but Parameters(), so the two overloads differ
    // only in the planner type.
    filterShortMdsSegments(result, layer, segments, planner);
}

void FilterShortMdsSegments(FourAxisContours::MdsFilterResult& result,
                            FourAxisContours::LayerAtoms& layer,
                            const std::vector<FourAxisContours::MdsSegment>& segments,
                            const FourAxisContours::FinishPlanner& planner)
{
    FourAxisResearch::filterShortMdsSegments(result, layer, segments, planner);
}

} // namespace FourAxisResearch
