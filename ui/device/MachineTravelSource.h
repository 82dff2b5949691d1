#pragma once
// Where the connected machine travels, axis by axis, in its own frame.
// Machine zero is where the machine homes; its configuration places the
// table from there (the anchor corner less the anchor width, for the work
// size), so X and Y run from machine zero over the table to its far edge.
// The size: the configuration's own work size when it names one
// ("coordinate.worksize_x", "coordinate.worksize_y"), else the model's
// entry in the machine database (its range, laid out on the table's side
// of machine zero), else the configuration's built-in size. Z homes at its
// top: nothing lies above machine zero, and the model's range tells how
// far it goes down. Pure, tested without a window.

#include "machine/control/MachineTravel.h"
#include "machine/protocol/MachineConfig.h"

#include <QList>
#include <QString>

struct cam_MachineInfo;

// `model` may be null (no database entry for the machine's model). Where
// neither tells how far Z goes down, the database entry of the model code
// the machine reports (`codeEntry`, may be null) does, then the machine's
// record in the open project (`projectRecord`, may be null); where none
// does, Z's window says so, and moves on Z are refused with it.
MachineTravel machineTravelOf(const MachineConfig& config, const cam_MachineInfo* model,
                              const cam_MachineInfo* projectRecord = nullptr,
                              const cam_MachineInfo* codeEntry = nullptr);

// The database entry whose model names the machine's (letter case and
// blanks aside); null when none does.
const cam_MachineInfo* machineModelEntry(const QList<cam_MachineInfo>& machines,
                                         const QString& modelName);
// The database entry of a model code ("OV1"), exactly as the machine
// reports it; null when none has it.
const cam_MachineInfo* machineCodeEntry(const QList<cam_MachineInfo>& machines,
                                        const QString& code);
