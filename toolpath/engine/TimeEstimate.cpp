#include "toolpath/engine/TimeEstimate.h"

#include <cmath>

namespace OffsetEngine {

namespace {

double distance3(const PathVertex& a, const PathVertex& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

double distanceXY(double ax, double ay, double bx, double by)
{
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// Seconds to travel `length` at `speed` per minute.
double timeAt(double length, double speed)
{
    if (!(speed > 0.0) || !std::isfinite(speed))
        return 0.0;
    return length / speed * 60.0;
}

} // namespace

double estimateProcessingTime(const std::vector<PathVertex>& v, const ContourParam& param)
{
    const size_t n = v.size();
    if (n < 2)
        return 0.0;
    const double feed = param.feedRate;
    const double plunge = param.plungeFeedRate;
    const double rapid = param.maxFeedRate;
    const double startZ = param.startZ;

    double total = 0.0;
    double pending = 0.0; // cutting length at one height not yet timed
    size_t i = 0;
    if (v[0].moveKind != PathVertex::kCut) {
        // Approach: from the start position down to the first vertex.
        if (param.enableStartPosition)
            total += timeAt(distanceXY(param.startX, param.startY, v[0].x, v[0].y), rapid);
        total += timeAt(std::abs(startZ - static_cast<double>(param.safeZ)), rapid);
        total += timeAt(std::abs(v[0].z - startZ), plunge);
        pending = distance3(v[0], v[1]);
        i = 1;
    }
    for (; i + 1 < n; ++i) {
        const PathVertex& a = v[i];
        const PathVertex& b = v[i + 1];
        if (b.moveKind == PathVertex::kCut) {
            if (i + 2 == n) {
                pending += distance3(a, b);
                total += timeAt(pending, feed);
                pending = 0.0;
            } else if (a.z == b.z) {
                pending += distance3(a, b);
            } else {
                total += timeAt(pending, feed);
                total += timeAt(distance3(a, b), plunge);
                pending = 0.0;
            }
            continue;
        }
        // Any other move ends the cutting run; then down in place, or lift,
        // travel and plunge.
        total += timeAt(pending, feed);
        pending = 0.0;
        if (a.x == b.x && a.y == b.y) {
            total += timeAt(distance3(a, b), plunge);
        } else {
            total += timeAt(std::abs(startZ - a.z), rapid);
            total += timeAt(distanceXY(a.x, a.y, b.x, b.y), rapid);
            total += timeAt(std::abs(a.z - startZ), plunge);
        }
    }
    // A rapid and one cut: the approach took the cut's length and no later
    // move timed it.
    total += timeAt(pending, feed);
    return total;
}

} // namespace OffsetEngine
