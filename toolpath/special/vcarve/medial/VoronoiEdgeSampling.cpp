/*
 * Turns Voronoi edges into point lists, dividing straight ones evenly and halving parabolic ones
 * until the chords are short enough. Both given end points are part of the output.
 */
#include "toolpath/special/vcarve/medial/VoronoiEdgeSampling.h"

#include <algorithm>
#include <cmath>

namespace segment_voronoi::detail {

std::vector<SamplePoint> sampleStraightEdge(SamplePoint v0, SamplePoint v1, double step)
{
    const double len = std::hypot(v1.x - v0.x, v1.y - v0.y);
    // Length 1000 with step 400 gives 3 pieces and 4 points; a zero-length edge still gives two
    // points.
    const double pieces = std::max(1.0, std::ceil(len / step));
    const size_t n = std::isfinite(pieces) ? static_cast<size_t>(pieces) : 1;
    std::vector<SamplePoint> out;
    out.reserve(n + 1);
    for (size_t i = 0; i <= n; ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(n);
        out.push_back({v0.x + f * (v1.x - v0.x), v0.y + f * (v1.y - v0.y)});
    }
    return out;
}

std::vector<SamplePoint> sampleParabolicEdge(SamplePoint v0, SamplePoint v1, SamplePoint focus,
                                             SamplePoint a, SamplePoint b, double step)
{
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const double nx = -uy, ny = ux;
    // Signed distance of the focus from the directrix; sF is its foot along it. Directrix points a
    // and b must differ, since len is a divisor.
    const double w = ux * (focus.y - a.y) - uy * (focus.x - a.x);
    const double sF = ux * (focus.x - a.x) + uy * (focus.y - a.y);
    // The point of the parabola above directrix parameter s.
    auto at = [&](double s) {
        if (std::abs(w) < 1e-14)
            return SamplePoint{a.x + s * ux, a.y + s * uy};
        // Solves (s - sF)^2 + (h - w)^2 = h^2 for equal distance to focus and line. With w = 2 and
        // s - sF = 4, h = 5, and the focus is also hypot(4, 3) = 5 away.
        const double h = ((s - sF) * (s - sF) + w * w) / (2.0 * w);
        return SamplePoint{a.x + s * ux + h * nx, a.y + s * uy + h * ny};
    };
    auto param = [&](SamplePoint p) { return ux * (p.x - a.x) + uy * (p.y - a.y); };

    struct Target
    {
        SamplePoint q;
        double s;
    };
    std::vector<SamplePoint> out{v0};
    // Depth-first halving with an explicit stack of pending chord ends: the
    // same points in the same order as halving each chord recursively.
    std::vector<Target> pending{{v1, param(v1)}};
    SamplePoint p = v0;
    double sp = param(v0);
    int halvings = 0;
    while (!pending.empty()) {
        const Target t = pending.back();
        const double chord = std::hypot(t.q.x - p.x, t.q.y - p.y);
        if (halvings > 19 || !std::isfinite(chord) || chord <= step) {
            out.push_back(t.q);
            p = t.q;
            sp = t.s;
            pending.pop_back();
            continue;
        }
        // The midpoint is taken in the directrix parameter and goes on top of the stack, so the
        // nearer half is finished first.
        const double sm = 0.5 * (sp + t.s);
        ++halvings;
        pending.push_back({at(sm), sm});
    }
    return out;
}

} // namespace segment_voronoi::detail
