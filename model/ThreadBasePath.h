#pragma once
// The fields and JSON keys shared by the 2D and the 3D thread milling.

#include "model/OperationEnums.h"
#include "model/Paths.h"

#include <QString>

class ThreadBasePath : public Paths
{
public:
    QJsonObject toJson() const override;
    // A layer count below 1 (a missing "fencengshu" included) reads as 1:
    // generation divides the radial thread depth by it.
    void fromJson(QJsonObject object) override;

    Direction getDirection() const { return direction; }
    void setDirection(const Direction& value) { direction = value; }
    PathOrderCLear getPathOrder() const { return pathOrder; }
    void setPathOrder(const PathOrderCLear& value) { pathOrder = value; }
    // fencengshu, never below 1.
    int32_t layerCount() const { return fencengshu < 1 ? 1 : fencengshu; }

    double luoJu = 0.0;          // pitch
    double hangJu = 0.0;         // plunge value
    double jiaJiao = 0.0;        // thread angle, degrees
    double holeScrew = 0.0;      // pilot-hole drill diameter
    QString guiGe;               // thread designation text
    bool zuoXuan = false;        // left-hand thread
    bool setStartXYZ = false;    // start at the safe position's start point
    bool fenCengJiaGong = false; // multilayer
    bool ChongfuJiaGong = false; // repeat
    int32_t fencengshu = 1;      // layer count
    bool inSide = true;          // internal thread
    double threadDiameter = 0.0; // thread size
    double offsetXY = 0.0;
    bool enableclear = false;

protected:
    ThreadBasePath() = default;
    ThreadBasePath(const ThreadBasePath& other) = default;

private:
    Direction direction{};
    PathOrderCLear pathOrder{};
};
