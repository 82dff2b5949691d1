#pragma once
// Clearing the area inside selected 2D outlines (kind 0).

#include "OperationEnums.h"
#include "Paths.h"
#include "Ramping.h"

class Pocket2DPath : public Paths {
public:
    Pocket2DPath() = default;
    Pocket2DPath(const Pocket2DPath& other) = default;
    explicit Pocket2DPath(const Pocket2DPath* other);
    Pocket2DPath& operator=(const Pocket2DPath& other) = default;
    ~Pocket2DPath() override = default;

    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;
    void Func() override {}

    PathDirection getPathDirection() const { return pathDirection; }
    void setPathDirection(const PathDirection& value) { pathDirection = value; }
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
    bool getEnableStartPosition() const { return enableStartPosition; }
    void setEnableStartPosition(bool value) { enableStartPosition = value; }

    // Offset strategy: false directly, true as one spiral.
    bool spiral = false;

private:
    PathDirection pathDirection{};
    PocketStrategy pocketStrategy{};
    Direction direction{};
    double parallelAngle = 0.0;
    double positionOffset = 0.0;
    PathOrderCLear pathOrder{};
    Ramping ramping;
    bool enableStartPosition = false;
};
