#pragma once
// What both stages' closed backbones share: the angles of atoms and
// directions, the cheapest path of one direction per atom through a run,
// and the walk that cuts a layer's contours into one closed or several open
// runs. The stages differ only in their costs and segment records.

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/BackboneDirections.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace FourAxisContours {

constexpr float kBackboneDirectionStep = 0.0872664675f; // 5 degrees

// angle reduced into [0, 2 pi).
inline float ReducedAngle(float angle)
{
    float r = std::fmod(angle, Math::kTwoPiF);
    if (r < 0.0f)
        r += Math::kTwoPiF;
    return r;
}

// angle reduced into (-pi, pi].
inline float WrappedAngle(float angle)
{
    float r = ReducedAngle(angle);
    if (r > Math::kPiF)
        r -= Math::kTwoPiF;
    return r;
}

// The angle of the atom's normal in the layer plane, in [0, 2 pi).
inline float AtomNormalAngle(const ContourAtom& atom)
{
    return ReducedAngle(std::atan2(atom.normal.y, atom.normal.x));
}

// The union of the directions of the atom's arcs.
inline DirectionSet AllowedDirections(const ContourAtom& atom)
{
    DirectionSet allowed;
    for (const DirectionArc& arc : atom.arcs)
        allowed |= arc.directions;
    return allowed;
}

using DirectionCosts = std::array<float, kToolDirectionCount>;

// The squared angle of every direction off theta.
inline DirectionCosts OffNormalSquares(float theta)
{
    DirectionCosts squares{};
    for (int k = 0; k < kToolDirectionCount; ++k) {
        const float d = WrappedAngle(float(k) * kBackboneDirectionStep - theta);
        squares[std::size_t(k)] = d * d;
    }
    return squares;
}

// One direction per atom of run, the path through the atoms' allowed
// directions of least cost: firstWeight times the first atom's squared angle
// off its normal, then per step stepCost(previous cost, t, j, k, squared
// angle of k off atom t's normal) from direction j to k. Only the 8
// cheapest predecessors are tried, lower directions first among equal
// costs. A broken back link throws std::out_of_range.
template <typename StepCost>
std::vector<DirectionArc> CheapestDirectionPath(const std::vector<ContourAtom>& contour,
                                                const std::vector<std::int32_t>& run,
                                                float firstWeight, const StepCost& stepCost)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const std::size_t m = run.size();
    if (m == 0)
        return {};
    std::vector<DirectionCosts> cost(m);
    std::vector<std::array<std::int32_t, kToolDirectionCount>> back(m);
    for (std::size_t t = 0; t < m; ++t) {
        cost[t].fill(kInfinity);
        back[t].fill(-1);
    }
    {
        const ContourAtom& first = contour.at(std::size_t(run[0]));
        const DirectionSet allowed = AllowedDirections(first);
        const DirectionCosts off = OffNormalSquares(AtomNormalAngle(first));
        for (int k = 0; k < kToolDirectionCount; ++k)
            if (allowed.Test(k))
                cost[0][std::size_t(k)] = firstWeight * off[std::size_t(k)];
    }
    std::vector<int> predecessors;
    for (std::size_t t = 1; t < m; ++t) {
        predecessors.clear();
        for (int j = 0; j < kToolDirectionCount; ++j)
            if (cost[t - 1][std::size_t(j)] < kInfinity)
                predecessors.push_back(j);
        std::stable_sort(predecessors.begin(), predecessors.end(), [&](int a, int b) {
            return cost[t - 1][std::size_t(a)] < cost[t - 1][std::size_t(b)];
        });
        if (predecessors.size() > 8)
            predecessors.resize(8);
        const ContourAtom& atom = contour.at(std::size_t(run[t]));
        const DirectionSet allowed = AllowedDirections(atom);
        const DirectionCosts off = OffNormalSquares(AtomNormalAngle(atom));
        for (int k = 0; k < kToolDirectionCount; ++k) {
            if (!allowed.Test(k))
                continue;
            for (const int j : predecessors) {
                const float candidate =
                    stepCost(cost[t - 1][std::size_t(j)], t, j, k, off[std::size_t(k)]);
                if (candidate < cost[t][std::size_t(k)]) {
                    cost[t][std::size_t(k)] = candidate;
                    back[t][std::size_t(k)] = j;
                }
            }
        }
    }
    const DirectionCosts& last = cost[m - 1];
    int direction = int(std::min_element(last.begin(), last.end()) - last.begin());
    std::vector<DirectionArc> arcs(m);
    for (std::size_t t = m; t-- > 0;) {
        arcs[t] = SingleDirectionArc(direction); // throws for a broken back link
        direction = back[t][std::size_t(direction)];
    }
    return arcs;
}

// Cuts every contour of layer into backbone segments: a contour reachable
// all round (at least two atoms) gives closedLoop(contour, atoms 0..n-1)'s
// arcs as one closed segment; otherwise every run of at least two reachable
// atoms between unreachable ones, walking on from the last unreachable
// atom, gives openRun(contour, run)'s arcs as one open segment. unreachable
// is increased by the atoms without arcs.
template <typename Segment, typename OpenRun, typename ClosedLoop>
void CollectBackboneSegments(std::vector<Segment>& segments, const LayerAtoms& layer,
                             std::uint64_t& unreachable, const OpenRun& openRun,
                             const ClosedLoop& closedLoop)
{
    const auto append = [&](std::size_t c, std::vector<std::int32_t> run, bool closed) {
        Segment segment;
        segment.layer = layer.layer;
        segment.contour = std::int32_t(c);
        segment.arcs =
            closed ? closedLoop(layer.contours[c], run) : openRun(layer.contours[c], run);
        segment.atoms = std::move(run);
        segment.closed_loop = closed;
        segments.push_back(std::move(segment));
    };
    for (std::size_t c = 0; c < layer.contours.size(); ++c) {
        const std::vector<ContourAtom>& atoms = layer.contours[c];
        const auto n = std::int32_t(atoms.size());
        if (n == 0)
            continue;
        std::int32_t last = -1;
        for (std::int32_t i = 0; i < n; ++i)
            if (atoms[std::size_t(i)].arcs.empty()) {
                ++unreachable;
                last = i;
            }
        if (last < 0) {
            if (n >= 2) {
                std::vector<std::int32_t> all(std::size_t(n), 0);
                for (std::int32_t i = 0; i < n; ++i)
                    all[std::size_t(i)] = i;
                append(c, std::move(all), true);
            }
            continue;
        }
        std::vector<std::int32_t> run;
        for (std::int32_t step = 1; step <= n; ++step) {
            const std::int32_t i = (last + step) % n;
            if (!atoms[std::size_t(i)].arcs.empty()) {
                run.push_back(i);
                continue;
            }
            if (run.size() >= 2)
                append(c, run, false);
            run.clear();
        }
        if (run.size() >= 2)
            append(c, run, false);
    }
}

} // namespace FourAxisContours
