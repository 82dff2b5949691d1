// The builder every entry point of the tab-profile engine ends in: the lift
// spans of each segment become the upper envelope of the segment's own
// height line and the tab heights, written as vertices.
#include "toolpath/engine/SupportPathProcessing.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace SupportPathProcessingNewNew {

namespace {

double heightAt(const LiftSpan& span, double t)
{
    // A span of no width has no slope to interpolate and would divide by zero.
    if (span.t1 == span.t0)
        return span.z0;
    return span.z0 + (span.z1 - span.z0) * (t - span.t0) / (span.t1 - span.t0);
}

bool sameVertex(const PathVertex& a, const PathVertex& b)
{
    return std::abs(a.x - b.x) <= 1e-12 && std::abs(a.y - b.y) <= 1e-12 &&
           std::abs(a.z - b.z) <= 1e-9;
}

// Parameters at which the envelope can change: the span ends and every
// crossing of two spans' height lines.
std::vector<double> breakpoints(const std::vector<LiftSpan>& all)
{
    std::vector<double> points{0.0, 1.0};
    for (const LiftSpan& span : all) {
        points.push_back(span.t0);
        points.push_back(span.t1);
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const double u = std::max(all[i].t0, all[j].t0);
            const double v = std::min(all[i].t1, all[j].t1);
            // Spans that merely touch or lie apart have no stretch in which to cross.
            if (!(u < v))
                continue;
            const double d = heightAt(all[i], u) - heightAt(all[j], u);
            const double e = heightAt(all[i], v) - heightAt(all[j], v);
            // Opposite signs at both ends mean one crossing, and also that d - e is not zero. A
            // line from 0 to 4 against a flat 2 gives d = -2 and e = 2, so the crossing is
            // halfway.
            if ((d < 0.0 && e > 0.0) || (d > 0.0 && e < 0.0))
                points.push_back(u + (v - u) * d / (d - e));
        }
    std::sort(points.begin(), points.end());
    std::vector<double> kept;
    // Drops exact repeats, so each interval between neighbours has a positive width.
    for (double p : points)
        if (kept.empty() || p > kept.back())
            kept.push_back(p);
    return kept;
}

} // namespace

// Entry `a` of `spans` belongs to the segment from vertex a to a + 1; a shorter list leaves the
// remaining segments unraised. Segments without spans still pass through the loop, which brings
// the tool back down if the previous one ended on a tab.
SupportPathResult buildLiftedPath(const std::vector<PathVertex>& path,
                                  const std::vector<std::vector<LiftSpan>>& spans,
                                  std::vector<SupportHit> hits)
{
    SupportPathResult result{path, std::move(hits), false};
    if (path.size() < 2)
        return result;

    std::vector<PathVertex> out;
    out.reserve(path.size() * 2);
    for (size_t a = 0; a + 1 < path.size(); ++a) {
        const PathVertex& start = path[a];
        const PathVertex& end = path[a + 1];
        std::vector<LiftSpan> segmentSpans = a < spans.size() ? spans[a] : std::vector<LiftSpan>{};
        const auto key = [](const LiftSpan& s) { return std::make_tuple(s.t0, s.t1, s.z0, s.z1); };
        // Sorting puts equal spans side by side, as std::unique removes only neighbours.
        // Overlapping tab copies can yield the same span twice.
        std::sort(segmentSpans.begin(), segmentSpans.end(),
                  [&](const LiftSpan& x, const LiftSpan& y) { return key(x) < key(y); });
        segmentSpans.erase(
            std::unique(segmentSpans.begin(), segmentSpans.end(),
                        [&](const LiftSpan& x, const LiftSpan& y) { return key(x) == key(y); }),
            segmentSpans.end());
        const LiftSpan base{0.0, 1.0, start.z, end.z};
        // The segment's own height line goes in front so that it takes part in the crossings and
        // is the default winner below.
        segmentSpans.insert(segmentSpans.begin(), base);

        const std::vector<double> points = breakpoints(segmentSpans);
        PathVertex current = start;
        for (size_t b = 0; b + 1 < points.size(); ++b) {
            const double P = points[b];
            const double Q = points[b + 1];
            const double mid = (P + Q) / 2.0;
            const LiftSpan* winner = &segmentSpans.front();
            // No two lines cross inside an interval, so the highest at the middle is highest
            // throughout. A span must cover the whole interval to count, and ties stay with the
            // earlier entry.
            for (const LiftSpan& span : segmentSpans)
                if (span.t0 <= P && span.t1 >= Q && heightAt(span, mid) > heightAt(*winner, mid))
                    winner = &span;
            const double zP = std::max(heightAt(base, P), heightAt(*winner, P));
            const double zQ = std::max(heightAt(base, Q), heightAt(*winner, Q));
            // The margin keeps rounding noise from counting as a lift.
            if (zP > heightAt(base, P) + 1e-9 || zQ > heightAt(base, Q) + 1e-9)
                result.lifted = true;

            // The very first vertex keeps its own move kind and flag; only its height may rise.
            if (out.empty()) {
                PathVertex first = start;
                first.z = zP;
                out.push_back(first);
            } else {
                // The vertical step onto or off a tab.
                PathVertex step = current;
                step.z = zP;
                step.moveKind = PathVertex::kCut;
                step.flag = 0;
                // Without a jump in height the step would only repeat the vertex just written.
                if (!sameVertex(step, out.back()))
                    out.push_back(step);
            }

            PathVertex stop = end;
            stop.z = zQ;
            // Points inside the segment are interpolated, spindle angle included, and carry no
            // flag. The end vertex keeps its exact XY, angle and flag. All of them take the move
            // kind of the segment's end.
            if (Q < 1.0) {
                stop.x = start.x + (end.x - start.x) * Q;
                stop.y = start.y + (end.y - start.y) * Q;
                stop.spindleAngle =
                    start.spindleAngle + (end.spindleAngle - start.spindleAngle) * Q;
                stop.flag = 0;
            }
            out.push_back(stop);
            current = stop;
        }
    }
    // When nothing rose, the caller gets the input vertices back unchanged, without the extra
    // points split in here.
    if (result.lifted)
        result.path = std::move(out);
    return result;
}

} // namespace SupportPathProcessingNewNew
