// A prepared toolpath through the engine: its cutting runs become groups of
// points (each starting where the tool stood before the run), dropped onto
// the model and laid out as pocket passes.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <algorithm>
#include <utility>

namespace fbvh {

namespace {

bool isCutting(const PathVertex& v)
{
    return v.moveKind != PathVertex::kRapid;
}

glm::vec3 positionOf(const PathVertex& v)
{
    return glm::vec3(float(v.x), float(v.y), float(v.z));
}

bool sameRings(const std::vector<PathVertex>& a, const std::vector<PathVertex>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PathVertex& p, const PathVertex& q) {
                          return p.x == q.x && p.y == q.y && p.z == q.z && p.moveKind == q.moveKind;
                      });
}

} // namespace

std::vector<std::vector<glm::vec3>>
FBVH::getDataFromPathVertex(const std::vector<PathVertex>& list) const
{
    std::vector<PathVertex> v;
    v.reserve(list.size());
    for (const PathVertex& p : list) {
        if (!v.empty() && !isCutting(p) && !isCutting(v.back()) && v.back().x == p.x &&
            v.back().y == p.y && v.back().z == p.z)
            v.back() = p;
        else
            v.push_back(p);
    }
    std::vector<std::vector<glm::vec3>> groups;
    if (v.size() < 2)
        return groups;
    std::vector<glm::vec3> open;
    // Where the open group's cutting part ends: positions of non-cutting
    // moves after it belong to the group only once another run follows.
    std::size_t cutEnd = 0;
    const std::size_t n = v.size();
    for (std::size_t i = 1; i < n; ++i) {
        const PathVertex& prev = v[i - 1];
        const PathVertex& cur = v[i];
        const glm::vec3 p = positionOf(prev);
        if (isCutting(cur)) {
            if (!isCutting(prev) && !open.empty()) {
                groups.push_back(std::move(open));
                open.clear();
            }
            const std::vector<glm::vec3> s = getSegDataFormTwoPoints(p, positionOf(cur));
            open.insert(open.end(), s.begin(), s.end());
            if (i == n - 1) {
                if (open.empty() || open.back() != positionOf(cur))
                    open.push_back(positionOf(cur));
                groups.push_back(std::move(open));
                open.clear();
            }
            cutEnd = open.size();
        } else {
            if (open.empty() || open.back() != p)
                open.push_back(p);
            if (isCutting(prev))
                cutEnd = open.size();
        }
    }
    // A list that ends on non-cutting moves (a final retract) still cuts
    // its last run, up to its last cutting point.
    if (!open.empty() && cutEnd > 0) {
        open.resize(cutEnd);
        groups.push_back(std::move(open));
    }
    return groups;
}

void FBVH::genToScene(const std::vector<PathVertex>& list, bool finishing, bool pocketPath,
                      int /*unused*/)
{
    if (pocketPath) {
        pathVertex = getPocket3DPathVertex(list, finishing);
        return;
    }
    std::vector<std::vector<glm::vec3>> pieces =
        getSafeHeightPathVertexNew(getDataFromPathVertex(list));
    if (finishing || !levelRings) {
        pathVertex = getPocket3DPathVertex(std::move(pieces), finishing);
        return;
    }
    // Levels between two floors open the same regions: their rings are
    // laid over the part once.
    LevelRings own;
    const auto ownRings = [this, &own](float level, float above) -> const LevelRings& {
        LevelRings next = levelRings(level, above);
        if (sameRings(next.rings, own.rings))
            return own;
        next.draped = getSafeHeightPathVertexNew(getDataFromPathVertex(next.rings));
        own = std::move(next);
        return own;
    };
    pathVertex = getPocket3DPathVertex(std::move(pieces), false, ownRings);
}

} // namespace fbvh
