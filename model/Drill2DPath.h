/*
 * Adds a retract mode with its two heights and a start position switch to the common operation
 * record of Paths. The settings are plain stored values, and the virtual JSON pair lets code that
 * holds a Paths pointer save and load them.
 */
#pragma once
// Drilling at selected 2D features (kind 2).

#include "model/OperationEnums.h"
#include "model/Paths.h"

class Drill2DPath : public Paths
{
public:
    Drill2DPath() = default;
    Drill2DPath(const Drill2DPath& other) = default;
    explicit Drill2DPath(const Drill2DPath* other);
    Drill2DPath& operator=(const Drill2DPath& other) = default;
    ~Drill2DPath() override = default;

    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;
    void Func() override {}

    RetractPosition getRetractPosition() const { return retractPosition; }
    void setRetractPosition(const RetractPosition& value) { retractPosition = value; }
    double getRetractDistance() const { return retractDistance; }
    void setRetractDistance(double value) { retractDistance = value; }
    double getRetractZ() const { return retractZ; }
    void setRetractZ(double value) { retractZ = value; }
    bool getEnableStartPosition() const { return enableStartPosition; }
    void setEnableStartPosition(bool value) { enableStartPosition = value; }

private:
    // Value 1 goes with retractZ and 2 with retractDistance. The setters do not affect each other,
    // so both numbers are kept and saved whichever mode is chosen.
    RetractPosition retractPosition{};
    double retractDistance = 0.0; // relative retract distance
    double retractZ = 0.0;        // fixed Z height
    bool enableStartPosition = false;
};
