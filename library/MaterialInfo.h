#pragma once
// A material category of the material and machine database.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>

struct MaterialInfo
{
    QString id;
    QString name;
    QByteArray picture;
    int32_t metalDuty = 0;
    QString lastUpdateDate;

    // Every field but the picture, which is neither written nor read.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);
};
