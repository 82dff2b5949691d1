#pragma once
// Clearing 3D pockets of a model over a height map (kind 7). The per-stage
// lists hold one entry per machining stage; readers take entry 0.

#include "OperationEnums.h"
#include "Paths.h"
#include "Ramping.h"

#include <QList>

class Pocket3DPath : public Paths {
public:
    Pocket3DPath() = default;
    Pocket3DPath(const Pocket3DPath& other) = default;
    explicit Pocket3DPath(const Pocket3DPath* other);
    Pocket3DPath& operator=(const Pocket3DPath& other) = default;
    ~Pocket3DPath() override = default;

    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;
    void Func() override {}

    bool getStartPositionEnable() const { return startPositionEnable; }
    void setStartPositionEnable(bool value) { startPositionEnable = value; }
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
    Containment getToolContainment() const { return toolContainment; }
    void setToolContainment(const Containment& value) { toolContainment = value; }
    Ramping getRamping() const { return ramping; }
    void setRamping(const Ramping& value) { ramping = value; }
    QList<float> getRadialAllowanceList() const { return radialAllowance; }
    void setRadialAllowanceList(QList<float> value) { radialAllowance = value; }
    QList<float> getAxialAllowanceList() const { return axialAllowance; }
    void setAxialAllowanceList(QList<float> value) { axialAllowance = value; }
    QList<bool> getFinshingList() const { return finishing; }
    void setFinshingList(QList<bool> value) { finishing = value; }

private:
    bool startPositionEnable = false;
    PathDirection pathDirection{};
    PocketStrategy pocketStrategy{};
    Direction direction{};
    double parallelAngle = 0.0;
    double positionOffset = 0.0;
    PathOrderCLear pathOrder{};
    Containment toolContainment{};
    Ramping ramping;
    QList<float> radialAllowance; // material left on the walls, per stage
    QList<float> axialAllowance;  // material left on the floors, per stage
    QList<bool> finishing;        // stage cut without multiple depths
};
