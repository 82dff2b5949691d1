#pragma once
// The rotary V relief, the older form of kind 15 (told apart from the
// four-axis operation by its "pocket_strategy" key).

#include "OperationEnums.h"
#include "Paths.h"
#include "Ramping.h"

#include <QList>

class RotationVReliefPath : public Paths {
public:
    RotationVReliefPath() = default;
    RotationVReliefPath(const RotationVReliefPath& other) = default;
    explicit RotationVReliefPath(const RotationVReliefPath* other);
    RotationVReliefPath& operator=(const RotationVReliefPath& other) = default;
    ~RotationVReliefPath() override = default;

    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;
    void Func() override {}

    QList<double> getMachiningAllowance() const { return machiningAllowance; }
    void setMachiningAllowance(QList<double> value) { machiningAllowance = value; }
    QList<bool> getListFinishing() const { return finishing; }
    void setListFinishing(QList<bool> value) { finishing = value; }
    BoundType getBoundType() const { return boundType; }
    void setBoundType(const BoundType& value) { boundType = value; }
    float getBoundOffset() const { return boundOffset; }
    void setBoundOffset(float value) { boundOffset = value; }
    PocketStrategy getPocketStrategy() const { return pocketStrategy; }
    void setPocketStrategy(const PocketStrategy& value) { pocketStrategy = value; }
    Direction getDirection() const { return direction; }
    void setDirection(const Direction& value) { direction = value; }
    double getParallelAngle() const { return parallelAngle; }
    void setParallelAngle(double value) { parallelAngle = value; }
    PathDirection getPathDirection() const { return pathDirection; }
    void setPathDirection(const PathDirection& value) { pathDirection = value; }
    ToolContainment getToolContainment() const { return toolContainment; }
    void setToolContainment(const ToolContainment& value) { toolContainment = value; }
    Ramping getRamping() const { return ramping; }
    void setRamping(const Ramping& value) { ramping = value; }
    int32_t getnDirection() const { return reliefDirection; }
    void setnDirection(int32_t value) { reliefDirection = value; }
    bool getEnabelStartPosition() const { return enableStartPosition; }
    void setEnableStartPosition(bool value) { enableStartPosition = value; }
    double getRatationAngle() const { return rotationAngle; }
    void setRatationAngle(double value) { rotationAngle = value; }

private:
    QList<double> machiningAllowance;
    QList<bool> finishing;
    BoundType boundType{};
    float boundOffset = 0.0f;
    PocketStrategy pocketStrategy{};
    Direction direction{};
    double parallelAngle = 0.0;
    PathDirection pathDirection{};
    ToolContainment toolContainment{};
    Ramping ramping;
    int32_t reliefDirection = 0;
    bool enableStartPosition = false;
    double rotationAngle = 0.0; // carried by copies, never written
};
