#pragma once
// Thread milling on selected circles of a drawing (kind 9).

#include "OperationEnums.h"
#include "Paths.h"

#include <QString>

class Thread2DPath : public Paths {
public:
    Thread2DPath() = default;
    Thread2DPath(const Thread2DPath& other) = default;
    explicit Thread2DPath(const Thread2DPath* other);
    Thread2DPath& operator=(const Thread2DPath& other) = default;
    ~Thread2DPath() override = default;

    QJsonObject toJson() const override;
    // A layer count below 1 (a missing "fencengshu" included) reads as 1:
    // generation divides the radial thread depth by it.
    void fromJson(QJsonObject object) override;
    void Func() override {}

    Direction getDirection() const { return direction; }
    void setDirection(const Direction& value) { direction = value; }
    PathOrderCLear getPathOrder() const { return pathOrder; }
    void setPathOrder(const PathOrderCLear& value) { pathOrder = value; }
    // fencengshu, never below 1.
    int32_t layerCount() const { return fencengshu < 1 ? 1 : fencengshu; }

    double luoJu = 0.0;           // pitch
    double hangJu = 0.0;          // plunge value
    double jiaJiao = 0.0;         // thread angle, degrees
    double holeScrew = 0.0;       // pilot-hole drill diameter
    QString guiGe;                // thread designation text
    bool zuoXuan = false;         // left-hand thread
    bool setStartXYZ = false;     // start at the safe position's start point
    bool fenCengJiaGong = false;  // multilayer
    bool ChongfuJiaGong = false;  // repeat
    int32_t fencengshu = 1;       // layer count
    bool inSide = true;           // internal thread
    double threadDiameter = 0.0;  // thread size
    double offsetXY = 0.0;
    bool enableclear = false;

private:
    Direction direction{};
    PathOrderCLear pathOrder{};
};
