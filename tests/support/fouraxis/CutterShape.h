#pragma once
// The solid a milling cutter fills, as the standing-stock judge sees it: a
// round end of corner radius c on a body of radius r (flat end c = 0, ball
// end c = r, bull nose between), its shank the body carried on outward for
// ever. Points are given by h, their height along the cutter's axis above
// the tip, and s, their distance from that axis.

#include <algorithm>
#include <cmath>

namespace brenwick::test::fouraxis {

struct CutterShape
{
    double radius = 0.0;
    double cornerRadius = 0.0;

    // The cutter's offset solid, grown by d (shrunk for d < 0): every
    // surface moves d outward, the tip included. A shrunk corner stops at
    // sharp; a cutter shrunk to nothing contains no point.
    CutterShape offset(double d) const { return {radius + d, std::max(0.0, cornerRadius + d)}; }

    // The tip moves with the offset: the point at h over the real tip is at
    // h + d over the offset solid's tip.
    bool contains(double h, double s, double d = 0.0) const
    {
        return Solid(*this, d).contains(h, s * s);
    }

    // The offset solid ready for many points: h over the real tip and the
    // squared distance from the axis, so most points need no root.
    struct Solid
    {
        Solid(const CutterShape& cutter, double d)
            : shift(d), radius(cutter.radius + d),
              corner(std::min(std::max(0.0, cutter.cornerRadius + d), std::max(0.0, radius))),
              radiusSquared(radius * radius)
        {
        }
        bool contains(double h, double sideSquared) const
        {
            const double at = h + shift;
            if (radius <= 0.0 || at < 0.0 || sideSquared > radiusSquared)
                return false;
            if (at >= corner)
                return true;
            const double rise = corner - at;
            const double reach = radius - corner + std::sqrt(corner * corner - rise * rise);
            return sideSquared <= reach * reach;
        }
        double shift, radius, corner, radiusSquared;
    };
};

inline CutterShape flatEnd(double diameter)
{
    return {diameter / 2.0, 0.0};
}
inline CutterShape ballNose(double diameter)
{
    return {diameter / 2.0, diameter / 2.0};
}
inline CutterShape bullNose(double diameter, double cornerRadius)
{
    return {diameter / 2.0, cornerRadius};
}

} // namespace brenwick::test::fouraxis
