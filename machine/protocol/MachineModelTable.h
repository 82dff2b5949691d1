#pragma once

#include "machine/protocol/CNCStatus.h"

#include <QString>

// The machine models: the code the program knows a model by, from the model
// number and flags the machine reports, its name, and the four-axis layout
// that goes with it.
namespace machine_model {

// Code 7 is an unknown model.
int code(int modelNumber, int flags);
QString name(int code);

// Sets the model code from the number and info.modelFlags, and for a known
// number the four-axis layout (and for number 1 the flag bit 2); an unknown
// number leaves the layout alone.
void apply(int modelNumber, MachineInfo& info, MachineConfig& config);

} // namespace machine_model
