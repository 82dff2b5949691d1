/*
 * Derives from a ContourParam the layer heights and the pattern, spacing and offset of the passes.
 * layerHeights builds on planLayers, and passPattern on effectiveToolRadius; the two older
 * functions work out their own layer step and take the tool radius as it is. Both pattern
 * functions send their result through checkScanSpacing, and layer counts are held to kMaxLayers,
 * so unusable numbers end in std::invalid_argument.
 */
#include "toolpath/engine/SingleMeshPasses.h"

#include "geometry/MathConstants.h"
#include "model/ToolType.h"
#include "toolpath/engine/PathContant.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace OffsetEngine {

namespace {

// Patterns 0 and 1 need a spacing above 0, while pattern 2 also accepts a negative one. The other
// patterns are not tested. NaN and infinity fail in all three tested patterns.
void checkScanSpacing(const PassPattern& p)
{
    if ((p.pattern == 0 || p.pattern == 1) && !(p.spacing > 0.0 && std::isfinite(p.spacing)))
        throw std::invalid_argument(
            "Parallel-line passes need a positive line spacing: check the step-over and the "
            "cutter radius.");
    if (p.pattern == 2 && (p.spacing == 0.0 || !std::isfinite(p.spacing)))
        throw std::invalid_argument("Offset pocket rings need a step-over other than 0.");
}

} // namespace

LayerPlan planLayers(const ContourParam& param)
{
    LayerPlan plan;
    // Leaves before the division below; the plan keeps its default values.
    if (param.stepDown == 0.0f)
        return plan;
    const float depth = param.endDepth - param.startDepth;
    const float layers = std::ceil(std::abs(depth / param.stepDown));
    // Must come before the cast to int, which is undefined for NaN and for values beyond the range
    // of int.
    if (!std::isfinite(layers) || layers > static_cast<float>(kMaxLayers))
        throw std::invalid_argument("The step-down of " + std::to_string(param.stepDown) +
                                    " mm cannot divide the depth into at most " +
                                    std::to_string(kMaxLayers) + " layers.");
    plan.count = static_cast<int>(layers);
    // The count comes from the full depth in both branches. Depth 10 with step-down 4 gives 3
    // layers of 3.33; with a finishing step of 1 the 3 layers share the other 9 and become 3 each.
    if (!param.enableLastLayer) {
        plan.step = std::abs(depth) / static_cast<float>(plan.count);
    } else if (param.finishStepDown < depth) {
        plan.step = std::abs(depth - param.finishStepDown) / static_cast<float>(plan.count);
    } else {
        plan.count = 1;
        plan.step = depth;
    }
    return plan;
}

std::vector<double> layerHeights(const ContourParam& param)
{
    const LayerPlan plan = planLayers(param);
    std::vector<double> heights;
    // From start depth 2 to end depth 12 with 3 layers of 3, the heights are -5, -8 and -11, and
    // the finishing layer then adds -12.
    for (int i = 1; i <= plan.count; ++i)
        heights.push_back(static_cast<float>(static_cast<float>(i) * -plan.step) -
                          param.startDepth);
    if (param.enableLastLayer && param.stepDown != 0.0f)
        heights.push_back(-param.endDepth);
    return heights;
}

// For cone-shaped tools this is the radius the cone reaches at the full depth, capped at the tool
// radius. A 60 degree V-bit at depth 5 reaches 5 * tan(30) = 2.89; an engraving tool adds its tip
// radius to that.
float effectiveToolRadius(const ContourParam& param)
{
    if (!isToolType(param.toolType, ToolType::VBit) &&
        !isToolType(param.toolType, ToolType::Engraving))
        return param.toolRadius;
    const float depth = std::abs(param.endDepth - param.startDepth);
    const double halfAngle = Math::radiansOf(param.toolAngle * 0.5);
    float reach = static_cast<float>(depth * std::tan(halfAngle));
    if (isToolType(param.toolType, ToolType::Engraving))
        reach += param.tipRadius;
    return param.toolRadius <= reach ? param.toolRadius : reach;
}

PassPattern passPattern(const ContourParam& param)
{
    const double p = param.positionOffset;
    const double r = effectiveToolRadius(param);
    PassPattern out;
    switch (param.contourType) {
    case 0:
        out = {3, 0.0, -(p + r)};
        break;
    case 1:
        out = {3, 0.0, p + r};
        break;
    // The step-over is a percentage of the diameter here: radius 3 and step-over 40 give a spacing
    // of 2.4. For engraving tools the diameter is that of the tip, while the offset still uses the
    // effective radius.
    case 3: {
        const double radius =
            isToolType(param.toolType, ToolType::Engraving) ? param.tipRadius : param.toolRadius;
        out = {1, static_cast<float>(2.0 * radius * param.stepOver / 100.0), -(p + r)};
        break;
    }
    // The step-over is the ring spacing as it stands, not a percentage as in kind 3.
    case 4: {
        const bool narrowTip = isToolType(param.toolType, ToolType::VBit) ||
                               isToolType(param.toolType, ToolType::Engraving);
        out = {2, static_cast<float>(param.stepOver), narrowTip ? -(p + r) : -param.toolRadius};
        break;
    }
    case 5:
        out = {4, param.toolRadius, 0.0};
        break;
    case 6:
        out = {3, 0.0, 0.0};
        break;
    default: // 2 and unknown kinds: lines without a spacing
        out = {0, 0.0, 0.0};
        break;
    }
    checkScanSpacing(out);
    return out;
}

// The second value is the tool radius for every kind, so for line and ring patterns
// checkScanSpacing in effect tests the tool radius.
PassPattern olderPassPattern(const ContourParam& param)
{
    const double p = param.positionOffset;
    const double r = param.toolRadius;
    PassPattern out;
    switch (param.contourType) {
    case 0:
        out = {3, r, -(p + r)};
        break;
    case 1:
        out = {3, r, p + r};
        break;
    case 3:
        out = {1, r, -(p + r)};
        break;
    case 4:
        out = {2, r, -r};
        break;
    case 5:
        out = {4, r, 0.0};
        break;
    case 6:
        out = {3, r, 0.0};
        break;
    default:
        out = {0, r, 0.0};
        break;
    }
    checkScanSpacing(out);
    return out;
}

std::vector<double> olderLayerHeights(const ContourParam& param)
{
    std::vector<double> heights;
    const float start = param.startDepth;
    const float end = param.endDepth;
    if (end >= start + param.stepDown) {
        const float q = std::abs((end - param.finishStepDown) / ((end - start) / param.stepDown));
        // A step-down of 0 makes q 0, or NaN when the depth range is 0 too. The loop below needs q
        // above 0, since otherwise h would never advance.
        if (q > 0.0f && std::isfinite(q)) {
            const float count = (end - start) / q;
            // Bounds the loop before it starts; the negated comparison refuses a NaN count as
            // well.
            if (!(count <= static_cast<float>(kMaxLayers)))
                throw std::invalid_argument("The layer step of " + std::to_string(q) +
                                            " mm would make more than " +
                                            std::to_string(kMaxLayers) + " layers.");
            float h = start;
            // The first height is the start depth itself, whereas layerHeights begins one step
            // below it. Range 0 to 10, step-down 2 and finishing step 1 give q = 9 / 5 = 1.8 and
            // heights from 0 down to -7.2.
            do {
                heights.push_back(-h);
                h += q;
            } while (end >= h + param.stepDown);
        }
    }
    // Does not depend on the loop: when the range is smaller than one step-down, this is the only
    // height.
    if (param.finishStepDown > 0.0f)
        heights.push_back(-end);
    return heights;
}

} // namespace OffsetEngine
