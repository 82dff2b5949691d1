#pragma once
// One element of the diagnosis page description as read from the file: a
// value type that every card built from it copies, so a rebuild never leaves
// a card pointing into a freed list.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

struct JsonItemConfig
{
    QString id;
    QString type;
    QString title;       // the id through the translation table
    QString description; // translated
    QString valueKey;    // empty: the element never finds a value
    int32_t valueIndex = 0;
    QString valueType;
    QString disabledKey; // empty: never disabled, whatever the inversion
    int32_t disabledIndex = 0;
    bool disabledInverted = false;
    QString icon;
    QVariant defaultValue;
    double minValue = 0;
    double maxValue = 100;
    double step = 1;
    QString unit;
    QString format;
    QStringList possibleStates;
    QString cmdOn;
    QString cmdOff;
    QString cmd;
    QString enableSwitchId; // the switch a slider belongs to
    QString machine;        // model filter: "all" or comma-separated code texts
    QString section;
};
