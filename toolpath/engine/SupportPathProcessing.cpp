// The tab-profile engine's checks and its general entry point, processPasses.
#include "toolpath/engine/SupportPathProcessing.h"

#include "toolpath/engine/SupportProfileHeight.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace SupportPathProcessingNewNew {

namespace {

// Throws on the first unusable profile, before any arc position is computed from it.
void checkProfiles(const std::vector<SupportProfile>& profiles)
{
    for (const SupportProfile& p : profiles) {
        bool ok = std::isfinite(p.centerX) && std::isfinite(p.centerY) && std::isfinite(p.width) &&
                  std::isfinite(p.topZ) && p.width > kNoLength;
        // The foot height matters only for shape 1, so other shapes may leave it unset; here the
        // top must lie clearly above it.
        if (p.shape == 1)
            ok = ok && std::isfinite(p.footZ) && p.topZ - p.footZ > 1e-9;
        // A reach must be a distance; NaN would silently admit nothing.
        if (p.reach)
            ok = ok && !std::isnan(*p.reach) && *p.reach >= 0.0;
        if (!ok)
            fail("invalid support position, width or height");
    }
}

void checkPass(const Pass& pass, const Pass* previous, const std::vector<PathVertex>& path)
{
    const int n = static_cast<int>(path.size());
    // Passes must follow path order but may share a vertex: after a pass ending at 10 the next may
    // start at 10, not at 9. Each needs at least one segment.
    if (pass.first < 0 || (previous && pass.first < previous->last) || pass.last >= n ||
        pass.first >= pass.last)
        fail("invalid or overlapping Pass ranges");
    // The arc length of a cyclic pass is the full lap only if its last vertex returns to the
    // first. Just XY is compared, so the height may differ, as on a ramp.
    if (pass.cyclic && xyDistance(path[static_cast<size_t>(pass.first)],
                                  path[static_cast<size_t>(pass.last)]) > kSamePoint)
        fail("cyclic Pass must have explicit matching XY endpoints");
}

// Adds the spans of one tab window [lo, hi] centred at q to the cut
// segments of the pass.
void addWindowSpans(const std::vector<PathVertex>& path, const Pass& pass,
                    const std::vector<double>& s, const SupportProfile& profile, double q,
                    double lo, double hi, double h, std::vector<std::vector<LiftSpan>>& spans)
{
    const int count = pass.last - pass.first;
    for (int k = 0; k < count; ++k) {
        const size_t segment = static_cast<size_t>(pass.first + k);
        // The move kind of a segment is stored on its end vertex. Rapids are skipped and keep
        // their height.
        if (!isCut(path[segment + 1]))
            continue;
        // `s` starts at 0 for each pass and is indexed from the pass's first vertex, whereas
        // `spans` is indexed by path segment, so all passes can fill the same table.
        const double s0 = s[static_cast<size_t>(k)];
        const double s1 = s[static_cast<size_t>(k) + 1];
        const double len = s1 - s0;
        if (len <= kNoLength) {
            // A vertical move inside the window stands at the tab's height.
            if (lo <= s0 && s0 <= hi) {
                const double z = profileHeight(profile, s0, q, h);
                spans[segment].push_back({0.0, 1.0, z, z});
            }
            continue;
        }
        // Clips the window to the segment and turns it into fractions: a window of 4 to 8 on a
        // segment from 6 to 16 gives 0 to 0.2.
        const double wA = std::max(lo, s0);
        const double wB = std::min(hi, s1);
        if (wB - wA <= kNoLength)
            continue;
        std::vector<double> points{wA};
        if (profile.shape == 1 && wA < q && q < wB)
            points.push_back(q);
        points.push_back(wB);
        // Heights are measured from the centre with the full half width, even where the window was
        // clipped. A tab cut off by a corner or the end of the pass keeps its slope instead of
        // being squeezed.
        for (size_t j = 0; j + 1 < points.size(); ++j)
            spans[segment].push_back({(points[j] - s0) / len, (points[j + 1] - s0) / len,
                                      profileHeight(profile, points[j], q, h),
                                      profileHeight(profile, points[j + 1], q, h)});
    }
}

} // namespace

// Callers carry on as if this never returns, so it has to throw.
void fail(const std::string& message)
{
    throw std::runtime_error("SupportPathProcessingNewNew: " + message);
}

void checkVertexCount(size_t count)
{
    if (count > kMaxPathVertices)
        fail("too many input vertices");
}

// Later steps sort and compare values derived from these coordinates; a NaN would break the
// ordering std::sort relies on.
void checkPath(const std::vector<PathVertex>& path)
{
    checkVertexCount(path.size());
    for (const PathVertex& v : path)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) ||
            !std::isfinite(v.spindleAngle))
            fail("non-finite input coordinate or spindle angle");
}

// Places each tab at the nearest point of each pass, at most once per pass, and collects the lift
// spans of all passes before building the path in one go. Bad input throws rather than returning a
// partial result.
SupportPathResult processPasses(const std::vector<PathVertex>& path,
                                const std::vector<SupportProfile>& profiles,
                                const std::vector<Pass>& passes)
{
    checkPath(path);
    // Returns before the profiles or passes are checked, so a path too short to cut accepts any of
    // them.
    if (path.size() < 2 || profiles.empty())
        return {path, {}, false};
    checkProfiles(profiles);

    std::vector<std::vector<LiftSpan>> spans(path.size() - 1);
    std::vector<SupportHit> hits;
    for (size_t p = 0; p < passes.size(); ++p) {
        const Pass& pass = passes[p];
        checkPass(pass, p > 0 ? &passes[p - 1] : nullptr, path);

        const int count = pass.last - pass.first;
        std::vector<double> s(static_cast<size_t>(count) + 1, 0.0);
        for (int k = 0; k < count; ++k) {
            const size_t i = static_cast<size_t>(pass.first + k);
            s[static_cast<size_t>(k) + 1] =
                s[static_cast<size_t>(k)] + xyDistance(path[i], path[i + 1]);
            // Finite coordinates can still add up to an infinite length.
            if (!std::isfinite(s[static_cast<size_t>(k) + 1]))
                fail("XY arc length overflow");
        }
        const double L = s.back();
        // A pass that only moves vertically has no arc on which to place a tab.
        if (L <= kNoLength)
            continue;

        for (size_t t = 0; t < profiles.size(); ++t) {
            const SupportProfile& profile = profiles[t];
            bool found = false;
            SupportHit best;
            for (int k = 0; k < count; ++k) {
                const size_t i = static_cast<size_t>(pass.first + k);
                const double len = s[static_cast<size_t>(k) + 1] - s[static_cast<size_t>(k)];
                // Rapids cannot hold a tab, and a vertical move has no direction to project on.
                // Vertical cuts are still raised later if they stand inside a window.
                if (len <= kNoLength || !isCut(path[i + 1]))
                    continue;
                const double x0 = path[i].x;
                const double y0 = path[i].y;
                const double dx = path[i + 1].x - x0;
                const double dy = path[i + 1].y - y0;
                // Fraction along the segment of the point nearest the tab's centre. From (0,0) to
                // (10,0) with the centre at (4,3), u is 0.4 and the distance 3.
                double u =
                    ((dx / len) * (profile.centerX - x0) + (dy / len) * (profile.centerY - y0)) /
                    len;
                if (!std::isfinite(u))
                    fail("projection overflow");
                // A centre beyond either end is measured to that end vertex.
                u = std::clamp(u, 0.0, 1.0);
                const double px = x0 + u * dx;
                const double py = y0 + u * dy;
                const double distance = std::hypot(profile.centerX - px, profile.centerY - py);
                // On equal distances the earlier segment stays, so a centre nearest to a shared
                // corner is assigned to the segment arriving there.
                if (found && !(distance < best.distance))
                    continue;
                found = true;
                best = SupportHit{t,
                                  p,
                                  pass.first + k,
                                  pass.first + k + 1,
                                  u,
                                  px,
                                  py,
                                  s[static_cast<size_t>(k)] + u * len,
                                  distance};
            }
            if (!found)
                continue;
            // Without a reach the tab is accepted at any distance.
            if (profile.reach && best.distance > *profile.reach)
                continue; // the pass runs outside the tab's band
            hits.push_back(best);

            const double h = profile.width / 2.0;
            if (h <= kNoLength)
                continue;
            // On a loop shorter than half the tab, the window is limited to one lap to each side.
            // The slope still uses the uncapped `h`.
            const double r = pass.cyclic ? std::min(h, L) : h;
            std::vector<double> centres{best.arcPosition};
            // The neighbouring copies carry the window over the seam. With L = 100, a tab at 98
            // and width 10, the middle copy covers 93 to 100 and the one at -2 covers 0 to 3. An
            // open pass has no seam, so its window simply ends with the pass.
            if (pass.cyclic)
                centres = {best.arcPosition - L, best.arcPosition, best.arcPosition + L};
            for (double q : centres) {
                const double lo = std::max(0.0, q - r);
                const double hi = std::min(L, q + r);
                if (hi - lo <= kNoLength)
                    continue;
                addWindowSpans(path, pass, s, profile, q, lo, hi, h, spans);
            }
        }
    }
    // The hits are returned even when no tab rises above the path, so `lifted` and not the hit
    // list tells whether the path changed.
    return buildLiftedPath(path, spans, std::move(hits));
}

} // namespace SupportPathProcessingNewNew
