/*
 * Holds the settings for cutting along vectors on top of what Paths keeps, with plain accessors
 * that check no ranges and a JSON form that carries all five fields.
 */
#pragma once
// The V-tool cut along selected vectors (kind 16, set by the constructor).

#include "model/OperationEnums.h"
#include "model/Paths.h"

class VToolPath : public Paths
{
public:
    VToolPath();
    VToolPath(const VToolPath& other) = default;
    // Copies the operation pointed to, or makes a default one for null. Being explicit, it keeps a
    // pointer from turning into an operation unnoticed.
    explicit VToolPath(const VToolPath* other);
    VToolPath& operator=(const VToolPath& other) = default;
    ~VToolPath() override = default;

    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;

    double getStepDepth() const { return stepDepth; }
    void setStepDepth(double value) { stepDepth = value; }
    PathDirection getPathDirection() const { return pathDirection; }
    void setPathDirection(const PathDirection& value) { pathDirection = value; }
    double getPositionOffset() const { return positionOffset; }
    void setPositionOffset(double value) { positionOffset = value; }
    PathOrderCLear getPathOrder() const { return pathOrder; }
    void setPathOrder(const PathOrderCLear& value) { pathOrder = value; }
    bool getEnableStartPosition() const { return enableStartPosition; }
    void setEnableStartPosition(bool value) { enableStartPosition = value; }

private:
    double stepDepth = 0.0;
    // The empty braces start this enum, like pathOrder below, at the value 0 instead of leaving it
    // undefined.
    PathDirection pathDirection{};
    double positionOffset = 0.0;
    PathOrderCLear pathOrder{};
    bool enableStartPosition = false;
};
