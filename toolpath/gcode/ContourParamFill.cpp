#include "toolpath/gcode/ContourParamFill.h"

#include "geometry/MathConstants.h"
#include "model/Paths.h"
#include "model/Ramping.h"
#include "model/Tool.h"

#include <cmath>

namespace {

// The ramp angles the engine was tuned with take degrees to radians with
// this value of pi, not the full one.
constexpr double kRampPi = Math::kPiTo11Places;

// The length form of the ramp for a descent from `height` above the layer:
// the angle of one layer from half the step-down, and the angle of the
// descent split into as many equal zig-zags as whole step-downs it needs.
bool fillRampByLength(ContourParam& param, float height)
{
    const float stepDown = param.stepDown;
    const float distance = param.rampingDistance;
    const double halfStep = static_cast<double>(stepDown) * 0.5;
    if (halfStep > static_cast<double>(distance) || !(distance > 0.0f))
        return false;
    param.rampAngle = static_cast<float>(std::asin(halfStep / static_cast<double>(distance)));
    if (height > 0.0f) {
        const float layers = std::ceil((height + stepDown) / stepDown);
        const double rise = static_cast<double>(height + stepDown) / (2.0 * layers);
        if (rise > static_cast<double>(distance))
            return false;
        param.rampAngle2 = static_cast<float>(std::asin(rise / static_cast<double>(distance)));
    } else {
        param.rampAngle2 = param.rampAngle;
    }
    return true;
}

bool fillRamp(ContourParam& param, const Ramping& ramping, bool fromStartDepth)
{
    param.useRamping = ramping.getUseRamping();
    param.rampingDistance = static_cast<float>(ramping.getRampingDistance());
    param.rampingZ = static_cast<float>(ramping.getRampingZ());
    if (static_cast<int32_t>(ramping.getRampingType()) == 1) {
        param.helixRamp = true;
        float height = param.rampingZ;
        if (fromStartDepth && height > 0.0f)
            height = std::fabs(param.rampingZ - param.startDepth);
        return fillRampByLength(param, height);
    }
    const double degrees = ramping.getAngle();
    param.rampAngle = static_cast<float>(degrees * kRampPi / 180.0);
    param.rampAngle2 = param.rampAngle;
    param.helixRamp = false;
    // A flat or overturned ramp never reaches the layer: the engine would
    // divide by its tangent.
    if (param.useRamping && !(degrees > 0.0 && degrees <= 90.0))
        return false;
    return true;
}

} // namespace

ContourParam GetContourParam(Tool* tool)
{
    ContourParam param;
    if (!tool)
        return param;
    param.toolId = tool->getId().toStdString();
    param.toolType = tool->getToolType();
    param.toolRadius = static_cast<float>(tool->getDiameter() * 0.5);
    param.toolAngle = static_cast<float>(tool->getAngle());
    param.tipRadius = static_cast<float>(tool->getTipDiameter() * 0.5);
    param.toolHalfAngle = static_cast<float>(tool->getHalfAngle());
    param.cornerRadius = static_cast<float>(tool->getCornerRadius());
    param.toolNumber = tool->getToolNumber();
    param.spindleSpeed = static_cast<float>(tool->getSpindleSpeed());
    param.feedRate = static_cast<float>(tool->getFeedrate());
    param.plungeFeedRate = static_cast<float>(tool->getPlungeFeedrate());
    param.stepDown = static_cast<float>(tool->getStepDown());
    param.stepOver = tool->getStepOver();
    param.coolant = tool->getCoolant() != 0;
    param.toolName = tool->getToolName().toStdString();
    return param;
}

ContourParam SetContourParam(Paths* path, ContourParam base)
{
    if (!path)
        return base;
    const SafePosition safe = path->getSafePosition();
    base.startX = static_cast<float>(safe.getStartX());
    base.startY = static_cast<float>(safe.getStartY());
    base.startZ = static_cast<float>(safe.getStartZ());
    base.safeZ = static_cast<float>(safe.getSafeZ());
    const Depth* depth = path->getDepth();
    base.startDepth = static_cast<float>(depth->getStartDepth());
    base.endDepth = static_cast<float>(depth->getEndDepth());
    base.enableLastLayer = depth->getEnableLastLayer();
    base.finishStepDown = static_cast<float>(depth->getFinishStepDown());
    return base;
}

bool fillContourParamRamp(ContourParam& param, const Ramping& ramping)
{
    return fillRamp(param, ramping, false);
}

bool fillContourParamRampFromStart(ContourParam& param, const Ramping& ramping)
{
    return fillRamp(param, ramping, true);
}
