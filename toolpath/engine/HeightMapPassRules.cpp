/*
 * Derives plain numbers from one ContourParam and keeps no state. For cone cutters the radius is
 * the one the cone has at the depth span, capped by the tool radius. Negative offsets shrink an
 * outline and positive ones grow it. passValues and clearPass answer similar questions with
 * different step-over bases, so a change to one does not carry over to the other.
 */
#include "toolpath/engine/HeightMapPassRules.h"

#include "geometry/MathConstants.h"
#include "toolpath/engine/LayerRules.h"

#include <algorithm>
#include <cmath>

namespace HeightMapPassRules {

namespace {

constexpr int kVBitTool = 2;
constexpr int kEngravingTool = 3;
constexpr int kTaperedBallNose = 7;

float tangentOfDegrees(float degrees)
{
    return std::tan(degrees * (Math::kPiF / 180.0f));
}

} // namespace

PassValues passValues(const ContourParam& param, bool taperedCorner)
{
    // With a 90 degree V-bit of radius 5 and a span of 3, the radius is min(5, 3 * tan 45) = 3. A
    // position offset of 0.5 then gives a pocket shrink of -3.5.
    PassValues v;
    const float span = std::abs(param.endDepth - param.startDepth);
    if (param.toolType == kVBitTool)
        v.radius = std::min(param.toolRadius, span * tangentOfDegrees(param.toolAngle / 2.0f));
    else if (param.toolType == kEngravingTool)
        v.radius = std::min(param.toolRadius,
                            span * tangentOfDegrees(param.toolHalfAngle) + param.tipRadius);
    else
        v.radius = param.toolRadius;
    v.climb = param.workDirection != 0;
    if (param.contourType != 3 && param.contourType != 4)
        return v; // no pocket: no shrink, no step-over, kind 0, order 4
    v.shrink = -param.positionOffset - v.radius;
    // The step-over starts from the full tool radius, not the effective one above; an engraving
    // tool uses its tip instead. Base 3 at 40 percent gives 2.4.
    double base = param.toolRadius;
    if (param.toolType == kEngravingTool)
        base = param.tipRadius;
    else if (param.toolType == kTaperedBallNose && taperedCorner)
        base = param.cornerRadius;
    v.stepover = static_cast<float>(2.0 * base * param.stepOver / 100.0);
    v.kind = param.contourType == 3 ? 1 : 2;
    v.order = LayerRules::pathOrder(param.offsetDirection);
    return v;
}

ClearLayers clearLayers(const ContourParam& param)
{
    ClearLayers layers;
    // Leaves before the division by stepDown below.
    if (param.stepDown == 0.0f)
        return layers;
    // The sign is kept because the finishing branch compares it; the count and the divided steps
    // use magnitudes.
    const float e = param.endDepth - param.startDepth;
    layers.count = static_cast<int>(std::ceil(std::abs(e / param.stepDown)));
    if (!param.enableLastLayer) {
        // A span of 10 with step-down 3 gives 4 layers of 2.5. A zero span gives count 0, which
        // must not become a divisor.
        layers.step = layers.count > 0 ? std::abs(e) / static_cast<float>(layers.count) : 0.0f;
    } else if (e <= param.finishStepDown) {
        layers.count = 1;
        layers.step = e;
    } else {
        // The count still comes from the whole span: 10 with step-down 3 and a finishing layer of
        // 1 gives 4 layers of 2.25.
        layers.step = std::abs(e - param.finishStepDown) / static_cast<float>(layers.count);
    }
    return layers;
}

ClearPass clearPass(const ContourParam& param)
{
    const float e = std::abs(param.endDepth - param.startDepth);
    float r = param.toolRadius;
    const bool cone = param.toolType == kVBitTool || param.toolType == kEngravingTool;
    if (param.toolType == kVBitTool)
        r = std::min(param.toolRadius, e * tangentOfDegrees(param.toolAngle / 2.0f));
    else if (param.toolType == kEngravingTool)
        r = std::min(param.toolRadius,
                     e * tangentOfDegrees(param.toolAngle / 2.0f) + param.tipRadius);
    // Based on the tool radius for every cutter, cones included.
    const auto stepover = static_cast<float>(2.0 * param.toolRadius * param.stepOver / 100.0);
    switch (param.contourType) {
    case 0:
        return {Contour, -(param.positionOffset + r), 0.0f};
    case 1:
        return {Contour, param.positionOffset + r, 0.0f};
    case 3:
        return {ParallelZigzag, -(param.positionOffset + r), stepover};
    case 4:
        return {OffsetPocket, cone ? -(param.positionOffset + r) : -param.toolRadius, stepover};
    case 6:
        return {Contour, 0.0f, 0.0f};
    default:
        return {};
    }
}

} // namespace HeightMapPassRules
