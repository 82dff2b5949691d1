#pragma once
// Clearing 3D pockets of a model over a height map (kind 7). The per-stage
// lists hold one entry per machining stage; readers take entry 0.

#include "model/ClearingBasePath.h"
#include "model/OperationEnums.h"

#include <QList>

class Pocket3DPath : public ClearingBasePath
{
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
    Containment getToolContainment() const { return toolContainment; }
    void setToolContainment(const Containment& value) { toolContainment = value; }
    QList<float> getRadialAllowanceList() const { return radialAllowance; }
    void setRadialAllowanceList(QList<float> value) { radialAllowance = value; }
    QList<float> getAxialAllowanceList() const { return axialAllowance; }
    void setAxialAllowanceList(QList<float> value) { axialAllowance = value; }
    QList<bool> getFinshingList() const { return finishing; }
    void setFinshingList(QList<bool> value) { finishing = value; }

private:
    bool startPositionEnable = false;
    PathDirection pathDirection{};
    Containment toolContainment{};
    QList<float> radialAllowance; // material left on the walls, per stage
    QList<float> axialAllowance;  // material left on the floors, per stage
    QList<bool> finishing;        // stage cut without multiple depths
};
