#pragma once
// One section of the diagnosis page description, with its elements in file
// order.

#include "ui/device/connection/JsonItemConfig.h"

#include <QList>
#include <QString>

struct JsonSectionConfig
{
    QString id;
    QString title; // the id through the translation table
    QList<JsonItemConfig> items;
};
