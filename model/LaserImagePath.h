/*
 * Holds the speed, power, raster and pass settings of an image engraving as plain values beside
 * what Paths stores. The accessors neither check nor adjust anything, so setting one value leaves
 * the related ones as they are. Saving and loading go through the virtual JSON pair, which also
 * covers the base class.
 */
#pragma once
// Laser engraving of a raster image (kind 3).

#include "model/Paths.h"

class LaserImagePath : public Paths
{
public:
    LaserImagePath() = default;
    LaserImagePath(const LaserImagePath& other) = default;
    // Explicit, so a pointer is not silently turned into a path; null gives the default values
    // below.
    explicit LaserImagePath(const LaserImagePath* other);
    LaserImagePath& operator=(const LaserImagePath& other) = default;
    ~LaserImagePath() override = default;

    QJsonObject toJson() const override;
    // The bidirectional switch is read from "bidirecttional" and then
    // "bidirectional", each only when present.
    void fromJson(QJsonObject object) override;

    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    float getLaserpower() const { return laserPower; }
    void setLaserPower(float value) { laserPower = value; }
    bool getForward() const { return forward; }
    void setForward(bool value) { forward = value; }
    bool getBranches() const { return branches; }
    void setBranches(bool value) { branches = value; }
    bool getBidirectional() const { return bidirectional; }
    void setBidirectional(bool value) { bidirectional = value; }
    // Returns what setLineInterval stores.
    float getLineIntertial() const { return lineInterval; }
    void setLineInterval(float value) { lineInterval = value; }
    int32_t getImageDPI() const { return dpi; }
    void setImageDPI(int32_t value) { dpi = value; }
    int32_t getScanAngle() const { return scanAngle; }
    void setScanAngle(int32_t value) { scanAngle = value; }
    float getZOffset() const { return zOffset; }
    void setZOffset(float value) { zOffset = value; }
    int32_t getPassesNum() const { return passesNum; }
    void setPassesNum(int32_t value) { passesNum = value; }

private:
    float speed = 100.0f;
    float laserPower = 20.0f;
    bool forward = true;  // false: the image colours are inverted first
    bool branches = true; // reduce the image to a two-level dot pattern
    // Unlike its neighbours, this keeps its value when a loaded record has neither spelling of the
    // key.
    bool bidirectional = true;
    float lineInterval = 0.1f;
    // 254 dots per inch is one dot every 0.1 mm (25.4 / 254), the same figure lineInterval starts
    // with; changing one does not update the other.
    int32_t dpi = 254;
    int32_t scanAngle = 0;
    float zOffset = 0.0f;
    int32_t passesNum = 1;
};
