/*
 * Declares a clearing operation with three settings of its own. Its toJson and fromJson extend
 * those of the base, so one stored object holds the keys of both.
 */
#pragma once
// Clearing the area inside selected 2D outlines (kind 0).

#include "model/ClearingBasePath.h"
#include "model/OperationEnums.h"

class Pocket2DPath : public ClearingBasePath
{
public:
    Pocket2DPath() = default;
    Pocket2DPath(const Pocket2DPath& other) = default;
    explicit Pocket2DPath(const Pocket2DPath* other);
    // The defaulted copy members take the three settings as they are and leave the cutters to the
    // base, which makes deep copies. A raw owning pointer added here would need copying by hand.
    Pocket2DPath& operator=(const Pocket2DPath& other) = default;
    ~Pocket2DPath() override = default;

    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;
    void Func() override {}

    PathDirection getPathDirection() const { return pathDirection; }
    void setPathDirection(const PathDirection& value) { pathDirection = value; }
    bool getEnableStartPosition() const { return enableStartPosition; }
    void setEnableStartPosition(bool value) { enableStartPosition = value; }

    // Offset strategy: false directly, true as one spiral.
    bool spiral = false;

private:
    // The empty braces give the enumerator with value 0.
    PathDirection pathDirection{};
    bool enableStartPosition = false;
};
