#pragma once
// Laser work along vectors, as lines or fills (kind 4).

#include "model/OperationEnums.h"
#include "model/Paths.h"

class LaserVectorPath : public Paths
{
public:
    LaserVectorPath() = default;
    LaserVectorPath(const LaserVectorPath& other) = default;
    explicit LaserVectorPath(const LaserVectorPath* other);
    LaserVectorPath& operator=(const LaserVectorPath& other) = default;
    ~LaserVectorPath() override = default;

    QJsonObject toJson() const override;
    // Older files spell the indent "indentdisatance" (a flag) and the
    // bidirectional switch "bidirecttional"; the current keys win, and with
    // neither spelling the field keeps its value.
    void fromJson(QJsonObject object) override;

    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    float getLaserPower() const { return laserPower; }
    void setLaserPower(float value) { laserPower = value; }
    OutMode getLaserMode() const { return laserMode; }
    void setLaserMode(OutMode value) { laserMode = value; }
    float getIndentDistance() const { return indentDistance; }
    void setIndentDistance(float value) { indentDistance = value; }
    bool getBidirectional() const { return bidirectional; }
    void setBidirectional(bool value) { bidirectional = value; }
    float getLineInterval() const { return lineInterval; }
    void setLineInterval(float value) { lineInterval = value; }
    int32_t getLinesPerInch() const { return linesPerInch; }
    void setLinesPerInch(int32_t value) { linesPerInch = value; }
    int32_t getScanAngle() const { return scanAngle; }
    void setScanAngle(int32_t value) { scanAngle = value; }
    float getZOffset() const { return zOffset; }
    void setZOffset(float value) { zOffset = value; }
    int32_t getPassesNum() const { return passesNum; }
    void setPassesNum(int32_t value) { passesNum = value; }

private:
    float speed = 100.0f;     // mm/min while lasing
    float laserPower = 20.0f; // percent
    OutMode laserMode{};
    float indentDistance = 0.0f;
    bool bidirectional = false;
    float lineInterval = 0.1f;
    int32_t linesPerInch = 254;
    int32_t scanAngle = 0; // degrees
    float zOffset = 0.0f;
    int32_t passesNum = 1;
};
