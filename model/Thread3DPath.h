#pragma once
// Thread milling on hole walls of a model (kind 12).

#include "OperationEnums.h"
#include "Paths.h"

#include <QString>

class Thread3DPath : public Paths {
public:
    Thread3DPath() = default;
    Thread3DPath(const Thread3DPath& other) = default;
    explicit Thread3DPath(const Thread3DPath* other);
    Thread3DPath& operator=(const Thread3DPath& other) = default;
    ~Thread3DPath() override = default;

    QJsonObject toJson() const override;
    // A layer count below 1 (a missing "fencengshu" included) reads as 1.
    void fromJson(QJsonObject object) override;
    void Func() override {}

    Direction getDirection() const { return direction; }
    void setDirection(const Direction& value) { direction = value; }
    PathOrderCLear getPathOrder() const { return pathOrder; }
    void setPathOrder(const PathOrderCLear& value) { pathOrder = value; }
    int32_t layerCount() const { return fencengshu < 1 ? 1 : fencengshu; }

    double hangJu = 0.0;
    double jiaJiao = 0.0;
    QString guiGe;
    bool zuoXuan = false;
    bool setStartXYZ = false;
    bool fenCengJiaGong = false;
    bool ChongfuJiaGong = false;
    int32_t fencengshu = 1;
    bool inSide = true;
    double offset = 0.0; // read by the generation together with offsetXY
    double offsetXY = 0.0;
    double luoJu = 0.0;
    double holeScrew = 0.0;
    double threadDiameter = 0.0;
    bool enableclear = false;

private:
    Direction direction{};
    PathOrderCLear pathOrder{};
};
