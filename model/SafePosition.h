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
    // An operation that never read its defaults file starts at the shipped
    // defaults' heights, above the stock's top: at 0 every rapid would run
    // on the top, which Calculate refuses. A stored record gives its own.
    double safeZ = 10.0;
    double startX = 0.0;
    double startY = 0.0;
    double startZ = 3.0; // the retract height
};
