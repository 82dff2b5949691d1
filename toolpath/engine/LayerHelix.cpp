/*
 * Lays one ring as helical laps, for an ordinary layer, a finishing layer or the climb out to the
 * safe height, as the LayerCall's flags say. Heights come from the PathContant statics, so the
 * working height must be set before either entry point is called. profiledHelix passes start and
 * end heights to addHelixLoop, while splicedHelix computes each vertex's height from its share of
 * the perimeter. The latter has two outputs: laps run through the helper's supports go to direct,
 * flat and finishing laps and the closing lifts to out.
 */
#include "toolpath/engine/LayerHelix.h"

#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace OffsetEngine {

namespace {

namespace Profiles = SupportPathProcessingNewNew;

// The most vertices the laps of one retract may make.
constexpr double kMaxRetractVertices = 10000000.0;

// 0 stands for the default pitch of 2. The pitch must make progress and the
// heights must be numbers, or the climb would never end; a pitch so fine
// that the laps of `loopSize` vertices would fill memory is refused too.
double retractPitch(const ContourParam& param, double h, size_t loopSize)
{
    const double pitch = param.retractLayerDepth == 0.0 ? 2.0 : param.retractLayerDepth;
    const double safe = PathContant::safe_height;
    if (!std::isfinite(pitch) || !(pitch > 0.0) || !std::isfinite(safe) || !std::isfinite(h))
        Profiles::fail("invalid helix retract pitch or height");
    // A pitch lost in the height's rounding is the climb's own "no
    // progress" failure, found at its first lap.
    const double laps = std::ceil(std::max(0.0, safe - h) / pitch) + 1.0;
    // From -10 to 5 at pitch 2 there are ceil(7.5) + 1 = 9 laps, so a loop of 100 vertices counts
    // as 900.
    if (h + pitch > h && laps * static_cast<double>(loopSize) > kMaxRetractVertices)
        Profiles::fail("invalid helix retract pitch or height");
    return pitch;
}

void checkPerimeter(double perimeter)
{
    // The perimeter divides the arc lengths, so a ring collapsed to a point must not get through;
    // the negated comparison also catches NaN.
    if (!std::isfinite(perimeter) || !(perimeter > 1e-12))
        Profiles::fail("helix contour has no finite XY perimeter");
}

PathVertex at(const glm::dvec2& p, double z, int32_t kind)
{
    return PathVertex{p.x, p.y, z, kind};
}

} // namespace

void profiledHelix(const ContourParam& param, const glm::polygon& ring, const LayerCall& call,
                   const ProfileList& profiles, std::vector<PathVertex>& out)
{
    // Checked before the perimeter, so a retract that is switched off does not fail on a
    // degenerate ring.
    if (call.retract && !param.useHelixRetract)
        return;
    const std::vector<PathVertex> loop = contourLoopVertices(ring);
    double perimeter = 0.0;
    // Adds up only the edges between stored vertices, so the closing edge counts only if the loop
    // repeats its first vertex.
    for (size_t i = 1; i < loop.size(); ++i)
        perimeter += std::hypot(loop[i].x - loop[i - 1].x, loop[i].y - loop[i - 1].y);
    checkPerimeter(perimeter);
    const HelixContext context{loop, perimeter, param, profiles, out};
    const double h = PathContant::working_height;
    const double bottom = -static_cast<double>(param.endDepth);

    if (call.retract) {
        const double pitch = retractPitch(param, h, loop.size());
        const double safe = PathContant::safe_height;
        for (double z = h; z < safe;) {
            // The last lap is cut short at the safe height: from -3 at pitch 2 to a safe height of
            // 2 the laps end at -1, 1 and 2. Starting at or above the safe height gives no lap.
            const double next = std::min(z + pitch, safe);
            if (!(next > z))
                Profiles::fail("helix retract makes no progress");
            addHelixLoop(context, false, false, z, next);
            z = next;
        }
        return;
    }
    if (call.finishing) {
        // One lap ramps down through the finishing depth, then a level lap at h removes the slope
        // the ramp leaves.
        addHelixLoop(context, call.firstLayer, true, h + static_cast<double>(param.finishStepDown),
                     h);
        addHelixLoop(context, false, true, h, h);
        return;
    }
    // The lap starts one layer step above the working height. The first layer starts higher still,
    // by the helix start offset.
    double top = h + static_cast<double>(call.layerStep);
    if (call.firstLayer)
        top += param.helixStartOffset;
    addHelixLoop(context, call.firstLayer, true, top, h);
    // A level lap is needed only on the bottom. With h = -10, end depth 10 and layer step 2.5, the
    // ramp runs from -7.5 to -10 and a flat lap at -10 follows.
    if (h <= bottom)
        addHelixLoop(context, false, true, bottom, bottom);
}

void splicedHelix(const PathHelper& helper, const ContourParam& param, const glm::polygon& ring,
                  const LayerCall& call, std::vector<PathVertex>& direct,
                  std::vector<PathVertex>& out)
{
    // The ring's own points, its start not repeated at the end.
    std::vector<glm::dvec2> p = ring.points;
    // A repeated start would add a zero-length edge and cut its point twice on flat laps. One
    // point is always kept, and the perimeter check deals with it later.
    while (p.size() > 1 && glm::distance(p.front(), p.back()) <= 1e-9)
        p.pop_back();
    if (p.empty())
        return;
    const size_t n = p.size();
    std::vector<double> s(n, 0.0);
    for (size_t k = 1; k < n; ++k)
        s[k] = s[k - 1] + glm::distance(p[k - 1], p[k]);
    // The closing edge is added here because p no longer repeats its start. A square of side 10
    // has s = 0, 10, 20, 30 and perimeter 40, so its vertices sit at 0, 0.25, 0.5 and 0.75 of a
    // lap.
    const double perimeter = s.back() + glm::distance(p.back(), p.front());
    const double h = PathContant::working_height;
    const double safe = PathContant::safe_height;
    const double E = static_cast<double>(param.endDepth);
    const auto flatLap = [&](double z) {
        for (const glm::dvec2& q : p)
            out.push_back(at(q, z, PathVertex::kCut));
    };

    if (call.finishing) {
        checkPerimeter(perimeter);
        const double F = static_cast<double>(param.finishStepDown);
        // With F = 0.4 the square's vertices lie 0.4, 0.3, 0.2 and 0.1 above h, and the flat lap
        // that follows finishes the descent. The maximum keeps rounding from cutting below h.
        for (size_t k = 0; k < n; ++k)
            out.push_back(at(p[k], std::max(h + F - (s[k] / perimeter) * F, h), PathVertex::kCut));
        flatLap(h);
        // The straight lift is left out when a helix retract is to do the climbing.
        if (!param.useHelixRetract)
            out.push_back(at(p.back(), safe, PathVertex::kRapid));
        return;
    }
    if (call.retract) {
        if (!param.useHelixRetract || h > safe)
            return;
        checkPerimeter(perimeter);
        const double pitch = retractPitch(param, h, n);
        // The test includes the safe height, so a base landing exactly on it adds one level lap
        // there. From -3 at pitch 2 to a safe height of 2 the bases are -3, -1 and 1, and the last
        // lap is clipped at 2.
        for (double base = h; base <= safe;) {
            std::vector<PathVertex> lap;
            for (size_t k = 0; k < n; ++k)
                lap.push_back(
                    at(p[k], std::min(base + (s[k] / perimeter) * pitch, safe), PathVertex::kCut));
            lap = helper.applySupportsToPath(lap, 0, 0);
            direct.insert(direct.end(), lap.begin(), lap.end());
            const double next = base + pitch;
            if (!(next > base))
                Profiles::fail("helix retract makes no progress");
            base = next;
        }
        return;
    }
    checkPerimeter(perimeter);
    double top = h + static_cast<double>(call.layerStep);
    if (call.firstLayer)
        top += param.helixStartOffset;
    bool bottomReached = false;
    std::vector<PathVertex> lap;
    for (size_t k = 0; k < n; ++k) {
        // The first layer opens with a rapid move to the top of the ramp; later layers start
        // cutting at once.
        if (k == 0 && call.firstLayer) {
            lap.push_back(at(p[k], top, PathVertex::kRapid));
            continue;
        }
        const double z = top - (s[k] / perimeter) * (top - h);
        // Tested before the clamp below. With top -8, h -12 and end depth 10, the square's heights
        // are -8, -9, -10, -11: the third vertex sets the flag and the fourth is raised to -10.
        bottomReached = bottomReached || z <= -E;
        lap.push_back(at(p[k], std::max(z, -E), PathVertex::kCut));
    }
    lap = helper.applySupportsToPath(lap, 0, 0);
    direct.insert(direct.end(), lap.begin(), lap.end());
    if (bottomReached) {
        flatLap(-E);
        // Lifts only when neither a finishing layer nor a helix retract is enabled to follow.
        if (!param.enableLastLayer && !param.useHelixRetract)
            out.push_back(at(p.back(), safe, PathVertex::kRapid));
    }
}

} // namespace OffsetEngine
