#pragma once
// The area-clearing fields and their JSON keys shared by the 2D and 3D
// pockets and the V-carve: strategy, direction, angle, offset, order and
// the ramping of the clearing passes.

#include "model/OperationEnums.h"
#include "model/Paths.h"
#include "model/Ramping.h"

class ClearingBasePath : public Paths
{
public:
    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;

    PocketStrategy getPocketStrategy() const { return pocketStrategy; }
    void setPocketStrategy(const PocketStrategy& value) { pocketStrategy = value; }
    Direction getDirection() const { return direction; }
    void setDirection(const Direction& value) { direction = value; }
    double getParallelAngle() const { return parallelAngle; }
    void setParallelAngle(double value) { parallelAngle = value; }
    double getPositionOffset() const { return positionOffset; }
    void setPositionOffset(double value) { positionOffset = value; }
    PathOrderCLear getPathOrder() const { return pathOrder; }
    void setPathOrder(const PathOrderCLear& value) { pathOrder = value; }
    Ramping getRamping() const { return ramping; }
    void setRamping(const Ramping& value) { ramping = value; }

protected:
    ClearingBasePath() = default;
    ClearingBasePath(const ClearingBasePath& other) = default;

private:
    PocketStrategy pocketStrategy{};
    Direction direction{};
    double parallelAngle = 0.0;
    double positionOffset = 0.0;
    PathOrderCLear pathOrder{};
    Ramping ramping;
};
