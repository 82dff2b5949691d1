/*
 * Keeps the shared settings behind plain getters and setters and extends the virtual JSON
 * conversion of Paths. A derived operation either calls these conversions and adds its own keys,
 * or inherits them unchanged. The setters store what they are given, so the caller keeps the
 * per-stage lists in step with the tools.
 */
#pragma once
// The fields and JSON keys shared by the 3D relief and the rotary V relief:
// per-stage allowances and finishing, boundary, strategy, ramping and pass
// direction. The per-stage lists hold one entry per tool, in tool-list order.

#include "model/OperationEnums.h"
#include "model/Paths.h"
#include "model/Ramping.h"

#include <QList>

// Serves only as a base: its constructors are protected, so an operation is created through a
// derived class.
class ReliefBasePath : public Paths
{
public:
    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;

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
    // One of three separate direction settings; this one is stored as "direction", the others as
    // "path_direction" and "reliefdirection".
    Direction getDirection() const { return direction; }
    void setDirection(const Direction& value) { direction = value; }
    double getParallelAngle() const { return parallelAngle; }
    void setParallelAngle(double value) { parallelAngle = value; }
    PathDirection getPathDirection() const { return pathDirection; }
    void setPathDirection(const PathDirection& value) { pathDirection = value; }
    ToolContainment getToolContainment() const { return toolContainment; }
    void setToolContainment(const ToolContainment& value) { toolContainment = value; }
    // Returns a copy, so a change to it takes effect only once passed back through setRamping.
    Ramping getRamping() const { return ramping; }
    void setRamping(const Ramping& value) { ramping = value; }
    // The horizontal or vertical choice. RotationReliefPath offers the same value as getDirection,
    // a name that means the enum here.
    int32_t getnDirection() const { return reliefDirection; }
    void setnDirection(int32_t value) { reliefDirection = value; }
    bool getEnabelStartPosition() const { return enableStartPosition; }
    void setEnableStartPosition(bool value) { enableStartPosition = value; }

protected:
    ReliefBasePath() = default;
    ReliefBasePath(const ReliefBasePath& other) = default;

private:
    QList<double> machiningAllowance; // left on the floors
    QList<bool> finishing;            // stage cut without multiple depths
    BoundType boundType{};
    // Single precision in memory, though written to JSON as a double.
    float boundOffset = 0.0f;
    PocketStrategy pocketStrategy{};
    Direction direction{};
    double parallelAngle = 0.0;
    PathDirection pathDirection{};
    ToolContainment toolContainment{};
    Ramping ramping;
    int32_t reliefDirection = 0; // 0 horizontal, 1 vertical passes
    bool enableStartPosition = false;
};
