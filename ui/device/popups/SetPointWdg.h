#pragma once
// The set-point popup under one axis's position field: the axis's work
// coordinate set to zero or to a typed value; for Z also the largest height
// difference of the last auto-levelling with its "Clear", for A a fast move
// of the rotary axis to a typed angle. It only emits the request.

#include "ui/device/popups/DrawerDialogBase.h"

class QLabel;
class QWidget;
class UnitDoubleSpinBox;

class SetPointWdg : public DrawerDialogBase
{
    Q_OBJECT

public:
    SetPointWdg(QString axis, QString valueText, QWidget* parent);

    const QString& axis() const { return m_axis; }

signals:
    void sigSendControlPointValue(QString name, double value);
    void sigZClear();
    void sigFastMove(double value);
    void sigPopupClosed();

public slots:
    void sltUpdateZMaxDelta(double maxDelta);
    void on_btnBrdrSetPointAxis_clicked();
    void on_btnBrdrZero_clicked();
    void on_btnBrdrFastMove_clicked();

private:
    QString m_axis;
    UnitDoubleSpinBox* m_value = nullptr;
    UnitDoubleSpinBox* m_fastMoveValue = nullptr;
    QLabel* m_maxDelta = nullptr;
};
