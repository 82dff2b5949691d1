/*
 * Holds the settings of the rotary relief as values, with default copying, and passes them through
 * the JSON conversion inherited from Paths. It keeps both allowance lists itself instead of
 * sharing ReliefBasePath, and adds the tailstock and stock shape.
 */
#pragma once
// Rotary relief machining of a model turned on the fourth axis (kind 11).

#include "model/OperationEnums.h"
#include "model/Paths.h"
#include "model/Ramping.h"

#include <QList>

class RotationReliefPath : public Paths
{
public:
    RotationReliefPath() = default;
    RotationReliefPath(const RotationReliefPath& other) = default;
    // Explicit, so a pointer is not converted by accident; null is accepted and gives the
    // defaults.
    explicit RotationReliefPath(const RotationReliefPath* other);
    RotationReliefPath& operator=(const RotationReliefPath& other) = default;
    ~RotationReliefPath() override = default;

    QJsonObject toJson() const override;
    // "bIsSquareStockShape" is read only when present.
    void fromJson(QJsonObject object) override;
    void Func() override {}

    QList<double> getMachiningAllowance() const { return machiningAllowance; }
    void setMachiningAllowance(QList<double> value) { machiningAllowance = value; }
    QList<double> getLstSideAllowance() const { return sideAllowance; }
    void setLstSideAllowance(const QList<double>& value) { sideAllowance = value; }
    QList<bool> getListFinishing() const { return finishing; }
    void setListFinishing(QList<bool> value) { finishing = value; }
    BoundType getBoundType() const { return boundType; }
    void setBoundType(const BoundType& value) { boundType = value; }
    float getBoundOffset() const { return boundOffset; }
    void setBoundOffset(float value) { boundOffset = value; }
    // A copy; edit it and hand it back with setRamping to change the operation.
    Ramping getRamping() const { return ramping; }
    void setRamping(const Ramping& value) { ramping = value; }
    // The plain 0 or 1 of reliefDirection, not the Direction enum that ReliefBasePath returns
    // under this name.
    int32_t getDirection() const { return reliefDirection; }
    void setDirection(int32_t value) { reliefDirection = value; }
    bool getHaveTailTop() const { return haveTailTop; }
    void setHaveTailTop(bool value) { haveTailTop = value; }
    bool getEnabelStartPosition() const { return enableStartPosition; }
    void setEnableStartPosition(bool value) { enableStartPosition = value; }
    bool getIsSquareStockShape() const { return isSquareStockShape; }
    void setIsSquareStockShape(bool value) { isSquareStockShape = value; }

private:
    // The per-stage lists start empty and their setters do not compare lengths, so the caller
    // keeps them matched to the tools.
    QList<double> machiningAllowance;
    QList<double> sideAllowance;
    QList<bool> finishing;
    BoundType boundType{};
    float boundOffset = 0.0f;
    Ramping ramping;
    int32_t reliefDirection = 0; // 0 horizontal, 1 vertical
    bool haveTailTop = false;    // a tailstock is used
    bool enableStartPosition = false;
    bool isSquareStockShape = false; // else a round bar
};
