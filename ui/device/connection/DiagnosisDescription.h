#pragma once
// Reading the diagnosis page description ("interface_config.json"): the
// sections and their elements, the "key:index" references into a diagnose
// report, and which machine models an element applies to. Pure functions,
// so the page only loads the file and builds widgets.

#include "ui/device/connection/JsonItemConfig.h"
#include "ui/device/connection/JsonSectionConfig.h"
#include "ui/device/connection/MachineStatusData.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace diagnosis_description {

struct Reference
{
    QString key;
    int index = 0;
};

// "key:index": only a text holding ":" sets the fields; an index that is no
// number reads as 0 and parts after the second are ignored.
Reference parseReference(const QString& text);

JsonItemConfig readItem(const QJsonObject& element);

// The sections in file order, each element appended to the first section
// of its id; an element of an unknown section is logged and dropped. A
// document that is no object, or lacks "interface_config", reads as empty.
QList<JsonSectionConfig> readSections(const QByteArray& json);

// "all", or one of the comma-separated code texts equals the model's.
bool appliesToModel(const JsonItemConfig& item, int modelCode);

// True when the element's controls must be disabled by this report.
bool isDisabled(const JsonItemConfig& item, const MachineStatusData& data);

} // namespace diagnosis_description
