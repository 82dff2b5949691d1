#pragma once

#include "machine/protocol/MachineConfig.h"

#include <QMap>
#include <QString>

// The controller's configuration file: "key = value" or "key value" lines,
// '#' starting a comment. Pure functions over text and the config record.
namespace controller_config {

// Every key and value, the last of a repeated key winning.
QMap<QString, QString> parseEntries(const QString& text);

// Number when the whole value is one in the C locale, otherwise fallback.
double readFloat(const QMap<QString, QString>& entries, const QString& key, double fallback);
// "true", "1" or "yes" in any case; fallback only when the key is absent.
bool readBool(const QMap<QString, QString>& entries, const QString& key, bool fallback);

// Replaces the configuration by the file's content: fields that each load
// resets go back to their built-in values, the known keys are copied in.
void load(MachineConfig& config, const QString& text);

} // namespace controller_config
