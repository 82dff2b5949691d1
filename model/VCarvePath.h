#pragma once
// V-carving with optional clearance tools (kind 5).

#include "OperationEnums.h"
#include "Paths.h"
#include "Ramping.h"
#include "Tool.h"

class VCarvePath : public Paths {
public:
    VCarvePath() = default;
    VCarvePath(const VCarvePath& other) = default;
    explicit VCarvePath(const VCarvePath* other);
    VCarvePath& operator=(const VCarvePath& other) = default;
    ~VCarvePath() override = default;

    QJsonObject toJson() const override;
    // The carving tool is not stored and keeps its value.
    void fromJson(QJsonObject object) override;
    void Func() override {}

    bool getEnableClear() const { return enableClear; }
    void setEnableClear(bool value) { enableClear = value; }
    PathDirection getKniteRotateDirection() const { return kniteRotateDirection; }
    void setKniteRotateDirection(const PathDirection& value) { kniteRotateDirection = value; }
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

    // A copy of the V-bit the dialog last applied (memory only).
    Tool carvingTool;
    double maxDepth = 0.0;

private:
    Ramping ramping;
    bool enableClear = false; // use clearance tools
    PathDirection kniteRotateDirection{};
    PocketStrategy pocketStrategy{};
    Direction direction{};
    double parallelAngle = 0.0;
    double positionOffset = 0.0;
    PathOrderCLear pathOrder{};
};
