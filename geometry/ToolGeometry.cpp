/*
 * Checks a tool record and evaluates its radius along the axis. The two jobs are separate:
 * ToolRadiusAtHeight does not call ValidateToolGeometry, so callers wanting meaningful radii
 * validate first. The tapered kinds take their trigonometry from a per-thread cache, so threads
 * share no state here.
 */
#include "geometry/ToolGeometry.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

bool finitePositive(double v)
{
    return std::isfinite(v) && v > 0.0;
}

// The ball of radius r centred on the axis at height r.
double ballRadiusAt(double r, double h)
{
    // The clamp keeps sqrt from a negative argument, which rounding or a height above 2r would
    // give.
    return std::sqrt(std::max(0.0, r * r - (h - r) * (h - r)));
}

} // namespace

void ValidateToolGeometry(const ToolGeometry& tool)
{
    if (!finitePositive(tool.tipDiameter) || !finitePositive(tool.shankDiameter) ||
        !finitePositive(tool.overallLength) || !finitePositive(tool.cuttingLength)) {
        throw std::invalid_argument(
            "Tool diameter, cutting length, and overall length must be finite positive numbers.");
    }
    if (tool.tipDiameter > tool.shankDiameter) {
        throw std::invalid_argument("Tool tip diameter cannot be greater than shank diameter.");
    }
    if (tool.cuttingLength > tool.overallLength) {
        throw std::invalid_argument("Tool cutting length cannot be greater than overall length.");
    }
    const double angle = tool.taperHalfAngle;
    if (tool.kind == 2 || tool.kind == 3) {
        const bool lowOk = tool.variant == 2 ? angle >= 0.0 : angle > 0.0;
        if (!std::isfinite(angle) || !(angle < 90.0) || !lowOk) {
            throw std::invalid_argument("Taper half-angle must be between 0 and 90 degrees.");
        }
    } else if (!(std::fabs(angle) <= 1e-12)) {
        // The negated comparison also lands here for a NaN angle.
        throw std::invalid_argument("Non-tapered tools cannot specify a taper angle.");
    }
}

namespace {

struct TaperTrig
{
    double sine, cosine, tangent;
};

// The sine, cosine and tangent of a taper half-angle (degrees). Callers ask
// for one tool's radius at many heights: each thread keeps its last angle's
// values (matched bit for bit).
const TaperTrig& taperTrig(double degrees)
{
    thread_local double last = 0.0;
    // Needed because `last` starts at 0.0: a first request for 0 degrees would otherwise match and
    // get a cosine of 0.
    thread_local bool known = false;
    thread_local TaperTrig trig{};
    if (!known || std::memcmp(&last, &degrees, sizeof last) != 0) {
        const double a = Math::radiansOf(degrees);
        trig = {std::sin(a), std::cos(a), std::tan(a)};
        last = degrees;
        known = true;
    }
    // The reference points into this thread's cache; its next call with another angle overwrites
    // the values.
    return trig;
}

} // namespace

double ToolRadiusAtHeight(const ToolGeometry& tool, double h)
{
    if (h < 0.0 || h > tool.overallLength) {
        return 0.0;
    }
    const double r = tool.tipDiameter / 2.0;
    const double s = tool.shankDiameter / 2.0;
    if (tool.variant == 0) {
        return std::max(r, s);
    }
    switch (tool.kind) {
    case 0:
        return r;
    case 1:
        return h < r ? ballRadiusAt(r, h) : r;
    case 2: {
        const TaperTrig& a = taperTrig(tool.taperHalfAngle);
        // Without variant 2 the cone leaves the ball at the tangent point: tip diameter 6 and 30
        // degrees give b = 1.5 and w = 2.598, equal to the ball's radius there, so the profile has
        // no step.
        const double b = tool.variant == 2 ? r : (1.0 - a.sine) * r;
        const double w = tool.variant == 2 ? r : r * a.cosine;
        if (h < b) {
            return ballRadiusAt(r, h);
        }
        return std::min(w + (h - b) * a.tangent, s);
    }
    case 3:
        return std::min(r + h * taperTrig(tool.taperHalfAngle).tangent, s);
    default:
        return r;
    }
}
