#pragma once
// V-carving with optional clearance tools (kind 5).

#include "model/ClearingBasePath.h"
#include "model/OperationEnums.h"
#include "model/Tool.h"

class VCarvePath : public ClearingBasePath
{
public:
    VCarvePath() = default;
    VCarvePath(const VCarvePath& other) = default;
    explicit VCarvePath(const VCarvePath* other);
    VCarvePath& operator=(const VCarvePath& other) = default;
    ~VCarvePath() override = default;

    QJsonObject toJson() const override;
    // The carving tool is not stored and keeps its value.
    void fromJson(QJsonObject object) override;
    void Func() override {}

    bool getEnableClear() const { return enableClear; }
    void setEnableClear(bool value) { enableClear = value; }
    PathDirection getKniteRotateDirection() const { return kniteRotateDirection; }
    void setKniteRotateDirection(const PathDirection& value) { kniteRotateDirection = value; }

    // A copy of the V-bit the dialog last applied (memory only).
    Tool carvingTool;
    double maxDepth = 0.0;

private:
    bool enableClear = false; // use clearance tools
    PathDirection kniteRotateDirection{};
};
