/*
 * Splits each contour of a layer into segments whose neighbouring atoms share a tool direction,
 * then evens out the lengths of segments that meet. The greedy step grows a chain both ways from
 * every free atom and arc, keeps the best candidate, marks its atoms assigned and starts again, so
 * the assigned flags in the layer carry its progress. Rebalancing runs afterwards because it needs
 * the finished segments: it moves the boundary between two neighbours where ChainReachablePrefix
 * allows a cut, and ChooseChainArcs then picks new arcs for both sides.
 */
#include "toolpath/fouraxis/contours/MdsSegments.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace FourAxisContours {

namespace {

float atomLength(const ContourAtom& atom)
{
    return glm::length(atom.endPoint - atom.startPoint);
}

// What candidates are compared by. The narrowest count starts at the largest possible value so
// that the first arc replaces it.
struct CandidateFigures
{
    std::size_t count = 0;
    float length = 0.0f;
    int narrowest = kToolDirectionCount;
    float mean = 0.0f;
};

template <typename Segment>
CandidateFigures figuresOf(const Segment& segment, const std::vector<ContourAtom>& contour)
{
    CandidateFigures f;
    f.count = segment.atoms.size();
    int sum = 0;
    for (std::size_t i = 0; i < segment.atoms.size(); ++i) {
        f.length += atomLength(contour[std::size_t(segment.atoms[i])]);
        const int directions = segment.arcs[i].directions.Count();
        f.narrowest = std::min(f.narrowest, directions);
        sum += directions;
    }
    f.mean = segment.arcs.empty() ? 0.0f : float(sum) / float(segment.arcs.size());
    return f;
}

// Ranks by atom count, then length, then the narrowest arc, then the mean arc width. Lengths
// within 1e-5 count as equal, so rounding noise does not hide the arc widths. A full tie returns
// false, which leaves the earlier candidate in place.
bool betterCandidate(const CandidateFigures& c, const CandidateFigures& best)
{
    if (c.count != best.count)
        return c.count > best.count;
    if (std::fabs(c.length - best.length) > 1e-5f)
        return c.length > best.length;
    if (c.narrowest != best.narrowest)
        return c.narrowest > best.narrowest;
    return c.mean > best.mean;
}

// Each round assigns at least the seed of its winner, so the loop ends. It tries every free atom
// with every one of its arcs, growing two chains each time, which makes the cost rise steeply with
// the size of the contour.
template <typename Segment>
void greedySegments(std::vector<Segment>& out, LayerAtoms& layer, std::int32_t k,
                    std::uint64_t& unmachinable)
{
    std::vector<ContourAtom>& contour = layer.contours[std::size_t(k)];
    const auto n = std::int32_t(contour.size());
    std::int64_t remaining = n;
    std::vector<ChainStep> back, forward;
    while (true) {
        bool found = false;
        Segment best;
        CandidateFigures bestFigures;
        for (std::int32_t l = 0; l < n; ++l) {
            const ContourAtom& seed = contour[std::size_t(l)];
            if (seed.assigned || seed.arcs.empty())
                continue;
            for (const DirectionArc& a : seed.arcs) {
                std::vector<bool> blocked(std::size_t(n), false);
                blocked[std::size_t(l)] = true;
                GrowMdsChain(back, contour, l, a, -1, blocked);
                // Blocking the backward atoms keeps the forward chain from taking them again. On a
                // contour that is reachable all round, the backward chain takes everything but the
                // seed and the forward chain stays empty.
                for (const ChainStep& step : back)
                    blocked[std::size_t(step.atom)] = true;
                GrowMdsChain(forward, contour, l, a, +1, blocked);
                Segment candidate;
                candidate.layer = layer.layer;
                candidate.contour = k;
                // The backward chain was collected walking away from the seed, so it is reversed
                // to give rising contour order: seed 3 with backward 2, 1 and forward 4 becomes 1,
                // 2, 3, 4.
                for (auto it = back.rbegin(); it != back.rend(); ++it) {
                    candidate.atoms.push_back(it->atom);
                    candidate.arcs.push_back(it->arc);
                }
                candidate.atoms.push_back(l);
                candidate.arcs.push_back(a);
                for (const ChainStep& step : forward) {
                    candidate.atoms.push_back(step.atom);
                    candidate.arcs.push_back(step.arc);
                }
                const CandidateFigures figures = figuresOf(candidate, contour);
                if (!found || betterCandidate(figures, bestFigures)) {
                    found = true;
                    best = std::move(candidate);
                    bestFigures = figures;
                }
            }
        }
        // No candidate means that the atoms still free have no arcs, since a free atom with an arc
        // always yields at least itself. They are marked assigned as well, so that flag alone does
        // not prove an atom lies in a segment.
        if (!found) {
            for (ContourAtom& atom : contour)
                if (!atom.assigned) {
                    atom.assigned = true;
                    --remaining;
                    ++unmachinable;
                }
            return;
        }
        for (const std::int32_t i : best.atoms)
            if (!contour[std::size_t(i)].assigned) {
                contour[std::size_t(i)].assigned = true;
                --remaining;
            }
        out.push_back(std::move(best));
        if (remaining <= 0)
            return;
    }
}

// Wraps at the contour's end: with m = 10, the run 8, 9, 0 is consecutive.
bool consecutive(const std::vector<std::int32_t>& atoms, std::int32_t m)
{
    for (std::size_t i = 1; i < atoms.size(); ++i)
        if (atoms[i] != (atoms[i - 1] + 1) % m)
            return false;
    return true;
}

// Moves the cut between a and b to where their lengths differ least, keeping the outer ends fixed.
// Returns true only if it changed them; on false both are as they were.
template <typename Segment>
bool rebalanceBoundary(Segment& a, Segment& b, const std::vector<ContourAtom>& contour)
{
    const auto mc = std::int32_t(contour.size());
    if (a.atoms.empty() || b.atoms.empty())
        return false;
    if (!consecutive(a.atoms, mc) || !consecutive(b.atoms, mc) ||
        b.atoms.front() != (a.atoms.back() + 1) % mc)
        return false;
    std::vector<std::int32_t> joined = a.atoms;
    joined.insert(joined.end(), b.atoms.begin(), b.atoms.end());
    const std::size_t m = joined.size();
    // A joined run longer than the contour would hold some atom twice.
    if (m < 2 || m > std::size_t(mc))
        return false;
    const std::vector<bool> pre = ChainReachablePrefix(contour, joined);
    // Sharing a direction works both ways, so prefixes of the reversed run tell which tails of the
    // joined run can be chained.
    const std::vector<bool> reversedPrefix =
        ChainReachablePrefix(contour, std::vector<std::int32_t>(joined.rbegin(), joined.rend()));
    std::vector<float> prefix(m + 1, 0.0f);
    for (std::size_t i = 0; i < m; ++i)
        prefix[i + 1] = prefix[i] + atomLength(contour[std::size_t(joined[i])]);
    const float total = prefix[m];
    const std::size_t s = a.atoms.size();
    // Twice the left length minus the total is the left length minus the right. With six atoms of
    // length 1 cut after the fifth, this gives 10 - 6 = 4, and a cut after the third gives 0.
    const float d0 = std::fabs(2.0f * prefix[s] - total);
    std::size_t best = s;
    float g = d0;
    const auto distanceToCurrent = [s](std::size_t l) { return l > s ? l - s : s - l; };
    for (std::size_t l = 1; l < m; ++l) {
        // A cut at l leaves l atoms on the left and m - l on the right, hence the indices l - 1
        // and m - 1 - l. Both sides must be chainable, and l from 1 to m - 1 keeps both non-empty.
        if (!pre[l - 1] || !reversedPrefix[m - 1 - l])
            continue;
        const float d = std::fabs(2.0f * prefix[l] - total);
        // Among equally good cuts, the one nearest the current boundary wins.
        if (g > d + 1e-6f ||
            (std::fabs(d - g) <= 1e-6f && distanceToCurrent(l) < distanceToCurrent(best))) {
            best = l;
            g = d;
        }
    }
    if (best == s || d0 <= g + 1e-6f)
        return false;
    const std::vector<std::int32_t> left(joined.begin(), joined.begin() + std::ptrdiff_t(best));
    const std::vector<std::int32_t> right(joined.begin() + std::ptrdiff_t(best), joined.end());
    std::vector<DirectionArc> leftArcs, rightArcs;
    // Both arc choices are made before a or b is touched, so a failure on either side cannot leave
    // one segment changed and the other not.
    if (!ChooseChainArcs(contour, left, leftArcs) || !ChooseChainArcs(contour, right, rightArcs))
        return false;
    a.atoms = left;
    a.arcs = std::move(leftArcs);
    b.atoms = right;
    b.arcs = std::move(rightArcs);
    return true;
}

template <typename Segment>
void rebalanceContour(std::vector<Segment>& segments, const LayerAtoms& layer, std::int32_t c)
{
    const std::vector<ContourAtom>& contour = layer.contours[std::size_t(c)];
    const auto mc = std::int32_t(contour.size());
    if (mc < 2)
        return;
    // Maps an atom to the segment that begins there, so a segment's follower is found from the
    // atom after its last one.
    std::vector<std::int64_t> start(std::size_t(mc), -1);
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const Segment& s = segments[k];
        if (s.contour == c && !s.atoms.empty() && s.atoms.front() >= 0 && s.atoms.front() < mc)
            start[std::size_t(s.atoms.front())] = std::int64_t(k);
    }
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t j = 0; j < segments.size(); ++j) {
        const Segment& s = segments[j];
        if (s.contour != c || s.atoms.empty())
            continue;
        const std::int64_t next = start[std::size_t((s.atoms.back() + 1) % mc)];
        // A segment that runs round the whole contour is its own follower and has no boundary to
        // move.
        if (next >= 0 && std::size_t(next) != j)
            pairs.emplace_back(j, std::size_t(next));
    }
    // The pairs stay valid between passes because a moved cut still leaves b starting right after
    // a. Moving one cut changes the lengths its neighbours were balanced against, hence the
    // repeats, limited to four.
    for (int pass = 0; pass < 4 && !pairs.empty(); ++pass) {
        bool changed = false;
        for (const auto& [a, b] : pairs)
            changed = rebalanceBoundary(segments[a], segments[b], contour) || changed;
        if (!changed)
            break;
    }
}

template <typename Segment>
void buildMdsSegments(std::vector<Segment>& segments, LayerAtoms& layer,
                      std::uint64_t& unmachinable)
{
    unmachinable = 0;
    std::vector<Segment> out;
    for (std::size_t k = 0; k < layer.contours.size(); ++k)
        if (!layer.contours[k].empty())
            greedySegments(out, layer, std::int32_t(k), unmachinable);
    if (out.size() >= 2)
        for (std::size_t c = 0; c < layer.contours.size(); ++c)
            rebalanceContour(out, layer, std::int32_t(c));
    // Segments are collected apart and moved in at the end, replacing whatever the caller's vector
    // held.
    segments = std::move(out);
}

} // namespace

// Walks from the seed in one direction and records each atom with the arc that overlaps the
// previous arc most; the seed itself is not in the chain. Only neighbours need to share a
// direction: arcs covering 0-10, 8-20 and 18-30 form a chain although the first and last have
// nothing in common. The walk stops at an assigned, blocked or arcless atom, at one without
// overlap, or after a full round.
void GrowMdsChain(std::vector<ChainStep>& chain, const std::vector<ContourAtom>& contour,
                  std::int32_t seed, const DirectionArc& seedArc, std::int32_t step,
                  const std::vector<bool>& blocked)
{
    chain.clear();
    const auto n = std::int32_t(contour.size());
    if (n < 2)
        return;
    DirectionSet current = seedArc.directions;
    std::int32_t g = seed, taken = 1;
    while (true) {
        // The second modulo handles steps below zero: from atom 0 with step -1 and n = 10, the
        // remainder -1 becomes 9.
        const std::int32_t t = ((g + step) % n + n) % n;
        const ContourAtom& atom = contour[std::size_t(t)];
        if (t == seed || atom.assigned || blocked[std::size_t(t)] || atom.arcs.empty())
            return;
        const DirectionArc* chosen = nullptr;
        int bestOverlap = 0;
        for (const DirectionArc& arc : atom.arcs) {
            const int overlap = arc.directions.Overlap(current);
            // Equal overlap goes to the wider arc. A tie needs an overlap above zero, so chosen is
            // already set when it is read here.
            if (overlap > bestOverlap || (overlap > 0 && overlap == bestOverlap &&
                                          arc.directions.Count() > chosen->directions.Count())) {
                chosen = &arc;
                bestOverlap = overlap;
            }
        }
        if (!chosen)
            return;
        chain.push_back({t, *chosen});
        current = chosen->directions;
        if (++taken == n)
            return;
        g = t;
    }
}

// Bit i tells whether atoms 0 to i can each be given an arc so that neighbours share a direction.
// All arcs still reachable are carried along, not just the best one, so no workable chain is
// missed. After the first false the rest are false too.
std::vector<bool> ChainReachablePrefix(const std::vector<ContourAtom>& contour,
                                       const std::vector<std::int32_t>& atoms)
{
    std::vector<bool> bits(atoms.size(), false);
    if (atoms.empty())
        return bits;
    std::vector<const DirectionArc*> live;
    for (const DirectionArc& arc : contour[std::size_t(atoms[0])].arcs)
        live.push_back(&arc);
    bits[0] = !live.empty();
    for (std::size_t i = 1; i < atoms.size(); ++i) {
        std::vector<const DirectionArc*> next;
        for (const DirectionArc& arc : contour[std::size_t(atoms[i])].arcs)
            if (std::any_of(live.begin(), live.end(), [&arc](const DirectionArc* other) {
                    return arc.directions.Overlap(other->directions) > 0;
                }))
                next.push_back(&arc);
        bits[i] = !next.empty();
        live = std::move(next);
    }
    return bits;
}

// Finds the best chain of arcs by dynamic programming, where GrowMdsChain decides step by step. A
// chain scores the direction counts of its arcs plus the overlaps between neighbours: a first arc
// of 6 directions followed by one of 4 that shares 3 gives 6 + 3 + 4 = 13. Returns false with arcs
// empty if there are no atoms or no chain reaches the last one.
bool ChooseChainArcs(const std::vector<ContourAtom>& contour,
                     const std::vector<std::int32_t>& atoms, std::vector<DirectionArc>& arcs)
{
    constexpr std::int32_t kUnset = -536870912;
    arcs.clear();
    const std::size_t m = atoms.size();
    if (m == 0)
        return false;
    std::vector<std::vector<std::int32_t>> score(m), link(m);
    const auto arcsOf = [&](std::size_t pos) -> const std::vector<DirectionArc>& {
        return contour[std::size_t(atoms[pos])].arcs;
    };
    for (const DirectionArc& arc : arcsOf(0)) {
        score[0].push_back(arc.directions.Count());
        link[0].push_back(-1);
    }
    for (std::size_t h = 1; h < m; ++h) {
        const std::vector<DirectionArc>& here = arcsOf(h);
        const std::vector<DirectionArc>& before = arcsOf(h - 1);
        score[h].assign(here.size(), kUnset);
        link[h].assign(here.size(), -1);
        for (std::size_t i = 0; i < here.size(); ++i)
            for (std::size_t j = 0; j < before.size(); ++j) {
                // An arc that no chain reaches must not be extended, or the result could contain
                // neighbours without a common direction.
                if (score[h - 1][j] == kUnset)
                    continue;
                const int overlap = here[i].directions.Overlap(before[j].directions);
                if (overlap <= 0)
                    continue;
                const std::int32_t candidate =
                    score[h - 1][j] + overlap + here[i].directions.Count();
                if (candidate > score[h][i]) {
                    score[h][i] = candidate;
                    link[h][i] = std::int32_t(j);
                }
            }
    }
    const std::vector<std::int32_t>& last = score[m - 1];
    if (last.empty())
        return false;
    const auto chosen = std::size_t(std::max_element(last.begin(), last.end()) - last.begin());
    if (last[chosen] == kUnset)
        return false;
    arcs.resize(m);
    std::int64_t selected = std::int64_t(chosen);
    // Follows the links from the best last arc back to the first atom, whose link of -1 is read
    // but never used as an index.
    for (std::size_t pos = m; pos-- > 0;) {
        if (selected < 0 || std::size_t(selected) >= arcsOf(pos).size()) {
            arcs.clear();
            return false;
        }
        arcs[pos] = arcsOf(pos)[std::size_t(selected)];
        selected = link[pos][std::size_t(selected)];
    }
    return true;
}

void BuildMdsSegments(std::vector<MdsSegment>& segments, LayerAtoms& layer,
                      std::uint64_t& unmachinable)
{
    buildMdsSegments(segments, layer, unmachinable);
}

} // namespace FourAxisContours
