/*
 * Prepares passes for the tab engine in SupportPathProcessingNewNew and puts the lifted result
 * back into the caller's list. Tab objects first become plain profiles. The lifting steps then
 * tell the engine which vertices make up a pass, by contour, by helix lap or by move kind, with
 * the first and last index both inclusive. Lifting can change the number of vertices, so indices
 * behind a lifted pass do not stay valid.
 */
#include "toolpath/engine/LayerTabSteps.h"

#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/CuboidSupport.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathSupportPoint.h"
#include "toolpath/engine/TriangleSupport.h"

#include <algorithm>
#include <cmath>

namespace OffsetEngine {

namespace {

namespace Profiles = SupportPathProcessingNewNew;

bool isCut(const PathVertex& v)
{
    return v.moveKind == PathVertex::kCut;
}

double xyDistance(const PathVertex& a, const PathVertex& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

PathVertex cutAt(const glm::dvec2& p, double z)
{
    return PathVertex{p.x, p.y, z, PathVertex::kCut};
}

} // namespace

ProfileList collectSupportProfiles(const SupportList& supports)
{
    ProfileList profiles;
    for (const auto& tab : supports) {
        if (!tab)
            continue;
        SupportProfile p;
        if (const auto* cuboid = dynamic_cast<const CuboidSupport*>(tab.get())) {
            // The sixth value tells the shapes apart, 0 for a cuboid and 1 for a triangle. The
            // last is half of size.y, so a size.y of 6 is stored as 3.
            p = {cuboid->position.x,  cuboid->position.y, cuboid->size.x,
                 cuboid->topHeight,   cuboid->footHeight, 0,
                 cuboid->size.y / 2.0};
        } else if (const auto* triangle = dynamic_cast<const TriangleSupport*>(tab.get())) {
            p = {triangle->position.x,
                 triangle->position.y,
                 triangle->size.x,
                 triangle->topHeight,
                 triangle->footHeight,
                 1,
                 static_cast<double>(triangle->size.y) / 2.0};
        } else if (dynamic_cast<const PathSupportPoint*>(tab.get())) {
            continue; // the profile engine has no sphere
        } else {
            Profiles::fail("unsupported PathSupport type in NewNew processing");
        }
        profiles.push_back(p);
    }
    return profiles;
}

std::vector<PathVertex> contourLoopVertices(const glm::polygon& polygon)
{
    std::vector<PathVertex> loop;
    loop.reserve(polygon.points.size() + 1);
    for (const glm::dvec2& p : polygon.points)
        loop.push_back(cutAt(p, PathContant::working_height));
    // A closed square of 4 points becomes 5 vertices, so that its last side is there to be
    // measured and lifted. A polygon that already repeats its first point gets no second copy.
    if (polygon.closed && loop.size() > 1 && xyDistance(loop.front(), loop.back()) > 1e-7)
        loop.push_back(loop.front());
    return loop;
}

void closePassAtContourStart(std::vector<PathVertex>& out, size_t start,
                             const glm::polygon& polygon)
{
    if (start >= out.size() || !polygon.closed || polygon.points.size() < 2)
        return;
    const glm::dvec2 first = polygon.points.front();
    const PathVertex& last = out.back();
    const double h = PathContant::working_height;
    // The height counts as well: a pass that ends over its first point but above the working
    // height still gets a cut down to it.
    if (std::abs(last.x - first.x) > 1e-12 || std::abs(last.y - first.y) > 1e-12 ||
        std::abs(last.z - h) > 1e-9)
        out.push_back(cutAt(first, h));
}

void liftContourPasses(const ProfileList& profiles, std::vector<PathVertex>& out, size_t start,
                       const glm::polygon& polygon)
{
    // Closing comes before the size test because it may add the second vertex that makes a pass
    // out of one.
    closePassAtContourStart(out, start, polygon);
    if (start >= out.size() || out.size() - start < 2)
        return;
    const std::vector<PathVertex> written(out.begin() + static_cast<long>(start), out.end());
    const std::vector<PathVertex> loop = contourLoopVertices(polygon);
    Profiles::SupportPathResult lifted =
        Profiles::liftAlongContour(written, profiles, loop, polygon.closed);
    // The flat tail is cut off and the lifted one appended, since the two may differ in length.
    // This is why `written` has to be a copy.
    out.resize(start);
    out.insert(out.end(), lifted.path.begin(), lifted.path.end());
}

// Writes one lap whose height runs from `start` to `end` in proportion to the distance covered.
// c.perimeter must be the length of c.loop and not 0, as it is divided by.
void addHelixLoop(const HelixContext& c, bool rapidFirst, bool floor, double start, double end)
{
    if (c.loop.empty())
        return;
    const double bottom = -static_cast<double>(c.param.endDepth);
    std::vector<PathVertex> lap;
    lap.reserve(c.loop.size());
    double s = 0.0;
    for (size_t i = 0; i < c.loop.size(); ++i) {
        if (i > 0)
            s += xyDistance(c.loop[i - 1], c.loop[i]);
        // On a square of side 10, a lap from 0 to -2 has its corners at 0, -0.5, -1 and -1.5. The
        // last vertex takes `end` itself, so rounding in the summed length cannot leave a step
        // between laps.
        double z = i + 1 == c.loop.size() ? end : s / c.perimeter * (end - start) + start;
        // With an end depth of 5, a lap from -4 to -6 reaches -5 halfway round and stays flat from
        // there.
        if (floor)
            z = std::max(z, bottom);
        PathVertex v{c.loop[i].x, c.loop[i].y, z, PathVertex::kCut};
        // Without rapidFirst the lap goes on in the material from where the one before it ended.
        if (i == 0 && rapidFirst)
            v.moveKind = PathVertex::kRapid;
        lap.push_back(v);
    }
    const int last = static_cast<int>(lap.size()) - 1;
    std::vector<Profiles::Pass> passes;
    if (last > 0)
        passes.push_back({0, last, true});
    const Profiles::SupportPathResult lifted = Profiles::processPasses(lap, c.profiles, passes);
    c.out.insert(c.out.end(), lifted.path.begin(), lifted.path.end());
}

void liftPassesByKinds(const ProfileList& profiles, std::vector<PathVertex>& path)
{
    std::vector<Profiles::Pass> passes;
    const auto close = [&](size_t a, size_t i) {
        // A run covers a up to but not including i, and needs two vertices to hold a move. For
        // rapid, cut, cut, rapid, cut the passes are 0 to 2 and 3 to 4; of two rapids in a row the
        // first makes no pass.
        if (i >= a + 2) {
            const size_t last = i - 1;
            passes.push_back({static_cast<int>(a), static_cast<int>(last),
                              xyDistance(path[a], path[last]) <= 1e-7});
        }
    };
    size_t a = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        if (isCut(path[i]))
            continue;
        close(a, i);
        // The vertex that is no cut starts the next pass, because the first cut sets out from it.
        a = i;
    }
    // No rapid follows the last run, so it is closed here.
    if (!path.empty())
        close(a, path.size());
    path = Profiles::processPasses(path, profiles, passes).path;
}

void insertFeedEntryVertices(std::vector<PathVertex>& out)
{
    if (out.size() < 2)
        return;
    std::vector<PathVertex> result;
    // At most one vertex is added for each one read, so the list never has to grow again.
    result.reserve(out.size() * 2);
    for (size_t i = 0; i < out.size(); ++i) {
        result.push_back(out[i]);
        if (i + 1 >= out.size())
            continue;
        const PathVertex& v = out[i];
        const PathVertex& next = out[i + 1];
        const bool differs = std::abs(v.x - next.x) > 1e-12 || std::abs(v.y - next.y) > 1e-12 ||
                             std::abs(v.z - next.z) > 1e-9;
        // A rapid to A followed by a cut to B becomes rapid A, cut A, cut B. The first vertex of
        // the list gets its copy even if it is a cut itself, and a move of no length gets none.
        if (isCut(next) && (i == 0 || !isCut(v)) && differs) {
            PathVertex feed = v;
            feed.moveKind = PathVertex::kCut;
            feed.flag = 0;
            result.push_back(feed);
        }
    }
    out = std::move(result);
}

} // namespace OffsetEngine
