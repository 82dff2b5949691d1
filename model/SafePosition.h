#pragma once
// Clearance and retract heights and the start position of an operation, mm.

#include <QJsonObject>

class SafePosition
{
public:
    SafePosition() = default;
    SafePosition(const SafePosition& other) = default;
    explicit SafePosition(const SafePosition* other);
    SafePosition& operator=(const SafePosition& other) = default;

    double getSafeZ() const { return safeZ; }
    void setSafeZ(double value) { safeZ = value; }
    double getStartX() const { return startX; }
    void setStartX(double value) { startX = value; }
    double getStartY() const { return startY; }
    void setStartY(double value) { startY = value; }
    double getStartZ() const { return startZ; }
    void setStartZ(double value) { startZ = value; }

    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

private:
    double safeZ = 0.0;
    double startX = 0.0;
    double startY = 0.0;
    double startZ = 0.0; // the retract height
};
