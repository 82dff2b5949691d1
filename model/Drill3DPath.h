/*
 * Holds the retract, start position and depth offset settings of a 3D drilling operation and
 * carries them through the JSON pair overridden from Paths. The offset and the start switch are
 * public members that callers set directly, while the retract values go through accessors that
 * store them unchecked.
 */
#pragma once
// Drilling holes of a 3D model (kind 10).

#include "model/OperationEnums.h"
#include "model/Paths.h"

class Drill3DPath : public Paths
{
public:
    Drill3DPath() = default;
    Drill3DPath(const Drill3DPath& other) = default;
    explicit Drill3DPath(const Drill3DPath* other);
    Drill3DPath& operator=(const Drill3DPath& other) = default;
    ~Drill3DPath() override = default;

    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;
    void Func() override {}

    RetractPosition3D getRetractPosition() const { return retractPosition; }
    void setRetractPosition(const RetractPosition3D& value) { retractPosition = value; }
    double getRetractDistance() const { return retractDistance; }
    void setRetractDistance(double value) { retractDistance = value; }
    double getRetractZ() const { return retractZ; }
    void setRetractZ(double value) { retractZ = value; }

    // Depth offset, handed to the generator as the position offset.
    double offset = 0.0;
    bool enableStartPosition = false;

private:
    // An enum type of its own, so a RetractPosition cannot be assigned without a cast; the initial
    // 0 means no retract.
    RetractPosition3D retractPosition{};
    double retractDistance = 0.0;
    double retractZ = 0.0;
};
