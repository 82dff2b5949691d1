#pragma once
// The stock of a project with the material chosen for it.

#include "library/MaterialInfo.h"
#include "library/MaterialObj.h"
#include "library/MaterialSpec.h"
#include "project/StockShapeType.h"

#include <QJsonObject>

struct StockInfo
{
    StockShapeType StockShape = Square;
    double length = 100.0;
    double width = 100.0;
    double height = 20.0;
    double diameter = 50.0;
    bool bUsingMaterialSize = false; // the size comes from materialspec
    MaterialInfo material;
    MaterialObj materialobj;
    MaterialSpec materialspec;

    QJsonObject toJson() const;
    // Overwrites every field: a missing key gives the empty value, not the
    // construction default, so a missing object reads as a round bar of
    // size 0 with empty material records.
    void fromJson(const QJsonObject& object);
};
