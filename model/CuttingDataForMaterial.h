#pragma once
// Sets a cutter's current cutting data (the speeds and feeds an operation
// uses) from its per-material list.

#include <QString>

class Tool;

// Takes feed rate, plunge feed rate, spindle speed, step-down, both
// step-overs, coolant, material name and entry id from the first entry of
// that material; disabled marks are not looked at. No such entry, or an
// empty material id, leaves the cutter as it is.
void applyCuttingDataForMaterial(Tool& tool, const QString& materialId);
