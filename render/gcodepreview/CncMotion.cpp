// CNC: the words of a line applied to the parser state, the points of the
// move they make, and the state carried past it.
#include "geometry/MathConstants.h"
#include "render/gcodepreview/PreviewCnc.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The start, target and centre of an arc on the plane's two axes, and the
// third (linear) axis.
struct PlaneAxes
{
    // These point into the parser state itself, so they show later changes to it and must not
    // outlive it.
    double* s1;
    double* s2;
    double* sLinear;
    double* t1;
    double* t2;
    double* tLinear;
};

PlaneAxes planeAxes(CncParserState& st)
{
    switch (st.plane) {
    case 1:
        return {&st.x0, &st.z0, &st.y0, &st.x, &st.z, &st.y};
    case 2:
        return {&st.y0, &st.z0, &st.x0, &st.y, &st.z, &st.x};
    default:
        return {&st.x0, &st.y0, &st.z0, &st.x, &st.y, &st.z};
    }
}

Point4D pointAt(double x, double y, double z, double a)
{
    Point4D p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.a = a;
    return p;
}

// The retract height and the bottom of a canned cycle; absolute mode
// resets the repeat count to 1.
void cycleHeights(CncParserState& st, double& h, double& b)
{
    if (st.absolute) {
        // Reset here, so the count must be read after this call. From z0 = 10 with R2 and Z-5, G98
        // gives h = 10 and b = -5, G99 gives h = 2.
        st.l = 1;
        h = st.retractToInitial ? std::max(st.z0, st.r) : st.r;
        b = st.z;
    } else {
        // R counts from the start height and Z from the retract height: z0 = 10, R-8 and Z-7 give
        // h = 2 and b = -5.
        h = st.z0 + st.r;
        b = st.dz + h;
    }
}

} // namespace

// Stores the words in line order as targets, offsets and modes, lengths scaled by the unit in
// force. Modes last from line to line; the M code is cleared first. Start positions are only read
// here; motionEnd moves them.
void CNC::motionStart(const std::vector<gcode::Word>& words)
{
    CncParserState& st = state;
    st.mcode = 0;
    for (const gcode::Word& word : words) {
        // A word whose number does not fit a double is skipped.
        if (!word.inRange)
            continue;
        const double value = word.value;
        // Looked up for each word, so G90 and G91 act on the words after them. In incremental mode
        // X10 from x0 = 5 gives x = 15 and dx = 10.
        const bool incremental = !st.absolute;
        switch (word.letter) {
        case 'A':
            st.a = st.unit * value + (incremental ? st.a0 : 0.0);
            st.da = st.a - st.a0;
            break;
        case 'F':
            st.feed = st.unit * value;
            break;
        case 'G': {
            const int n = static_cast<int>(std::trunc(value));
            // The first decimal tells G91.1 from G91: the one sets the mode of arc centres, the
            // other that of targets.
            const int d = static_cast<int>(std::round((value - n) * 10.0));
            if (n == 17 || n == 18 || n == 19) {
                st.plane = n - 17;
            } else if (n == 20) {
                // The factor leads to the parser's own unit: with inch off, G20 turns X2 into
                // 50.8; with it on, G21 turns X25.4 into 1.
                st.unit = inch ? 1.0 : 25.4;
            } else if (n == 21) {
                st.unit = inch ? 1.0 / 25.4 : 1.0;
            } else if (n == 80) {
                st.motion = 0;
                // An absolute cycle leaves z at the hole's bottom; taking it back to z0 keeps the
                // next move without a Z word from plunging there.
                st.dz = 0.0;
                st.z = st.z0;
            } else if (n == 90 || n == 91) {
                if (d == 0)
                    st.absolute = n == 90;
                else if (d == 1)
                    st.arcCentresAbsolute = n == 90;
            } else if (n == 98 || n == 99) {
                st.retractToInitial = n == 98;
            } else if (n == 4 || n == 10 || (n >= 53 && n <= 59)) {
                // Dwell, offsets and work systems move nothing here.
            } else {
                st.motion = n;
            }
            break;
        }
        case 'I':
            // Kept as an offset from the start in either mode, since motionCenter adds the start
            // again: I15 from x0 = 10 with absolute centres stores 5.
            st.i = st.unit * value - (st.arcCentresAbsolute ? st.x0 : 0.0);
            break;
        case 'J':
            st.j = st.unit * value - (st.arcCentresAbsolute ? st.y0 : 0.0);
            break;
        case 'K':
            st.k = st.unit * value - (st.arcCentresAbsolute ? st.z0 : 0.0);
            break;
        case 'L':
            // Clamped first, as converting a double beyond the integer's range is undefined.
            st.l = static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
            break;
        case 'M':
            st.mcode = static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
            if (st.mcode == 321)
                st.tool = 7;
            break;
        case 'P':
            st.p = value;
            break;
        case 'Q':
            st.q = st.unit * value;
            break;
        case 'R':
            st.r = st.unit * value;
            break;
        case 'S':
            st.s = value;
            break;
        case 'T':
            st.tool = static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
            // Zero stands for no tool met yet, so T0 is not recorded as the first.
            if (first_tool == 0 && st.tool > 0)
                first_tool = st.tool;
            break;
        case 'U':
            st.u = st.unit * value;
            break;
        case 'V':
            st.v = st.unit * value;
            break;
        case 'W':
            st.w = st.unit * value;
            break;
        case 'X':
            st.x = st.unit * value + (incremental ? st.x0 : 0.0);
            st.dx = st.x - st.x0;
            break;
        case 'Y':
            st.y = st.unit * value + (incremental ? st.y0 : 0.0);
            st.dy = st.y - st.y0;
            break;
        case 'Z':
            st.z = st.unit * value + (incremental ? st.z0 : 0.0);
            st.dz = st.z - st.z0;
            break;
        default:
            break;
        }
    }
}

// A positive R wins over I, J and K. Otherwise the radius is derived from them and written to the
// state, so motionPath has to make this call before it reads r.
std::pair<double, double> CNC::motionCenter()
{
    CncParserState& st = state;
    const PlaneAxes ax = planeAxes(st);
    const double s1 = *ax.s1, s2 = *ax.s2, t1 = *ax.t1, t2 = *ax.t2;
    if (st.r > 0.0) {
        const double h = std::hypot(t1 - s1, t2 - s2);
        if (h == 0.0)
            return {s1, s2};
        // q is the distance from the chord's middle to the centre: a chord of 10 with R13 gives
        // sqrt(169 - 25) = 12. From (0, 0) to (10, 0) in XY, G3 puts the centre at (5, 12) and G2
        // at (5, -12).
        double q = std::sqrt(st.r * st.r - h * h / 4.0);
        if (st.motion == 2)
            q = -q;
        return {(s1 + t1) / 2.0 - (t2 - s2) * q / h, (s2 + t2) / 2.0 + (t1 - s1) * q / h};
    }
    st.r = std::sqrt(st.i * st.i + st.j * st.j + st.k * st.k);
    switch (st.plane) {
    case 1:
        return {st.x0 + st.i, st.z0 + st.k};
    case 2:
        return {st.y0 + st.j, st.z0 + st.k};
    default:
        return {st.x0 + st.i, st.y0 + st.j};
    }
}

// Works from the deltas and targets of motionStart, so it must run before motionEnd clears them.
// Lines and arcs leave out the start point; a canned cycle emits it.
std::vector<Point4D> CNC::motionPath()
{
    CncParserState& st = state;
    std::vector<Point4D> points;
    if (st.motion == 0 || st.motion == 1) {
        if (st.dx != 0.0 || st.dy != 0.0 || st.dz != 0.0 || st.da != 0.0)
            points.push_back(pointAt(st.x, st.y, st.z, st.a));
        return points;
    }
    if (st.motion == 2 || st.motion == 3) {
        const PlaneAxes ax = planeAxes(st);
        // In XZ the sense of G2 and G3 is exchanged.
        const bool clockwise = st.plane == 1 ? st.motion == 3 : st.motion == 2;
        // Plain names: the lambda below takes them, which C++17 allows of
        // variables only, not of a structured binding.
        const std::pair<double, double> centre = motionCenter();
        const double c1 = centre.first, c2 = centre.second;
        const double r = st.r;
        const double start = std::atan2(*ax.s2 - c2, *ax.s1 - c1);
        double end = std::atan2(*ax.t2 - c2, *ax.t1 - c1);
        double step = Math::kPi / 4.0;
        // A chord may stray from the arc by accuracy: r = 10 and accuracy 0.1 give 2 acos(0.99),
        // about 0.283 radians. When accuracy reaches r, the eighth of a turn stays.
        if (1.0 - accuracy / r > 0.0)
            step = std::min(Math::kPi / 4.0, 2.0 * std::acos(1.0 - accuracy / r));
        if (clockwise) {
            // A target at the start angle becomes a full turn, which also keeps emit from dividing
            // by zero.
            if (end >= start - 1e-10)
                end -= Math::kTwoPi;
        } else if (end <= start + 1e-10) {
            end += Math::kTwoPi;
        }
        // A huge radius makes the chord step round to nothing: the step
        // never gets so small that a move makes more than the cap.
        const double sweep = std::fabs(end - start);
        if (std::isfinite(sweep) && sweep / static_cast<double>(kMaxPointsPerMove - 1) > step)
            step = sweep / static_cast<double>(kMaxPointsPerMove - 1);
        if (!(step > 0.0))
            step = Math::kPi / 4.0;
        const double sl = *ax.sLinear, tl = *ax.tLinear;
        const auto emit = [&](double theta) {
            const double first = c1 + r * std::cos(theta);
            const double second = c2 + r * std::sin(theta);
            const double linear = sl + (theta - start) * (tl - sl) / (end - start);
            switch (st.plane) {
            case 1:
                points.push_back(pointAt(first, linear, second, st.a0));
                break;
            case 2:
                points.push_back(pointAt(linear, first, second, st.a0));
                break;
            default:
                points.push_back(pointAt(first, second, linear, st.a0));
                break;
            }
        };
        // Begins past the start point and stops before the end; the exact target is added after,
        // free of rounding. NaN angles, from a chord longer than twice R, end the loop at once, so
        // the target is the one point made.
        for (std::size_t k = 1; k < kMaxPointsPerMove; ++k) {
            const double theta = clockwise ? start - static_cast<double>(k) * step
                                           : start + static_cast<double>(k) * step;
            if (clockwise ? !(theta > end) : !(theta < end))
                break;
            emit(theta);
        }
        points.push_back(pointAt(st.x, st.y, st.z, st.a));
        return points;
    }
    if (st.motion >= 81 && st.motion <= 89) {
        double h = 0.0, b = 0.0;
        cycleHeights(st, h, b);
        const double x = st.x0 + st.dx, y = st.y0 + st.dy;
        points.push_back(pointAt(st.x0, st.y0, st.z0, st.a0));
        if (h != st.z0)
            points.push_back(pointAt(st.x0, st.y0, h, st.a0));
        // Three points a repeat: the count is held within the cap.
        const std::int32_t repeats =
            std::min<std::int32_t>(st.l, static_cast<std::int32_t>((kMaxPointsPerMove - 2) / 3));
        for (std::int32_t n = 0; n < repeats; ++n) {
            points.push_back(pointAt(x, y, h, st.a0));
            points.push_back(pointAt(x, y, b, st.a0));
            points.push_back(pointAt(x, y, h, st.a0));
        }
    }
    return points;
}

void CNC::motionEnd()
{
    CncParserState& st = state;
    if (st.motion >= 0 && st.motion <= 3) {
        st.x0 = st.x;
        st.y0 = st.y;
        st.z0 = st.z;
        st.a0 = st.a;
        st.dx = st.dy = st.dz = st.da = 0.0;
        if (st.motion >= 2) {
            // The radius may have come from I, J and K; left in place it would pass for an R word
            // at the next arc.
            st.r = 0.0;
            st.i = st.j = st.k = 0.0;
        }
    } else if (st.motion == 28 || st.motion == 30 || st.motion == 92) {
        st.x0 = st.y0 = st.z0 = st.a0 = 0.0;
        st.dx = st.dy = st.dz = st.da = 0.0;
    } else if (st.motion >= 81 && st.motion <= 83) {
        double h = 0.0, b = 0.0;
        cycleHeights(st, h, b);
        const double c = st.absolute ? 1.0 : static_cast<double>(st.l);
        st.x0 += c * st.dx;
        st.y0 += c * st.dy;
        st.z0 = h;
        st.x = st.x0;
        st.y = st.y0;
        // A next hole line without X or Y stays at this position, while z, r and dz are kept for
        // its depth.
        st.dx = st.dy = 0.0;
        st.dz = b - h;
    }
}
