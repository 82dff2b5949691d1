#pragma once
// The rules of the cutter editor that need no widget: the step-over
// coupling between percent and millimetres, which cutting-data entry a
// material row edits, and which values a cutter may be stored with.

#include "model/Tool.h"

#include <QList>
#include <QString>

#include <optional>

namespace CutterEditRules {

// The diameter a step-over percentage refers to: twice the corner radius
// for a tapered ball nose (type 7), the tip diameter for an engraving
// cutter (type 3), else the cutting diameter.
double stepOverBaseDiameter(int toolType, double diameter, double tipDiameter, double cornerRadius);
// Millimetres from percent of the base, rounded to single precision.
double stepOverMmFromPercent(double base, double percent);
// Percent of the base from millimetres, rounded to single precision; none
// when the base is not above 0.
std::optional<double> stepOverPercentFromMm(double base, double mm);
// A value as the editor's inputs show it: fixed point, three decimals,
// independent of the locale.
QString fixedThree(double value);

// The entry a material row edits: the first with the row's material id;
// an entry stored without an id matches by name instead, so two materials
// of one name keep entries of their own. With `enabledOnly` entries marked
// deleted are passed over. -1 when none matches.
int entryIndexFor(const QList<ToolProperties>& entries, const QString& materialId,
                  const QString& name, bool enabledOnly);

// Whether the cutter may be stored: no negative dimension or cutting value,
// and cutting and shank diameters above 0.
bool valuesAcceptable(const Tool& tool);

} // namespace CutterEditRules
