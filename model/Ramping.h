/*
 * Holds the ramp settings as plain values with memberwise copying, so a relief operation can keep
 * its own set and store it as a nested object inside its JSON.
 */
#pragma once
// Ramp entry into the material.

#include <QJsonObject>

#include <cstdint>

// 0 the fixed ramp angle applies; 1 the angle follows from the cutter's
// step-down and the ramp length.
enum RampingType : int32_t {};

class Ramping
{
public:
    Ramping() = default;
    Ramping(const Ramping& other) = default;
    // Explicit, so a pointer is not silently converted into settings; null yields the defaults.
    explicit Ramping(const Ramping* other);
    Ramping& operator=(const Ramping& other) = default;

    bool getUseRamping() const { return useRamping; }
    void setUseRamping(bool value) { useRamping = value; }
    RampingType getRampingType() const { return rampingType; }
    void setRampingType(const RampingType& value) { rampingType = value; }
    double getAngle() const { return angle; }
    void setAngle(double value) { angle = value; }
    double getRampingZ() const { return rampingZ; }
    void setRampingZ(double value) { rampingZ = value; }
    double getRampingDistance() const { return rampingDistance; }
    void setRampingDistance(double value) { rampingDistance = value; }

    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

private:
    bool useRamping = false;
    // Starts at 0, the fixed-angle kind.
    RampingType rampingType{};
    double angle = 0.0; // degrees
    double rampingZ = 0.0;
    // Stored under the all-lowercase key "rampingdistance", unlike the camel-case "rampingZ".
    double rampingDistance = 0.0;
};
