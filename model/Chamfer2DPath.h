/*
 * Holds the settings of a 2D chamfer, with the JSON conversion in the matching source file. Copies
 * are memberwise and include the fields of Paths.
 */
#pragma once
// Cutting a chamfer along selected 2D outlines (kind 13).

#include "model/OperationEnums.h"
#include "model/Paths.h"

class Chamfer2DPath : public Paths
{
public:
    Chamfer2DPath() = default;
    Chamfer2DPath(const Chamfer2DPath& other) = default;
    // Explicit, so a pointer never turns into an operation unnoticed; null is accepted and gives
    // the defaults.
    explicit Chamfer2DPath(const Chamfer2DPath* other);
    Chamfer2DPath& operator=(const Chamfer2DPath& other) = default;
    ~Chamfer2DPath() override = default;

    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;
    void Func() override {}

    ContourPosition getContourPosition() const { return contourPosition; }
    void setContourPosition(const ContourPosition& value) { contourPosition = value; }
    WorkDirection getWorkDirection() const { return workDirection; }
    void setWorkDirection(const WorkDirection& value) { workDirection = value; }
    PathOrder getPathOrder() const { return pathOrder; }
    void setPathOrder(const PathOrder& value) { pathOrder = value; }
    bool getEnableStartPosition() const { return enableStartPosition; }
    void setEnableStartPosition(bool value) { enableStartPosition = value; }

    // Added to the depths handed to the generator, and to the lateral offset.
    double chamferTipOffset = 0.0;
    // Stored under the key "groupid", all in lower case.
    int32_t groupId = -1;

private:
    ContourPosition contourPosition{}; // 0 outside, 1 inside
    // The empty braces set the enum to 0, so a new operation never holds an undefined value.
    WorkDirection workDirection{};
    PathOrder pathOrder{};
    bool enableStartPosition = false;
};
