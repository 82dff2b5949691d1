#include "simulation/RadialCutter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace verdict {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Stretch
{
    double low = 0.0;
    double high = -1.0;
    bool empty() const { return !(low <= high); }
};

// The stretch of the ray (from the axis out) within `radius` of the tool's
// axis and, unless `height` is -infinity, at least `height` above the tip.
Stretch within(const ToolRay& ray, double radius, double height)
{
    Stretch none;
    if (!(radius >= 0.0) || std::fabs(ray.across) > radius)
        return none;
    const double w = std::sqrt(radius * radius - ray.across * ray.across);
    const double s = ray.sine, c = ray.cosine;
    Stretch out{0.0, kInfinity};
    if (std::fabs(s) < 1e-12) {
        if (std::fabs(ray.offset) > w)
            return none;
    } else {
        const double a = (ray.offset - w) / s, b = (ray.offset + w) / s;
        out.low = std::max(out.low, std::min(a, b));
        out.high = std::min(out.high, std::max(a, b));
    }
    if (height != -kInfinity) {
        const double need = ray.tip + height;
        if (c > 1e-12)
            out.low = std::max(out.low, need / c);
        else if (c < -1e-12)
            out.high = std::min(out.high, need / c);
        else if (need > 0.0)
            return none;
    }
    return out;
}

double distanceSlope(const ToolRay& ray, double rho, double d)
{
    const double s = ray.sine;
    return d > 1e-12 ? (rho * s - ray.offset) * s / d : 0.0;
}

} // namespace

RadialCutter::RadialCutter(const CutterProfile& profile) : profile_(profile)
{
}

double RadialCutter::distanceAt(const ToolRay& ray, double rho)
{
    const double side = rho * ray.sine - ray.offset;
    return std::sqrt(ray.across * ray.across + side * side);
}

double RadialCutter::edgeEntry(const ToolRay& ray, double shrink) const
{
    const double radius = profile_.cuttingRadius() - shrink;
    const Stretch stretch = within(ray, radius, shrink);
    if (stretch.empty())
        return kMiss;
    const auto f = [&](double d) { return shrink + profile_.cutBottom(d + shrink); };
    const auto fSlope = [&](double d) { return profile_.cutSlope(d + shrink); };
    const double c = ray.cosine;
    const auto g = [&](double rho) { return rho * c - ray.tip - f(distanceAt(ray, rho)); };
    // Newton's steps from the left of the entry on a concave function stay
    // left of it and rise to it.
    double rho = stretch.low;
    for (int step = 0; step < 40; ++step) {
        const double value = g(rho);
        if (value >= -1e-9)
            return rho;
        const double d = distanceAt(ray, rho);
        const double rise = c - fSlope(d) * distanceSlope(ray, rho, d);
        if (!(rise > 1e-15))
            return kMiss;
        const double next = rho - value / rise;
        if (next > stretch.high)
            return g(stretch.high) >= -1e-9 ? stretch.high : kMiss;
        if (next - rho < 1e-9)
            return g(next) >= -1e-6 ? next : kMiss;
        rho = next;
    }
    return g(rho) >= -1e-6 ? rho : kMiss;
}

double RadialCutter::edgeEntryBound(const ToolRay& ray) const
{
    const Stretch stretch = within(ray, profile_.cuttingRadius(), 0.0);
    if (stretch.empty())
        return kMiss;
    const double c = ray.cosine;
    // A thread mill's edge does not rise from its axis: inside its core
    // there is none.
    if (!(c > 1e-12) || profile_.coreRadius() > 0.0)
        return stretch.low;
    // edgeEntry's Newton steps hold the edge's height to within 1e-6 at
    // the entry they find: the bound keeps ten times that off it.
    const double lowest = ray.tip + profile_.cutBottom(std::fabs(ray.across)) - 1e-5;
    return std::max(stretch.low, lowest / c);
}

double RadialCutter::bodyEntry(const ToolRay& ray, bool* cone, double shrink) const
{
    const double top = profile_.cuttingTop();
    const double shoulder = std::max(top, profile_.tool().shoulderLength);
    const Stretch inner = within(ray, profile_.cuttingRadius() - shrink, top + shrink);
    const Stretch outer = within(ray, profile_.outerRadius() - shrink, shoulder + shrink);
    const double a = inner.empty() ? kMiss : inner.low;
    const double b = outer.empty() ? kMiss : outer.low;
    if (cone)
        *cone = a <= b && profile_.tapered();
    return std::min(a, b);
}

bool RadialCutter::holds(const ToolRay& ray, double rho) const
{
    const double d = distanceAt(ray, rho);
    const double height = rho * ray.cosine - ray.tip;
    return height >= std::min(profile_.cutBottom(d), profile_.bodyBottom(d));
}

double RadialCutter::lowestClearTip(const ToolRay& ray, double reach, double margin) const
{
    double highest = -kInfinity;
    const double c = ray.cosine;
    // The body: flat at the shoulder, so highest at the stretch's far end.
    const double shoulder = std::max(profile_.cuttingTop(), profile_.tool().shoulderLength);
    const Stretch outer = within(ray, profile_.outerRadius() + margin, -kInfinity);
    if (!outer.empty() && outer.low <= reach) {
        const double rho = c >= 0.0 ? std::min(reach, outer.high) : outer.low;
        highest = rho * c - shoulder;
    }
    // The cutting edge: concave along the ray, its top where its slope is 0.
    const double radius = profile_.cuttingRadius() + margin;
    const Stretch edge = within(ray, radius, -kInfinity);
    if (edge.empty() || edge.low > reach)
        return highest;
    const auto f = [&](double d) { return profile_.cutBottom(std::max(0.0, d - margin)); };
    const auto fSlope = [&](double d) { return d > margin ? profile_.cutSlope(d - margin) : 0.0; };
    const auto q = [&](double rho) { return rho * c - f(distanceAt(ray, rho)); };
    const auto rise = [&](double rho) {
        const double d = distanceAt(ray, rho);
        return c - fSlope(d) * distanceSlope(ray, rho, d);
    };
    double a = edge.low, b = std::min(reach, edge.high);
    if (rise(b) >= 0.0)
        return std::max(highest, q(b));
    if (rise(a) <= 0.0)
        return std::max(highest, q(a));
    // The slope falls along the stretch: its zero by false position,
    // halving the end that stays (Illinois), in a few steps.
    double ra = rise(a), rb = rise(b);
    for (int step = 0; step < 30 && b - a > 1e-5; ++step) {
        const double m = b - rb * (b - a) / (rb - ra);
        const double rm = rise(m);
        if (rm > 0.0) {
            a = m;
            ra = rm;
            rb *= 0.5;
        } else {
            b = m;
            rb = rm;
            ra *= 0.5;
        }
    }
    return std::max(highest, q(0.5 * (a + b)));
}

} // namespace verdict
