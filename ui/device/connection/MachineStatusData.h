#pragma once
// One parsed diagnose report as value texts, the form the diagnosis cards
// resolve their references against. The machine protocol keeps its own
// integer reading of the same report for the status record; this one keeps
// the texts, since a card may show a value as plain text or a float.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

struct MachineStatusData
{
    QMap<QString, QStringList> values;

    // "{key:v,v|key:v}", braces optional; parts without ":" are ignored, a
    // repeated key keeps its last list.
    static MachineStatusData fromReport(const QString& report);

    QStringList getValues(const QString& key) const;
    // Invalid when the key is absent or the index lies outside its list;
    // otherwise the text converted by the type ("bool", "int", "float",
    // anything else: the text).
    QVariant getTypedValue(const QString& key, int index, const QString& valueType) const;
};
