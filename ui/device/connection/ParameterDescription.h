#pragma once
// Reading the parameter page description ("config.json"): a JSON array of
// rows, each read into a ParameterConfig; and the check that a value is safe
// on one machine command line.

#include "ui/device/connection/ParameterConfig.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

namespace parameter_description {

ParameterConfig readParameter(const QJsonObject& entry);
// Every entry of the root array in order; a root that is no array reads as
// empty. Entries without a section are kept here; the page drops them.
QList<ParameterConfig> readParameters(const QByteArray& json);

// A value goes out as the tail of "config-set sd <key> <value>": a line
// break or any other control character would end that line and start a
// command of its own.
bool isSafeCommandValue(const QString& value);

} // namespace parameter_description
