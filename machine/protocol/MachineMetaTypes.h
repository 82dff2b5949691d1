#pragma once

#include <QMetaType>

#include <string>

// Value types that machine-side signals carry across threads.
Q_DECLARE_METATYPE(std::string)

// Registers the protocol's own types (machine state and status, std::string)
// with Qt's meta-type system (idempotent). registerMachineMetaTypes, one layer
// up, registers these and those of the links and the controller.
void registerProtocolMetaTypes();
