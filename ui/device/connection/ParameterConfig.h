#pragma once
// One row of the parameter page description: a value type that every row
// built from it copies.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

struct ParameterConfig
{
    enum Kind : int32_t { Title = 0, Numeric = 1, Bool = 2, String = 3, Options = 4, Unknown = 5 };

    int32_t type = Unknown;
    QString title;   // translated
    QString desc;    // translated; empty for none
    QString section; // the page the row belongs to
    QString key;     // the controller configuration key
    QVariant defaultValue;
    QStringList options;
};
