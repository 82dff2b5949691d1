#pragma once
// Where the connected machine's travel comes from, axis by axis. X and Y:
// the machine's own configuration when it names the work size
// ("coordinate.worksize_x", "coordinate.worksize_y"), else the model's
// entry in the machine database (its range), else the configuration's
// built-in size. From the configuration the travel reaches the whole table
// wherever it lies from machine zero (the anchor corner less the anchor
// width, plus the work size), and at least the work size. Z: only the
// model's range tells it. Pure, tested without a window.

#include "machine/control/MachineTravel.h"
#include "machine/protocol/MachineConfig.h"

#include <QList>
#include <QString>

struct cam_MachineInfo;

// `model` may be null (no database entry for the machine's model).
MachineTravel machineTravelOf(const MachineConfig& config, const cam_MachineInfo* model);

// The database entry whose model names the machine's (letter case and
// blanks aside); null when none does.
const cam_MachineInfo* machineModelEntry(const QList<cam_MachineInfo>& machines,
                                         const QString& modelName);
