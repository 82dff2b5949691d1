/*
 * Holds the cutter editor's calculations and checks as functions without state. The step-over
 * conversions take their base from stepOverBaseDiameter, and both round through float so that
 * results have the precision of a single-precision value.
 */
#include "library/CutterEditRules.h"

#include "model/ToolType.h"

namespace {

// The trip through float drops the extra digits of a double: 2.4 comes back as about 2.4000001.
double toSingle(double value)
{
    return double(float(value));
}

} // namespace

namespace CutterEditRules {

double stepOverBaseDiameter(int toolType, double diameter, double tipDiameter, double cornerRadius)
{
    if (isToolType(toolType, ToolType::TaperedBallNose))
        return 2.0 * cornerRadius;
    if (isToolType(toolType, ToolType::Engraving))
        return tipDiameter;
    return diameter;
}

double stepOverMmFromPercent(double base, double percent)
{
    // A base of 6 mm at 40 percent gives 2.4 mm.
    return toSingle(base * (percent / 100.0));
}

std::optional<double> stepOverPercentFromMm(double base, double mm)
{
    // Guards the division below; the negated form also turns away a NaN base.
    if (!(base > 0.0))
        return std::nullopt;
    return toSingle(mm / base * 100.0);
}

QString fixedThree(double value)
{
    // QString::number never uses the locale.
    return QString::number(value, 'f', 3);
}

int entryIndexFor(const QList<ToolProperties>& entries, const QString& materialId,
                  const QString& name, bool enabledOnly)
{
    for (int i = 0; i < entries.size(); ++i) {
        const ToolProperties& entry = entries[i];
        if (enabledOnly && entry.deleted)
            continue;
        // An entry that has an id is matched by id alone, so a row without an id cannot take it
        // even when the names agree.
        const bool matches = entry.materialId.isEmpty()
                                 ? entry.materialSubcategoryName == name
                                 : !materialId.isEmpty() && entry.materialId == materialId;
        if (matches)
            return i;
    }
    return -1;
}

bool valuesAcceptable(const Tool& tool)
{
    // The checks on doubles are written as negations because a NaN fails every comparison and
    // would slip through "value < 0".
    if (!(tool.getDiameter() > 0.0) || !(tool.getHandleDiameter() > 0.0))
        return false;
    for (double value :
         {tool.getStickoutLength(), tool.getShoulderLength(), tool.getFluteLength(),
          tool.getTipDiameter(), tool.getCornerRadius(), tool.getAngle(), tool.getHalfAngle(),
          tool.getThreadSpecification(), tool.getPitch(), tool.getThreadAngle(),
          tool.getDrillDiameter(), tool.getStepDown(), tool.getStepOver(), tool.getStepOverMM()})
        if (!(value >= 0.0))
            return false;
    for (int value : {tool.getToolNumber(), tool.getSpindleSpeed(), tool.getFeedrate(),
                      tool.getPlungeFeedrate()})
        if (value < 0)
            return false;
    for (const ToolProperties& entry : tool.getToolProperties()) {
        // Entries marked deleted are not checked, so a bad value in one does not block saving.
        if (entry.deleted)
            continue;
        if (entry.spindleSpeed < 0 || entry.feedRate < 0 || entry.plungeFeedRate < 0 ||
            !(entry.stepDown >= 0.0) || !(entry.stepOver >= 0.0) || !(entry.stepOverPercent >= 0.0))
            return false;
    }
    return true;
}

} // namespace CutterEditRules
