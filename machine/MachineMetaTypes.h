#pragma once

#include <QMetaType>

#include <string>

// Value types that machine-side signals carry across threads.
Q_DECLARE_METATYPE(std::string)

// Registers them with Qt's meta-type system (idempotent).
void registerMachineMetaTypes();
