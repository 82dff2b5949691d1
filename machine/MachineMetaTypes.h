#pragma once

#include <QMetaType>

#include <string>

// Value types that machine-side signals carry across threads. The machine
// controller registers them all, so queued connections work wherever it runs.
Q_DECLARE_METATYPE(std::string)

// Registers them with Qt's meta-type system (idempotent).
void registerMachineMetaTypes();
