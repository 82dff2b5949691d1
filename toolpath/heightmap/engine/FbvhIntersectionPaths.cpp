// Joining the inside spans of parallel raster lines into zigzag paths: the
// end of one span is joined to the nearest start of the next line's spans
// along the boundary, vertex by vertex, so the link stays on the outline.
// Spans a round cannot join are collected and joined in the next round.
// Two forms: plain 2D spans (the clearing layers) and 3D runs that follow
// the height map (the low contour passes); they share the adjacency test,
// the entry choice and the boundary walk, and differ in the walk's sense
// and the height of the link.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fbvh {
namespace {

// Whether a line starting at `first` lies one stepOver from the chain's end
// across the lines (x for lines along Y, y for lines along X).
bool nextToChain(const glm::dvec2& first, const glm::dvec2& end, int direction, float stepOver)
{
    const double d = direction != 0 ? first.x - end.x : first.y - end.y;
    return !(std::fabs(std::fabs(d) - double(stepOver)) > double(0.1f));
}

// The crossing a line is entered at: among the span starts (even indices)
// or span ends (odd), the one nearest the chain's end; the later one on a
// tie. A line without such a crossing is out of range.
std::size_t chooseEntry(const std::vector<glm::dvec2>& hits, const glm::dvec2& end, bool odd)
{
    std::size_t best = hits.size();
    double bestDistance = 0.0;
    for (std::size_t i = odd ? 1 : 0; i < hits.size(); i += 2) {
        const double d = glm::distance(hits[i], end);
        if (best == hits.size() || d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best == hits.size())
        throw std::out_of_range("A raster line has no crossing to enter it at.");
    return best;
}

// The boundary vertices between two edges: forward from vertex from + 1 up
// to and including vertex to, or backward from vertex from down to vertex
// to + 1, wrapping around; nothing when both are the same edge.
template <typename Visit>
void walkBoundary(const std::vector<glm::dvec2>& points, int from, int to, bool forward,
                  Visit visit)
{
    const int n = int(points.size());
    if (from < 0 || from >= n || to < 0 || to >= n)
        throw std::out_of_range("A boundary edge index lies outside the boundary.");
    if (from == to)
        return;
    int i = from;
    if (forward) {
        do {
            i = (i + 1) % n;
            visit(points[std::size_t(i)]);
        } while (i != to);
    } else {
        while (i != to) {
            visit(points[std::size_t(i)]);
            i = (i - 1 + n) % n;
        }
    }
}

using Lines = std::vector<std::vector<glm::dvec2>>;
using Edges = std::vector<std::vector<int>>;
using Runs = std::map<int, std::vector<std::vector<glm::vec3>>>;

// The crossings of a line other than the two a round used, with their
// edges; nothing when none remain.
void keepOthers(const std::vector<glm::dvec2>& hits, const std::vector<int>& edges,
                std::size_t entry, std::size_t exit, Lines& restHits, Edges& restEdges)
{
    std::vector<glm::dvec2> h;
    std::vector<int> e;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (i == entry || i == exit)
            continue;
        h.push_back(hits[i]);
        e.push_back(edges.at(i));
    }
    if (h.empty())
        return;
    restHits.push_back(std::move(h));
    restEdges.push_back(std::move(e));
}

const std::vector<glm::vec3>& runOf(const Runs& runs, int key, std::size_t index)
{
    static const std::vector<glm::vec3> none;
    const auto found = runs.find(key);
    if (found == runs.end() || index >= found->second.size())
        return none;
    return found->second[index];
}

} // namespace

std::vector<std::vector<glm::dvec2>> FBVH::getIntersectionsPathes(glm::polygon boundary,
                                                                  Lines lineHits, Edges lineEdges,
                                                                  int direction) const
{
    std::vector<std::vector<glm::dvec2>> result;
    const std::vector<glm::dvec2>& b = boundary.points;
    while (!lineHits.empty()) {
        std::vector<glm::dvec2> path;
        Lines restHits;
        Edges restEdges;
        glm::dvec2 end(0.0);
        int endEdge = 0;
        for (std::size_t k = 0; k < lineHits.size(); ++k) {
            const std::vector<glm::dvec2>& hits = lineHits[k];
            const std::vector<int>& edges = lineEdges.at(k);
            std::size_t entry = 0;
            std::size_t exit = 1;
            if (k == 0) {
                path.push_back(hits.at(0));
            } else {
                if (!nextToChain(hits.at(0), end, direction, stepOver)) {
                    restHits.insert(restHits.end(), lineHits.begin() + std::ptrdiff_t(k),
                                    lineHits.end());
                    restEdges.insert(restEdges.end(), lineEdges.begin() + std::ptrdiff_t(k),
                                     lineEdges.end());
                    break;
                }
                const bool odd = k % 2 == 1;
                entry = chooseEntry(hits, end, odd);
                exit = odd ? entry - 1 : entry + 1;
                walkBoundary(b, endEdge, edges.at(entry), !odd,
                             [&](const glm::dvec2& p) { path.push_back(p); });
                path.push_back(hits[entry]);
            }
            path.push_back(hits.at(exit));
            end = hits.at(exit);
            endEdge = edges.at(exit);
            keepOthers(hits, edges, entry, exit, restHits, restEdges);
        }
        if (!path.empty())
            result.push_back(std::move(path));
        lineHits = std::move(restHits);
        lineEdges = std::move(restEdges);
    }
    return result;
}

std::vector<std::vector<glm::vec3>> FBVH::getIntersectionsPathes(glm::polygon boundary,
                                                                 Lines lineHits, Edges lineEdges,
                                                                 Runs runs, int direction) const
{
    std::vector<std::vector<glm::vec3>> result;
    const std::vector<glm::dvec2>& b = boundary.points;
    for (;;) {
        std::vector<glm::vec3> chain;
        Lines restHits;
        Edges restEdges;
        Runs restRuns;
        // The line's runs but the one used go with its leftover crossings.
        const auto keepRunsBut = [&](int key, std::size_t used) {
            const auto found = runs.find(key);
            std::vector<std::vector<glm::vec3>> others;
            if (found != runs.end())
                for (std::size_t r = 0; r < found->second.size(); ++r)
                    if (r != used)
                        others.push_back(found->second[r]);
            restRuns[int(restHits.size())] = std::move(others);
        };
        glm::dvec2 end(0.0);
        int endEdge = 0;
        for (std::size_t i = 0; i < lineHits.size(); ++i) {
            const std::vector<glm::dvec2>& hits = lineHits[i];
            const std::vector<int>& edges = lineEdges.at(i);
            const int key = int(i) + 1;
            const bool odd = i % 2 == 1;
            std::size_t entry = 0;
            if (i == 0) {
                const std::vector<glm::vec3>& run = runOf(runs, key, 0);
                chain.insert(chain.end(), run.begin(), run.end());
            } else {
                if (!nextToChain(hits.at(0), end, direction, stepOver)) {
                    for (std::size_t j = i; j < lineHits.size(); ++j) {
                        restHits.push_back(lineHits[j]);
                        restEdges.push_back(lineEdges.at(j));
                        const auto found = runs.find(int(j) + 1);
                        restRuns[int(restHits.size())] =
                            found != runs.end() ? found->second
                                                : std::vector<std::vector<glm::vec3>>();
                    }
                    break;
                }
                entry = chooseEntry(hits, end, odd);
                std::vector<glm::vec3> run = runOf(runs, key, entry / 2);
                // Lines along X walk back on even lines, lines along Y
                // forward; the link takes the height of the run's end that
                // lies on the walk's side.
                const bool forward = (direction == 0) == odd;
                const bool fromFirst = (direction == 0) != odd;
                float z = chain.empty() ? 0.0f : chain.back().z;
                if (!run.empty())
                    z = fromFirst ? run.front().z : run.back().z;
                walkBoundary(b, endEdge, edges.at(entry), forward, [&](const glm::dvec2& p) {
                    chain.emplace_back(float(p.x), float(p.y), z);
                });
                if (odd)
                    std::reverse(run.begin(), run.end());
                chain.insert(chain.end(), run.begin(), run.end());
            }
            const std::size_t exit = odd ? entry - 1 : entry + 1;
            end = hits.at(exit);
            endEdge = edges.at(exit);
            const std::size_t count = restHits.size();
            keepOthers(hits, edges, entry, exit, restHits, restEdges);
            if (restHits.size() > count)
                keepRunsBut(key, entry / 2);
        }
        result.push_back(std::move(chain));
        if (restHits.empty())
            break;
        lineHits = std::move(restHits);
        lineEdges = std::move(restEdges);
        runs = std::move(restRuns);
    }
    return result;
}

} // namespace fbvh
