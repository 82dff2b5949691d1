// Moves between dropped samples over walls and edges. Each sample alone
// stands clear of the model, but the straight move to its neighbour can
// still cut whatever rises between them: a wall the cutter meets between
// two samples, or the edge its side rolls over. Samples over a crest
// sharper than the cutter, and both samples of a move whose rise bends
// away from its neighbours', are asked again with a footprint twice as
// fine (the grid's cells reach an edge up to a cell late); points between
// the two of such a move are asked too, and where the surface between
// stands above the straight move, the move is cut as steps: along at the
// higher height, then straight up or down.
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/KnifeProfile.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace fbvh {

namespace {

using Piece = std::vector<glm::vec3>;

// How far the surface may stand above a move before the move is refined.
constexpr float kJoinTolerance = 0.02f;
// Points asked between two samples whose move is looked at.
constexpr int kJoinProbes = 3;

float planar(const glm::vec3& a, const glm::vec3& b)
{
    return glm::length(glm::vec2(b) - glm::vec2(a));
}

// The rise from `from` to `to` set against the rise the neighbouring move
// (`before` to `from`'s side) would give over the same length.
bool bendsFrom(const glm::vec3& near, const glm::vec3& far, const glm::vec3& from,
               const glm::vec3& to)
{
    const float span = planar(near, far);
    if (span < 1e-6f)
        return std::fabs(to.z - from.z) > kJoinTolerance;
    const float expected = (far.z - near.z) * planar(from, to) / span;
    return std::fabs((to.z - from.z) - expected) > kJoinTolerance;
}

// Whether the move from sample i to i + 1 may pass under the surface: its
// rise is not the rise of the moves beside it (a straight slope, however
// steep, keeps its rise). A move on the spot cuts nothing new.
bool mayCutBetween(const Piece& p, std::size_t i)
{
    const glm::vec3& a = p[i];
    const glm::vec3& b = p[i + 1];
    if (planar(a, b) < 1e-6f)
        return false;
    const bool before = i > 0;
    const bool after = i + 2 < p.size();
    if (!before && !after)
        return std::fabs(b.z - a.z) > kJoinTolerance;
    return (before && bendsFrom(p[i - 1], a, a, b)) || (after && bendsFrom(p[i + 2], b, b, a));
}

// Whether the cutter may rest on an edge or a corner at sample i: the path
// goes over a crest curved more sharply than the cutter itself (a smooth
// surface, offset by the cutter, curves less; there the plain footprint
// stands within thousandths of the true height), or the height changes
// by more than the tolerance to a neighbour it has on one side only.
bool onACrest(const Piece& p, std::size_t i, double reach)
{
    const bool before = i > 0 && planar(p[i - 1], p[i]) > 1e-6f;
    const bool after = i + 1 < p.size() && planar(p[i], p[i + 1]) > 1e-6f;
    if (before && after) {
        const double h1 = planar(p[i - 1], p[i]);
        const double h2 = planar(p[i], p[i + 1]);
        const double s1 = double(p[i].z - p[i - 1].z) / h1;
        const double s2 = double(p[i + 1].z - p[i].z) / h2;
        const double slope = 0.5 * (s1 + s2);
        const double curvature = (s1 - s2) / (0.5 * (h1 + h2)) / std::pow(1.0 + slope * slope, 1.5);
        return curvature > 0.5 / reach;
    }
    if (before)
        return std::fabs(p[i].z - p[i - 1].z) > kJoinTolerance;
    if (after)
        return std::fabs(p[i + 1].z - p[i].z) > kJoinTolerance;
    return false;
}

// The footprint moved by `shift` (mm) against its cells, one cell wider
// on every side: asked at a point moved by `shift`, its rays fall between
// the plain footprint's.
HeightMap<float> shiftedFootprint(const FBVH& e, const glm::vec2& shift)
{
    const HeightMap<float>& plain = *e.knifeHeightMap;
    HeightMap<float> map(plain.width + 2, plain.height + 2);
    const KnifeProfile& profile = e.knifeProfile;
    for (int row = 0; row < map.height; ++row)
        for (int c = 0; c < map.width; ++c) {
            const glm::vec2 offset(footprintCellOffset(c, map.width, e.cellSize) + shift.x,
                                   footprintCellOffset(row, map.height, e.cellSize) + shift.y);
            const double q = double(glm::length(offset));
            map.data[std::size_t(row) * std::size_t(map.width) + std::size_t(c)] =
                q < profile.reach ? float(profile.height(q)) + e.knifeHeight : -1.0f;
        }
    return map;
}

// The tip heights over the points with the footprint and three copies
// moved half a cell along x, along y and along both: the cells of a grid
// twice as fine. The plain footprint alone where its shape is not known.
std::vector<float> finerHeights(const FBVH& e, const std::vector<glm::vec3>& points)
{
    std::vector<float> heights = dropHeights(e, points, *e.knifeHeightMap);
    if (!e.knifeProfile.known() || heights.size() != points.size())
        return heights;
    const float half = 0.5f * e.cellSize;
    for (const glm::vec2 shift :
         {glm::vec2(half, 0.0f), glm::vec2(0.0f, half), glm::vec2(half, half)}) {
        std::vector<glm::vec3> moved;
        moved.reserve(points.size());
        for (const glm::vec3& p : points)
            moved.emplace_back(p.x + shift.x, p.y + shift.y, p.z);
        const std::vector<float> more = dropHeights(e, moved, shiftedFootprint(e, shift));
        for (std::size_t k = 0; k < heights.size() && k < more.size(); ++k)
            heights[k] = std::max(heights[k], more[k]);
    }
    return heights;
}

// Whether the straight move from a to b keeps clear of the surface the
// probes between them show. Between two neighbouring points the surface
// stands no higher than the higher of them (a wall met between them
// rises to the far one's height, an edge left behind falls from the near
// one's), so the move must stay within the tolerance of that height over
// every stretch.
bool staysAbove(const glm::vec3& a, const Piece& probes, const glm::vec3& b)
{
    glm::vec3 from = a;
    float t = 0.0f;
    const float step = 1.0f / float(probes.size() + 1);
    const auto moveZ = [&](float at) { return a.z + (b.z - a.z) * at; };
    for (std::size_t m = 0; m <= probes.size(); ++m) {
        const glm::vec3& to = m < probes.size() ? probes[m] : b;
        const float lowest = std::min(moveZ(t), moveZ(t + step));
        if (std::max(from.z, to.z) > lowest + kJoinTolerance)
            return false;
        from = to;
        t += step;
    }
    return true;
}

// The points that replace the straight move from a to b through the
// probes: where neighbours differ in height, along at the higher one and
// straight up or down at the lower one's place. Ends with b.
Piece steppedMove(const glm::vec3& a, const Piece& probes, const glm::vec3& b)
{
    Piece out;
    glm::vec3 from = a;
    const auto stepTo = [&](const glm::vec3& to) {
        if (std::fabs(to.z - from.z) > kJoinTolerance)
            out.push_back(from.z > to.z ? glm::vec3(to.x, to.y, from.z)
                                        : glm::vec3(from.x, from.y, to.z));
        out.push_back(to);
        from = to;
    };
    for (const glm::vec3& p : probes)
        stepTo(p);
    stepTo(b);
    return out;
}

} // namespace

void FBVH::refineSurfaceJoins(std::vector<std::vector<glm::vec3>>& pieces) const
{
    if (!meshBvh || !knifeHeightMap)
        return;
    // Samples on a crest asked again on the finer footprint: the plain
    // one reaches an edge up to a cell late, most where the cutter's side
    // meets it.
    std::vector<std::pair<std::size_t, std::size_t>> crests;
    std::vector<glm::vec3> points;
    for (std::size_t k = 0; k < pieces.size(); ++k)
        for (std::size_t i = 0; i < pieces[k].size(); ++i)
            if (onACrest(pieces[k], i, knifeProfile.reach)) {
                crests.emplace_back(k, i);
                points.push_back(pieces[k][i]);
            }
    std::vector<float> heights = finerHeights(*this, points);
    for (std::size_t n = 0; n < crests.size() && n < heights.size(); ++n) {
        glm::vec3& p = pieces[crests[n].first][crests[n].second];
        p.z = std::max(p.z, heights[n]);
    }

    // The moves that may pass under the surface: both samples (one may
    // stand level with the next and so not yet have been asked again) and
    // the probes between them, in one query.
    constexpr std::size_t kEach = kJoinProbes + 2;
    std::vector<std::pair<std::size_t, std::size_t>> joins;
    points.clear();
    for (std::size_t k = 0; k < pieces.size(); ++k)
        for (std::size_t i = 0; i + 1 < pieces[k].size(); ++i)
            if (mayCutBetween(pieces[k], i)) {
                joins.emplace_back(k, i);
                const glm::vec3& a = pieces[k][i];
                const glm::vec3& b = pieces[k][i + 1];
                points.push_back(a);
                for (int m = 1; m <= kJoinProbes; ++m)
                    points.push_back(a + (b - a) * (float(m) / float(kJoinProbes + 1)));
                points.push_back(b);
            }
    if (joins.empty())
        return;
    heights = finerHeights(*this, points);
    if (heights.size() != points.size())
        return;
    for (std::size_t n = 0; n < joins.size(); ++n) {
        Piece& p = pieces[joins[n].first];
        p[joins[n].second].z = std::max(p[joins[n].second].z, heights[n * kEach]);
        p[joins[n].second + 1].z =
            std::max(p[joins[n].second + 1].z, heights[n * kEach + kEach - 1]);
    }
    std::vector<Piece> stepped(joins.size());
    for (std::size_t n = 0; n < joins.size(); ++n) {
        const Piece& p = pieces[joins[n].first];
        const glm::vec3& a = p[joins[n].second];
        const glm::vec3& b = p[joins[n].second + 1];
        Piece probes;
        for (std::size_t m = 1; m + 1 < kEach; ++m)
            probes.emplace_back(points[n * kEach + m].x, points[n * kEach + m].y,
                                heights[n * kEach + m]);
        if (!staysAbove(a, probes, b)) {
            stepped[n] = steppedMove(a, probes, b);
            stepped[n].pop_back(); // b stays where it is
        }
    }
    // From the last, so that the earlier places stay where they were.
    for (std::size_t n = joins.size(); n-- > 0;) {
        Piece& p = pieces[joins[n].first];
        p.insert(p.begin() + std::ptrdiff_t(joins[n].second + 1), stepped[n].begin(),
                 stepped[n].end());
    }
}

} // namespace fbvh
