#pragma once
// A material of the material and machine database.

#include <QJsonObject>
#include <QString>

struct MaterialObj
{
    QString materialId;
    QString materialInfoId; // its MaterialInfo
    QString materialSubcategoryName;
    QString lastUpdateDate;
    bool official = true; // from the official lists, not the user's own

    // The flag is stored as "btovrinofficial".
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);
};
