#pragma once
// The rotary V relief, the older form of kind 15 (told apart from the
// four-axis operation by its "pocket_strategy" key). Its JSON is that of
// ReliefBasePath.

#include "model/ReliefBasePath.h"

class RotationVReliefPath : public ReliefBasePath
{
public:
    RotationVReliefPath() = default;
    RotationVReliefPath(const RotationVReliefPath& other) = default;
    explicit RotationVReliefPath(const RotationVReliefPath* other);
    RotationVReliefPath& operator=(const RotationVReliefPath& other) = default;
    ~RotationVReliefPath() override = default;

    void Func() override {}

    double getRatationAngle() const { return rotationAngle; }
    void setRatationAngle(double value) { rotationAngle = value; }

private:
    double rotationAngle = 0.0; // carried by copies, never written
};
