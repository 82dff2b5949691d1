// liftAlongContour: the tabs are placed on one contour loop and every path
// segment lying on that loop is lifted where a tab covers it, measured by
// arc position along the loop rather than along the path.
#include "toolpath/engine/SupportPathProcessing.h"

#include "toolpath/engine/SupportProfileHeight.h"

#include <algorithm>
#include <cmath>

namespace SupportPathProcessingNewNew {

namespace {

// The parameter of p on the contour segment from a (length len), or
// nothing when p does not lie on it.
bool onSegment(const PathVertex& a, const PathVertex& b, double len, const PathVertex& p, double& m)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Projects p onto the segment's direction and divides by the length again, giving 0 at a and 1
    // at b.
    m = ((dx / len) * (p.x - a.x) + (dy / len) * (p.y - a.y)) / len;
    // The tolerance is a distance, so it is divided by the length to compare with a fraction. The
    // negated test also rejects NaN.
    if (!(m >= -kSamePoint / len && m <= 1.0 + kSamePoint / len))
        return false;
    m = std::clamp(m, 0.0, 1.0);
    return std::hypot(a.x + m * dx - p.x, a.y + m * dy - p.y) <= kSamePoint;
}

} // namespace

// Works in arc positions along the contour: tabs are placed there first, then each cut segment is
// mapped onto the contour and compared with the tab windows.
SupportPathResult liftAlongContour(const std::vector<PathVertex>& path,
                                   const std::vector<SupportProfile>& profiles,
                                   const std::vector<PathVertex>& contour, bool closed)
{
    checkPath(path);
    if (path.size() < 2 || contour.size() < 2 || profiles.empty())
        return {path, {}, false};

    const int last = static_cast<int>(contour.size()) - 1;
    // Only the hits are used; the lifted contour is dropped. This call also validates contour and
    // profiles, and a closed contour must repeat its first XY point at the end or it throws.
    const std::vector<SupportHit> placed =
        processPasses(contour, profiles, {Pass{0, last, closed}}).hits;

    std::vector<double> S(contour.size(), 0.0);
    for (size_t i = 1; i < contour.size(); ++i)
        S[i] = S[i - 1] + xyDistance(contour[i - 1], contour[i]);
    const double Z = S.back();
    if (Z <= kNoLength)
        return {path, {}, false};

    std::vector<std::vector<LiftSpan>> spans(path.size() - 1);
    for (size_t v = 1; v < path.size(); ++v) {
        if (!isCut(path[v]))
            continue;
        bool found = false;
        double m = 0.0;
        double o = 0.0;
        size_t seg = 0;
        // The first contour segment carrying both ends wins. A path segment whose ends lie on
        // different contour segments matches none and keeps its height.
        for (size_t i = 1; i < contour.size() && !found; ++i) {
            const double len = S[i] - S[i - 1];
            if (len <= kNoLength)
                continue;
            if (onSegment(contour[i - 1], contour[i], len, path[v - 1], m) &&
                onSegment(contour[i - 1], contour[i], len, path[v], o)) {
                found = true;
                seg = i;
            }
        }
        if (!found || placed.empty())
            continue;
        const double len = S[seg] - S[seg - 1];
        const double a0 = S[seg - 1] + m * len;
        // May be smaller than `a0`, since the path can run against the contour's direction.
        const double a1 = S[seg - 1] + o * len;
        for (const SupportHit& hit : placed) {
            const SupportProfile& profile = profiles[hit.supportIndex];
            const double h = profile.width / 2.0;
            std::vector<double> centres{hit.arcPosition};
            // Copies one lap before and after carry a window across the seam. With Z = 100, a hit
            // at 2 and width 10, the window -3 to 7 misses the end of the loop, but the copy at
            // 102 covers 97 to 100.
            if (closed)
                centres = {hit.arcPosition - Z, hit.arcPosition, hit.arcPosition + Z};
            for (double F : centres) {
                // Both ends share one arc position, so the fractions below would divide by nearly
                // zero.
                if (std::abs(a1 - a0) <= kNoLength) {
                    // A plunge or lift in place stands at the tab's height.
                    if (std::abs(a0 - F) <= h) {
                        const double z = profileHeight(profile, a0, F, h);
                        spans[v - 1].push_back({0.0, 1.0, z, z});
                    }
                    continue;
                }
                const double lo = std::min(a0, a1);
                const double hi = std::max(a0, a1);
                const double wA = std::max(F - h, lo);
                const double wB = std::min(F + h, hi);
                if (wB - wA <= kNoLength)
                    continue;
                std::vector<double> points{wA};
                // Spans are interpolated linearly between their ends, so shape 1 needs its centre
                // as a separate point or its peak would be cut off.
                if (profile.shape == 1 && wA < F && F < wB)
                    points.push_back(F);
                points.push_back(wB);
                for (size_t j = 0; j + 1 < points.size(); ++j) {
                    double t0 = (points[j] - a0) / (a1 - a0);
                    double t1 = (points[j + 1] - a0) / (a1 - a0);
                    double z0 = profileHeight(profile, points[j], F, h);
                    double z1 = profileHeight(profile, points[j + 1], F, h);
                    // On a reversed segment the fractions come out descending. From 40 to 20, a
                    // window of 25 to 35 gives 0.75 and 0.25; the heights must be swapped along
                    // with them to stay at their own ends.
                    if (t0 > t1) {
                        std::swap(t0, t1);
                        std::swap(z0, z1);
                    }
                    spans[v - 1].push_back({t0, t1, z0, z1});
                }
            }
        }
    }
    // The hit list is passed empty, so callers learn where the tabs landed only from the raised
    // path.
    return buildLiftedPath(path, spans, {});
}

} // namespace SupportPathProcessingNewNew
