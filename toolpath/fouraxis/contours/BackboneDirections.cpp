#include "BackboneDirections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>

namespace FourAxis {

namespace {

constexpr float kDirectionStep = 0.0872664675f; // 5 degrees
constexpr float kFullTurn = 6.2831855f;
constexpr float kHalfTurn = 3.1415927f;

float wrappedAngle(float angle)
{
    float r = std::fmod(angle, kFullTurn);
    if (r < 0.0f)
        r += kFullTurn;
    if (r > kHalfTurn)
        r -= kFullTurn;
    return r;
}

using TransitionTable = std::array<std::array<float, kToolDirectionCount>, kToolDirectionCount>;

const TransitionTable& transitionTable()
{
    static TransitionTable table;
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < kToolDirectionCount; ++i)
            for (int j = 0; j < kToolDirectionCount; ++j) {
                const float turn =
                    wrappedAngle(float(j) * kDirectionStep - float(i) * kDirectionStep);
                table[std::size_t(i)][std::size_t(j)] = turn * turn;
            }
    });
    return table;
}

float normalAngle(const ContourAtom& atom)
{
    float theta = std::fmod(std::atan2(atom.normal.y, atom.normal.x), kFullTurn);
    if (theta < 0.0f)
        theta += kFullTurn;
    return theta;
}

DirectionSet allowedDirections(const ContourAtom& atom)
{
    DirectionSet allowed;
    for (const DirectionArc& arc : atom.arcs)
        allowed |= arc.directions;
    return allowed;
}

} // namespace

float DirectionTransitionCost(int from, int to)
{
    return transitionTable()[std::size_t(from)][std::size_t(to)];
}

DirectionArc SingleDirectionArc(int direction)
{
    DirectionArc arc;
    arc.directions.Set(direction);
    float start = std::fmod(float(direction) * kDirectionStep - kDirectionStep / 2.0f, kFullTurn);
    if (start < 0.0f)
        start += kFullTurn;
    arc.start = start;
    arc.width = kDirectionStep;
    return arc;
}

std::vector<DirectionArc> AssignBackboneDirections(const std::vector<ContourAtom>& contour,
                                                   const std::vector<std::int32_t>& run)
{
    const TransitionTable& transition = transitionTable();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const std::size_t m = run.size();
    using Row = std::array<float, kToolDirectionCount>;
    std::vector<Row> cost(m);
    std::vector<std::array<std::int32_t, kToolDirectionCount>> back(m);
    for (std::size_t t = 0; t < m; ++t) {
        cost[t].fill(kInfinity);
        back[t].fill(-1);
    }
    const auto offNormal = [&](std::size_t t) {
        Row delta{};
        const float theta = normalAngle(contour[std::size_t(run[t])]);
        for (int k = 0; k < kToolDirectionCount; ++k) {
            const float d = wrappedAngle(float(k) * kDirectionStep - theta);
            delta[std::size_t(k)] = d * d;
        }
        return delta;
    };
    if (m == 0)
        return {};
    {
        const DirectionSet allowed = allowedDirections(contour[std::size_t(run[0])]);
        const Row delta = offNormal(0);
        for (int k = 0; k < kToolDirectionCount; ++k)
            if (allowed.Test(k))
                cost[0][std::size_t(k)] = 0.01f * delta[std::size_t(k)];
    }
    for (std::size_t t = 1; t < m; ++t) {
        // The eight cheapest finite predecessors, cheapest first, lower
        // directions first among equal costs.
        std::vector<int> predecessors;
        for (int j = 0; j < kToolDirectionCount; ++j)
            if (cost[t - 1][std::size_t(j)] < kInfinity)
                predecessors.push_back(j);
        std::stable_sort(predecessors.begin(), predecessors.end(), [&](int a, int b) {
            return cost[t - 1][std::size_t(a)] < cost[t - 1][std::size_t(b)];
        });
        if (predecessors.size() > 8)
            predecessors.resize(8);
        const DirectionSet allowed = allowedDirections(contour[std::size_t(run[t])]);
        const Row delta = offNormal(t);
        for (int k = 0; k < kToolDirectionCount; ++k) {
            if (!allowed.Test(k))
                continue;
            for (const int j : predecessors) {
                const float candidate = cost[t - 1][std::size_t(j)] +
                                        transition[std::size_t(j)][std::size_t(k)] +
                                        0.002f * delta[std::size_t(k)];
                if (candidate < cost[t][std::size_t(k)]) {
                    cost[t][std::size_t(k)] = candidate;
                    back[t][std::size_t(k)] = j;
                }
            }
        }
    }
    const Row& last = cost[m - 1];
    int direction = int(std::min_element(last.begin(), last.end()) - last.begin());
    std::vector<DirectionArc> arcs(m);
    for (std::size_t t = m; t-- > 0;) {
        arcs[t] = SingleDirectionArc(direction); // throws for a broken back link
        direction = back[t][std::size_t(direction)];
    }
    return arcs;
}

std::vector<DirectionArc> SmoothClosedBackbone(const std::vector<ContourAtom>& contour,
                                               const std::vector<std::int32_t>& run,
                                               const std::vector<DirectionArc>& arcs)
{
    const TransitionTable& transition = transitionTable();
    const std::size_t m = run.size();
    std::vector<int> choice(m);
    std::vector<DirectionSet> allowed(m);
    std::vector<std::array<float, kToolDirectionCount>> offNormal(m);
    for (std::size_t p = 0; p < m; ++p) {
        choice[p] = arcs[p].directions.Lowest();
        const ContourAtom& atom = contour[std::size_t(run[p])];
        allowed[p] = allowedDirections(atom);
        const float theta = normalAngle(atom);
        for (int k = 0; k < kToolDirectionCount; ++k) {
            const float d = wrappedAngle(float(k) * kDirectionStep - theta);
            offNormal[p][std::size_t(k)] = d * d;
        }
    }
    for (int sweep = 0; sweep < 80; ++sweep) {
        std::vector<int> next = choice;
        bool changed = false;
        for (std::size_t p = 0; p < m; ++p) {
            const int before = choice[(p + m - 1) % m], after = choice[(p + 1) % m];
            float best = std::numeric_limits<float>::infinity();
            int chosen = choice[p];
            for (int b = 0; b < kToolDirectionCount; ++b) {
                if (!allowed[p].Test(b))
                    continue;
                const float value = transition[std::size_t(b)][std::size_t(before)] +
                                    transition[std::size_t(b)][std::size_t(after)] +
                                    0.002f * offNormal[p][std::size_t(b)];
                if (value < best) {
                    best = value;
                    chosen = b;
                }
            }
            changed = changed || chosen != choice[p];
            next[p] = chosen;
        }
        choice = std::move(next);
        if (!changed)
            break;
    }
    std::vector<DirectionArc> smoothed(m);
    for (std::size_t p = 0; p < m; ++p)
        smoothed[p] = SingleDirectionArc(choice[p]);
    return smoothed;
}

namespace {

MdsSegment backboneSegment(const LayerAtoms& layer, std::size_t c, std::vector<std::int32_t> run)
{
    MdsSegment segment;
    segment.layer = layer.layer;
    segment.contour = std::int32_t(c);
    segment.arcs = AssignBackboneDirections(layer.contours[c], run);
    segment.atoms = std::move(run);
    return segment;
}

} // namespace

std::vector<MdsSegment> BuildClosedBackboneSegments(const LayerAtoms& layer,
                                                    std::uint64_t& unmachinable)
{
    std::vector<MdsSegment> segments;
    for (std::size_t c = 0; c < layer.contours.size(); ++c) {
        const std::vector<ContourAtom>& atoms = layer.contours[c];
        const auto n = std::int32_t(atoms.size());
        if (n == 0)
            continue;
        std::int32_t last = -1;
        for (std::int32_t i = 0; i < n; ++i)
            if (atoms[std::size_t(i)].arcs.empty()) {
                ++unmachinable;
                last = i;
            }
        if (last < 0) {
            std::vector<std::int32_t> all(std::size_t(n), 0);
            for (std::int32_t i = 0; i < n; ++i)
                all[std::size_t(i)] = i;
            MdsSegment segment = backboneSegment(layer, c, all);
            if (segment.atoms.size() >= 2) {
                segment.arcs = SmoothClosedBackbone(atoms, segment.atoms, segment.arcs);
                segment.closed_loop = true;
                segments.push_back(std::move(segment));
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
                segments.push_back(backboneSegment(layer, c, run));
            run.clear();
        }
        if (run.size() >= 2)
            segments.push_back(backboneSegment(layer, c, run));
    }
    return segments;
}

} // namespace FourAxis
