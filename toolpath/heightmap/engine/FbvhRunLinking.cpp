// Run linking of one depth layer: the layer's samples fall into runs of
// neighbours; the runs are visited greedily, nearest end first, and every
// point is flagged where the move to the next one is too long to cut.
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/PocketPasses.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace fbvh {

namespace {

// Limit on each axis, not a true distance; a gap must stay below it to count.
constexpr double kNeighbourReach = 0.11;

// Leaves z out, so a change of height alone neither makes a run look farther away nor causes a
// lift.
float distanceXY(const glm::vec4& a, const glm::vec4& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Only the two ends are set. pathFinderNew takes a run without points as this case and writes both
// ends, so a lone sample comes out twice in the linked path.
LinkRun singlePointRun(const glm::vec4& p)
{
    LinkRun run;
    run.start = p;
    run.end = p;
    return run;
}

// Cuts the sequence only between consecutive samples: two that lie close together but are apart in
// the order are not joined here.
std::vector<LinkRun> runsOf(const std::vector<glm::vec4>& points)
{
    std::vector<LinkRun> runs;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // True on the last sample of a run already stored, which must not be stored again as a
        // lone point.
        const bool closesPrevious = i > 0 && areLayerNeighbours(points[i], points[i - 1]);
        if (i + 1 < n && areLayerNeighbours(points[i], points[i + 1])) {
            std::size_t r = 2;
            while (i + r < n && areLayerNeighbours(points[i + r - 1], points[i + r]))
                ++r;
            LinkRun run;
            run.start = points[i];
            run.end = points[i + r - 1];
            run.points.assign(points.begin() + std::ptrdiff_t(i),
                              points.begin() + std::ptrdiff_t(i + r));
            runs.push_back(std::move(run));
            // With samples 0 to 2 in one run, r is 3 and i goes from 0 to 1; the step makes it 2,
            // where closesPrevious holds and nothing is added.
            i += r - 2; // the loop's step lands on the run's end, which is skipped
            continue;
        }
        if (!closesPrevious)
            runs.push_back(singlePointRun(points[i]));
    }
    return runs;
}

} // namespace

// The test is a square in plan: an offset of (0.1, 0.1) passes although it is about 0.14 long,
// while (0.12, 0) fails.
bool areLayerNeighbours(const glm::vec4& a, const glm::vec4& b)
{
    return double(std::fabs(a.x - b.x)) < kNeighbourReach &&
           double(std::fabs(a.y - b.y)) < kNeighbourReach;
}

// The first run stays first and keeps its direction. Each later step compares both ends of every
// unvisited run with the current position, so the work grows with the square of the number of
// runs.
std::vector<LinkRun> sortSegmentsByNearest(const std::vector<LinkRun>& runs)
{
    std::vector<LinkRun> ordered;
    if (runs.empty())
        return ordered;
    ordered.reserve(runs.size());
    std::vector<bool> visited(runs.size(), false);
    ordered.push_back(runs.front());
    visited[0] = true;
    glm::vec4 position = ordered.back().end;
    for (std::size_t placed = 1; placed < runs.size(); ++placed) {
        double best = std::numeric_limits<double>::max();
        std::size_t bestIndex = 0;
        bool bestReversed = false;
        for (std::size_t j = 0; j < runs.size(); ++j) {
            if (visited[j])
                continue;
            const double g = distanceXY(position, runs[j].start);
            const double h = distanceXY(position, runs[j].end);
            // On a tie the run keeps its direction, and below the earlier run wins, so the order
            // is repeatable.
            const bool reversed = h < g;
            const double d = reversed ? h : g;
            if (d < best) {
                best = d;
                bestIndex = j;
                bestReversed = reversed;
            }
        }
        LinkRun next = runs[bestIndex];
        // Only the ends are swapped; the points keep their order, and the flag tells pathFinderNew
        // to read them backwards.
        if (bestReversed) {
            std::swap(next.start, next.end);
            next.reversed = true;
        }
        visited[bestIndex] = true;
        position = next.end;
        ordered.push_back(std::move(next));
    }
    return ordered;
}

// Overwrites w with the flag: 0 where the move to the next point is short enough, 1 where it is
// not. Fewer than two points are left untouched.
void FBVH::pathFinderNew(std::vector<glm::vec4>& points, bool /*unused*/, bool linkRuns) const
{
    if (points.size() < 2)
        return;
    // For a diameter of 6 this is 6.3, so a gap of 2 stays down; with linkRuns the limit becomes
    // about 1.05 and the same gap lifts.
    float threshold = 1.05f * toolDiameter;
    if (linkRuns) {
        std::vector<glm::vec4> linked;
        linked.reserve(points.size());
        for (const LinkRun& run : sortSegmentsByNearest(runsOf(points))) {
            if (run.points.empty()) {
                linked.push_back(run.start);
                linked.push_back(run.end);
            } else if (run.reversed) {
                linked.insert(linked.end(), run.points.rbegin(), run.points.rend());
            } else {
                linked.insert(linked.end(), run.points.begin(), run.points.end());
            }
        }
        points = std::move(linked);
        if (points.empty())
            return;
        // 1.05 mm; a cutter of no diameter makes it no number, so every
        // point but the first lifts.
        threshold = 1.05f * toolDiameter * (1.0f / toolDiameter);
    }
    // Counted after linking, since doubled lone samples can make the list longer than it came in.
    const std::size_t n = points.size();
    points[0].w = 0.0f;
    for (std::size_t i = 1; i < n; ++i) {
        if (i == n - 1)
            points[i].w = 1.0f;
        else
            points[i].w = distanceXY(points[i], points[i + 1]) < threshold ? 0.0f : 1.0f;
    }
}

} // namespace fbvh
