#pragma once
// One stock size offered for a material, with its data.

#include <QJsonObject>
#include <QString>

struct MaterialSpec
{
    QString materialSpecId;
    QString materialObjId; // its MaterialObj
    QString materialName;
    QString materialShape;
    double length = 0.0;
    double width = 0.0;
    double height = 0.0;
    double diameter = 0.0;
    QString gId;
    bool official = false;

    // The flag is stored as "btovrinoffical", one letter short of the key
    // of MaterialObj; each reader accepts only its own spelling.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);
};
