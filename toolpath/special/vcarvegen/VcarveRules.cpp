/*
 * Pure functions that turn a parameter record into the numbers the stages work with; they keep no
 * state, so they can be called in any order. The cutter's width at a depth comes from its cone,
 * capped by its radius, and feeds the offsets, while the layer functions turn depth ranges into
 * counts and indices.
 */
#include "toolpath/special/vcarvegen/VcarveRules.h"
#include "geometry/MathConstants.h"

#include <cmath>

namespace VcarveRules {

namespace {

// The capped cone: the radius wins on a tie.
float capped(float radius, float cone)
{
    return radius <= cone ? radius : cone;
}

} // namespace

float tanDegrees(float degrees)
{
    return std::tan(static_cast<float>(Math::radiansOf(degrees)));
}

// With a half angle of 45 degrees and a radius of 3, type 2 reaches 2 at depth 2 and stays at 3
// from depth 3 on. Type 3 with a tip radius of 0.5 reaches 2.5 at depth 2.
float reach(const ParamF& p, float depth)
{
    const float t = tanDegrees(p.halfAngle);
    if (p.toolType == 3)
        return capped(p.toolRadius, t * depth + p.tipRadius);
    if (p.toolType == 2)
        return capped(p.toolRadius, t * depth);
    return p.toolRadius;
}

float reachByIncludedAngle(const ParamF& p, float depth)
{
    // toolAngle is already in radians and spans the whole tip, so it is halved and not converted.
    const float t = std::tan(p.toolAngle / 2.0f);
    if (p.toolType == 3)
        return capped(p.toolRadius, t * depth + p.tipRadius);
    if (p.toolType == 2)
        return capped(p.toolRadius, t * depth);
    return p.toolRadius;
}

float clearingRadius(const ParamF& c)
{
    if (c.toolType != 3)
        return c.toolRadius;
    const float depth = std::fabs(c.endDepth - c.startDepth);
    return capped(c.toolRadius, depth * std::tan(c.toolAngle / 2.0f) + c.tipRadius);
}

PathOrders pathOrderOf(int32_t pathOrder)
{
    switch (pathOrder) {
    case 0:
        return OutsideToInside;
    case 1:
        return InsideToOutside;
    case 2:
    case 3:
    case 4:
        // The cast relies on the enumerators keeping the values 2 to 4.
        return static_cast<PathOrders>(pathOrder);
    default:
        return KeepOrder;
    }
}

PlainPass plainPass(const ParamF& p, float r)
{
    const double inside = static_cast<double>(-p.positionOffset - r);
    PlainPass pass;
    switch (p.machiningType) {
    case 0:
        pass = {3, inside, 0.0, true};
        break;
    case 1:
        pass = {3, static_cast<double>(p.positionOffset + r), 0.0, true};
        break;
    case 3: {
        const double rho = p.toolType == 3 ? p.tipRadius : p.toolRadius;
        // stepOver is a percentage of the diameter here: 40 with a radius of 3 gives 2.4. Type 3
        // uses the tip's diameter instead.
        pass = {1, inside, 2.0 * rho * p.stepOver / 100.0, true};
        break;
    }
    case 4:
        // Here stepOver is a length. V-bits are inset by reach and positionOffset, other cutters
        // by their radius alone.
        pass = {2, (p.toolType == 2 || p.toolType == 3) ? inside : -p.toolRadius, p.stepOver, true};
        break;
    case 5:
        pass = {4, 0.0, 0.0, true};
        break;
    case 6:
        pass = {3, 0.0, 0.0, true};
        break;
    default:
        // Parallel lines at spacing 0 would never end their sweep.
        pass = {0, 0.0, 0.0, false};
        break;
    }
    // Lines and rings need a spacing to step through the region.
    if ((pass.type == 1 || pass.type == 2) && !(pass.spacing > 0.0))
        pass.usable = false;
    return pass;
}

int layerCount(const ParamF& p)
{
    if (p.stepDown == 0.0f)
        return 0;
    // A range of 5 with a step of 2 counts 3 layers, the last one shallower or all of them evened
    // out by the caller.
    return static_cast<int>(std::ceil(std::fabs((p.endDepth - p.startDepth) / p.stepDown)));
}

int progressCount(const ParamF& p, int regions)
{
    if (p.stepDown == 0.0f)
        return 0;
    // With 3 layers, a final layer and 2 regions the maximum is (3 + 1) * 2 = 8.
    const int finalLayer = (p.enableLastLayer && p.finishStepDown > 0.0f) ? 1 : 0;
    return (layerCount(p) + finalLayer) * regions;
}

int vLayerIndex(double depth, double vStep)
{
    if (!(vStep > 0.0))
        return 0; // no V layers: their inset is 0 as well
    const double q = depth / vStep;
    const double whole = std::trunc(q);
    // Multiplying back detects an exact quotient. With a step of 2, depth 4 gives index 1 and
    // depth 5 gives index 2, the layer that goes down to 6. Depth 0 gives -1, which callers adding
    // 1 turn into no inset.
    return static_cast<int>(whole * vStep == depth ? whole - 1.0 : whole);
}

} // namespace VcarveRules
