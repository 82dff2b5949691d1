#pragma once
// A machine type as the material and machine database hands it out.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>

struct cam_MachineInfo
{
    QString id;
    QString model;
    QString company;
    QString description;
    double range_x = 0.0;
    double range_y = 0.0;
    double range_z = 0.0;
    double range_A_Diameter = 0.0;
    double range_A_Length = 0.0;
    bool isATC = false;
    int32_t ATC_Number = 0;
    double maxFeedRate = 0.0;
    double maxRPM = 0.0;
    QByteArray picture;
    QString g_ID;
    QString lastUpdateDate;

    // Every field but the picture, which the project file does not carry.
    QJsonObject toJson() const;
    // Overwrites the written fields (a missing or mistyped key gives the
    // empty value); the picture stays as it was.
    void fromJson(const QJsonObject& object);
};
