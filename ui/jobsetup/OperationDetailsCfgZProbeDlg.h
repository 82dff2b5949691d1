#pragma once
// Places the point where the machine probes the surface height before a
// job: an X and Y offset from the work origin (1) or from the path origin,
// the job's minimum corner (2).

#include "ui/jobsetup/DialogDragMove.h"

#include <QDialog>

class QRadioButton;
class UnitDoubleSpinBox;

class OperationDetailsCfgZProbeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit OperationDetailsCfgZProbeDlg(QWidget* parent = nullptr);

    // 1 work origin, 2 path origin; any other reference keeps the choice.
    void setUI(int index, double x, double y);

signals:
    void sigZProbeConfigured(int Index, double x, double y);
    void sigCloseMaskLayer();

private slots:
    void on_pushButton_ZProbe_Cancel_clicked();
    void on_btnTxtMain_ZProbe_OK_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRadioButton* rbWorkOrigin = nullptr;
    QRadioButton* rbPathOrigin = nullptr;
    UnitDoubleSpinBox* doubleSpin_XOffset = nullptr;
    UnitDoubleSpinBox* doubleSpin_YOffset = nullptr;
    DialogDragMove drag;
};
