#pragma once
// A material category of the material and machine database.

#include <QByteArray>
#include <QString>

#include <cstdint>

struct MaterialInfo {
    QString id;
    QString name;
    QByteArray materialPic;
    int32_t metalDuty = 0;
    QString lastUpdateDate;
};
