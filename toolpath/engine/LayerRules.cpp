/*
 * Derives layer counts, cutter radii, pass offsets and spacings from one record, without changing
 * it or keeping any state, so the functions can be called in any order. The cutter radius at the
 * cut's full depth is the link between them: the path functions add it to the offset, and the
 * conical tools get it from the helpers at the top. Results come back through reference
 * parameters, and some paths leave these untouched, so a caller has to give them sensible values
 * first.
 */
#include "toolpath/engine/LayerRules.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Tool type codes of the record. Tools with any other code count as straight, with one radius at
// every depth.
constexpr int kVBit = 2;
constexpr int kEngraving = 3;

float depthRange(const ContourParam& param)
{
    // The magnitude makes the direction of the depths irrelevant: 0 to 5 and 5 to 0 both give 5.
    return std::fabs(param.endDepth - param.startDepth);
}

// Degrees to radians in double precision, the tangent in single.
float tanDegrees(double degrees)
{
    return std::tan(static_cast<float>(degrees * Math::kRadPerDeg));
}

// The radius of a V-bit whose tip goes `depth` into the material, where
// the material's face meets its cone: its flat tip plus the cone over that
// depth (the half angle from the included angle, else the half angle the
// record holds), never wider than its body. This, not its tip, is how far
// its centre keeps from a wall the face must keep.
float vBitRadiusAt(const ContourParam& param, float depth)
{
    const double half =
        param.toolAngle > 0.0f ? 0.5 * double(param.toolAngle) : double(param.toolHalfAngle);
    // An included angle of 90 gives a half angle of 45, so at depth 2 the cone adds 2 and a tip
    // radius of 0.5 makes 2.5. At depth 4 it would be 4.5, which a tool radius of 3 cuts down to
    // 3. A negative angle counts as 0 and leaves the tip alone.
    const float cone = tanDegrees(std::max(0.0, half)) * depth;
    return std::min(param.toolRadius, std::max(0.0f, param.tipRadius) + cone);
}

// An engraving tool's record names its half angle, else its included one.
float engravingRadiusAt(const ContourParam& param, float depth)
{
    // The preference is the reverse of the V-bit's. With a half angle of 15 and an included angle
    // of 60 on record, this takes 15 where vBitRadiusAt takes 30.
    const double half =
        param.toolHalfAngle > 0.0f ? double(param.toolHalfAngle) : 0.5 * double(param.toolAngle);
    return std::min(param.toolRadius, tanDegrees(std::max(0.0, half)) * depth + param.tipRadius);
}

} // namespace

namespace LayerRules {

bool depthLayers(const ContourParam& param, float& layerStep, int& layerCount)
{
    const float stepDown = std::fabs(param.stepDown);
    if (stepDown < 1e-6f)
        return false;
    if (param.enableLastLayer && param.finishStepDown < 0.0f)
        throw std::invalid_argument("The finishing layer cannot be thinner than nothing.");
    const float range = depthRange(param);
    // Rounding up keeps a layer from being thicker than the step-down: a range of 10 with a
    // step-down of 3 needs 4 layers of 2.5.
    const int count = static_cast<int>(std::ceil(range / stepDown));
    if (param.enableLastLayer && param.finishStepDown >= range) {
        layerStep = range;
        layerCount = 1;
    } else if (param.enableLastLayer) {
        // The range is greater than a thickness that is not negative, so it is above 0 and so is
        // the count. A range of 10, a step-down of 3 and a finishing layer of 1 give 4 layers of
        // 2.25, with 1 left for the finish.
        layerStep = (range - param.finishStepDown) / static_cast<float>(count);
        layerCount = count;
    } else {
        // An empty range gives no layers and a step of 0, and still returns true.
        layerStep = count > 0 ? range / static_cast<float>(count) : 0.0f;
        layerCount = count;
    }
    return true;
}

float effectiveRadius(const ContourParam& param)
{
    const float range = depthRange(param);
    if (param.toolType == kVBit)
        return vBitRadiusAt(param, range);
    if (param.toolType == kEngraving)
        return engravingRadiusAt(param, range);
    return param.toolRadius;
}

void pathParams(const ContourParam& param, PathMode& mode, float& offset, float& stepover)
{
    const float radius = effectiveRadius(param);
    // An engraving tool's rows are spaced by its tip, since its radius higher up the cone says
    // nothing about the width it clears at the bottom.
    const double base = param.toolType == kEngraving ? param.tipRadius : param.toolRadius;
    // stepOver is a percentage of the diameter: a radius of 3 at 40 percent gives 2.4.
    const auto spacing = static_cast<float>(base * 2.0 * param.stepOver / 100.0);
    switch (param.contourType) {
    case 0:
        mode = Contour;
        // With a position offset of 0.2 and a radius of 3 this is -3.2, and type 1 gives 3.2.
        // Chamfering leaves out the radius, for -0.2 and 0.2.
        offset = param.chamferMode ? -param.positionOffset : -param.positionOffset - radius;
        break;
    case 1:
        mode = Contour;
        offset = param.chamferMode ? param.positionOffset : param.positionOffset + radius;
        break;
    case 2:
        mode = ParallelOneWay;
        break;
    case 3:
        mode = ParallelZigzag;
        offset = -param.positionOffset - radius;
        stepover = spacing;
        break;
    case 4:
        mode = OffsetPocket;
        // Unlike type 3, this type takes no account of positionOffset.
        offset = -radius;
        stepover = spacing;
        break;
    case 6:
        mode = Contour;
        offset = 0.0f;
        break;
    default:
        break;
    }
}

PathOrders pathOrder(int direction)
{
    switch (direction) {
    case 0:
        return OutsideToInside;
    case 1:
        return InsideToOutside;
    case 2:
        return BackToFront;
    case 3:
        return FrontToBack;
    default:
        return KeepOrder;
    }
}

PathOrders pathOrderOf(PathMode mode, const ContourParam& param)
{
    if (mode == ParallelZigzag || mode == OffsetPocket)
        return pathOrder(param.offsetDirection);
    return KeepOrder;
}

float tabBand(float offset)
{
    const float width = std::fabs(offset);
    // An offset of -3.2 gives a band of 12.8. A pass on the outline itself would get a band of no
    // width, hence the fixed 2.
    return width < 0.001f ? 2.0f : 4.0f * width;
}

int totalSteps(unsigned long groups, const ContourParam& param)
{
    const float stepDown = std::fabs(param.stepDown);
    if (stepDown < 1e-6f)
        return 0;
    const auto layers = static_cast<unsigned long>(
        std::ceil(std::fabs((param.endDepth - param.startDepth) / param.stepDown)));
    // Two groups over a depth of 10 with a step-down of 3 take 8 steps, or 10 with a finishing
    // layer.
    const unsigned long finishing = param.enableLastLayer && param.finishStepDown > 0.0f ? 1 : 0;
    return static_cast<int>(groups * (layers + finishing));
}

float nextToolRadius(const ContourParam& param)
{
    if (param.toolType == kEngraving)
        return std::min(param.toolRadius,
                        tanDegrees(param.toolAngle * 0.5) * depthRange(param) + param.tipRadius);
    return param.toolRadius;
}

bool olderDepthLayers(const ContourParam& param, float& layerStep, int& layerCount)
{
    // A step-down this small would make layers without end.
    if (std::fabs(param.stepDown) < 1e-6f)
        return false;
    if (param.enableLastLayer && param.finishStepDown < 0.0f)
        throw std::invalid_argument("The finishing layer cannot be thinner than nothing.");
    const float depth = param.endDepth - param.startDepth;
    // The magnitude is taken after the division, so the signs of depth and step-down do not alter
    // the count.
    const int count = static_cast<int>(std::ceil(std::fabs(depth / param.stepDown)));
    float step = count > 0 ? std::fabs(depth) / static_cast<float>(count) : 0.0f;
    int layers = count;
    if (param.enableLastLayer) {
        if (param.finishStepDown < depth) {
            step = count > 0 ? std::fabs(depth - param.finishStepDown) / static_cast<float>(count)
                             : 0.0f;
        } else {
            layers = 1;
            step = depth;
        }
    }
    // The results are written only here, so neither the early return nor the throw leaves half a
    // plan behind.
    layerStep = step;
    layerCount = layers;
    return true;
}

void olderPathParams(const ContourParam& param, PathMode& mode, float& offset, float& stepover)
{
    const float depth = std::fabs(param.endDepth - param.startDepth);
    float radius = param.toolRadius;
    if (param.toolType == kEngraving)
        radius =
            std::min(param.toolRadius, depth * tanDegrees(param.toolHalfAngle) + param.tipRadius);
    else if (param.toolType == kVBit)
        radius = vBitRadiusAt(param, depth);
    const double base = param.toolType == kEngraving ? param.tipRadius : param.toolRadius;
    const auto spacing = static_cast<float>(2.0 * base * param.stepOver / 100.0);
    // All three results are set before the switch, so here, unlike in pathParams, nothing of the
    // caller's values remains.
    mode = ParallelOneWay;
    offset = 0.0f;
    stepover = 0.0f;
    switch (param.contourType) {
    case 0:
    case 1: {
        mode = Contour;
        const float distance =
            param.chamferMode ? param.positionOffset : param.positionOffset + radius;
        // Inside and outside share one distance and differ in sign: 3.2 becomes -3.2 for type 0.
        offset = param.contourType == 0 ? -distance : distance;
        break;
    }
    case 3:
        mode = ParallelZigzag;
        offset = -(param.positionOffset + radius);
        stepover = spacing;
        break;
    case 4:
        mode = OffsetPocket;
        offset = -radius;
        stepover = spacing;
        break;
    case 6:
        mode = Contour;
        break;
    default:
        break;
    }
}

} // namespace LayerRules
