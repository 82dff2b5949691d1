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
#include "toolpath/heightmap/engine/BallContact.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/KnifeProfile.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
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
// twice as fine, cast in one walk. The plain footprint alone where its
// shape is not known, and with the exact contact for a ball.
std::vector<float> finerHeights(const FBVH& e, const std::vector<glm::vec3>& points)
{
    const ShiftedFootprint plain{e.knifeHeightMap.get(), {}};
    if (!e.knifeProfile.known())
        return dropHeights(e, points, {plain});
    // A ball's exact contact stands above anything its footprint's cells
    // find, the shifted copies' too.
    if (e.knifeProfile.kind == 2 && e.meshBvh) {
        std::vector<float> heights = dropHeights(e, points, {plain});
        raiseToBallContact(e, points, heights);
        return heights;
    }
    const float half = 0.5f * e.cellSize;
    const glm::vec2 shifts[] = {glm::vec2(half, 0.0f), glm::vec2(0.0f, half),
                                glm::vec2(half, half)};
    std::vector<HeightMap<float>> moved;
    for (const glm::vec2& shift : shifts)
        moved.push_back(shiftedFootprint(e, shift));
    std::vector<ShiftedFootprint> footprints{plain};
    for (std::size_t n = 0; n < moved.size(); ++n)
        footprints.push_back({&moved[n], shifts[n]});
    return dropHeights(e, points, footprints);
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

namespace {

constexpr std::size_t kUnasked = std::numeric_limits<std::size_t>::max();

// Samples on a crest asked again on the finer footprint: the plain one
// reaches an edge up to a cell late, most where the cutter's side meets
// it. Marks them in `refined` (a flag a sample).
void raiseCrests(const FBVH& e, std::vector<Piece>& pieces, std::vector<std::vector<char>>& refined)
{
    std::vector<std::pair<std::size_t, std::size_t>> crests;
    std::vector<glm::vec3> points;
    refined.clear();
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        refined.emplace_back(pieces[k].size(), char(0));
        for (std::size_t i = 0; i < pieces[k].size(); ++i)
            if (onACrest(pieces[k], i, e.knifeProfile.reach)) {
                crests.emplace_back(k, i);
                points.push_back(pieces[k][i]);
            }
    }
    const std::vector<float> heights = finerHeights(e, points);
    for (std::size_t n = 0; n < crests.size() && n < heights.size(); ++n) {
        glm::vec3& p = pieces[crests[n].first][crests[n].second];
        p.z = std::max(p.z, heights[n]);
        refined[crests[n].first][crests[n].second] = 1;
    }
}

// The moves that may pass under the surface, by their first sample, with
// the points one query asks for them: the probes between each move's
// samples (kJoinProbes from `probes[n]` on), and each of their samples
// not yet asked once (its place in the points in `asked`).
struct JoinQuery
{
    std::vector<std::pair<std::size_t, std::size_t>> joins;
    std::vector<std::size_t> probes;
    std::vector<std::vector<std::size_t>> asked;
    std::vector<glm::vec3> points;
};

JoinQuery joinQuery(const std::vector<Piece>& pieces, const std::vector<std::vector<char>>& refined)
{
    JoinQuery q;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        q.asked.emplace_back(pieces[k].size(), kUnasked);
        for (std::size_t i = 0; i + 1 < pieces[k].size(); ++i) {
            if (!mayCutBetween(pieces[k], i))
                continue;
            q.joins.emplace_back(k, i);
            const glm::vec3& a = pieces[k][i];
            const glm::vec3& b = pieces[k][i + 1];
            // A crest's sample already stands at its finer height.
            for (std::size_t end : {i, i + 1})
                if (!refined[k][end] && q.asked[k][end] == kUnasked) {
                    q.asked[k][end] = q.points.size();
                    q.points.push_back(pieces[k][end]);
                }
            q.probes.push_back(q.points.size());
            for (int m = 1; m <= kJoinProbes; ++m)
                q.points.push_back(a + (b - a) * (float(m) / float(kJoinProbes + 1)));
        }
    }
    return q;
}

} // namespace

void FBVH::refineSurfaceJoins(std::vector<std::vector<glm::vec3>>& pieces) const
{
    if (!meshBvh || !knifeHeightMap)
        return;
    std::vector<std::vector<char>> refined;
    raiseCrests(*this, pieces, refined);

    // The moves that may pass under the surface: their samples (one may
    // stand level with the next and so not yet have been asked again; each
    // asked once, however many such moves it ends) and the probes between
    // them, in one query.
    const JoinQuery q = joinQuery(pieces, refined);
    if (q.joins.empty())
        return;
    const std::vector<float> heights = finerHeights(*this, q.points);
    if (heights.size() != q.points.size())
        return;
    for (std::size_t k = 0; k < pieces.size(); ++k)
        for (std::size_t i = 0; i < pieces[k].size(); ++i)
            if (q.asked[k][i] != kUnasked)
                pieces[k][i].z = std::max(pieces[k][i].z, heights[q.asked[k][i]]);
    std::vector<Piece> stepped(q.joins.size());
    for (std::size_t n = 0; n < q.joins.size(); ++n) {
        const Piece& p = pieces[q.joins[n].first];
        const glm::vec3& a = p[q.joins[n].second];
        const glm::vec3& b = p[q.joins[n].second + 1];
        Piece probes;
        for (std::size_t m = q.probes[n]; m < q.probes[n] + kJoinProbes; ++m)
            probes.emplace_back(q.points[m].x, q.points[m].y, heights[m]);
        if (!staysAbove(a, probes, b)) {
            stepped[n] = steppedMove(a, probes, b);
            stepped[n].pop_back(); // b stays where it is
        }
    }
    // From the last, so that the earlier places stay where they were.
    for (std::size_t n = q.joins.size(); n-- > 0;) {
        Piece& p = pieces[q.joins[n].first];
        p.insert(p.begin() + std::ptrdiff_t(q.joins[n].second + 1), stepped[n].begin(),
                 stepped[n].end());
    }
}

} // namespace fbvh
