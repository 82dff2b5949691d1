#pragma once
// Sets the work origin either as an offset from a fixed reference (anchor
// 1, anchor 2, the current position or the four-axis origin), reported
// with sigAnchorConfigured, or by the machine's XYZ probe, whose command
// it builds and reports with sigXYZProbe. It sends nothing itself.

#include "ui/jobsetup/DialogDragMove.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QStackedWidget;
class UnitDoubleSpinBox;

class OperationDetailsCfgWorkOriginDlg : public QDialog
{
    Q_OBJECT

public:
    explicit OperationDetailsCfgWorkOriginDlg(QWidget* parent = nullptr);

    void setAnchorState(const bool& is4Axis);
    void setAnchorMode(int mode);
    void setInitialXY(double x, double y);
    int selectedAnchorIndex() const { return selectedAnchor; }

signals:
    void sigAnchorConfigured(int anchorIndex, double x, double y);
    void sigXYZProbe(QString command);
    void sigCloseMaskLayer();

public slots:
    void onRbAnchor1Toggled(bool checked);
    void onRbAnchor2Toggled(bool checked);
    void onRbCurrentPosToggled(bool checked);
    void onRb4AxisOriginToggled(bool checked);

private slots:
    void on_pushButton_AutoSetByOffect_clicked();
    void on_pushButton_SetByXYZProbe_clicked();
    void on_pushButton_Details_Cancel_clicked();
    void on_btnTxtMain_Details_OK_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void __showOffsetsFrom(int anchorIndex, double x, double y);

    QPushButton* pushButton_AutoSetByOffect = nullptr;
    QPushButton* pushButton_SetByXYZProbe = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QRadioButton* radioButton_Anchor1 = nullptr;
    QRadioButton* radioButton_Anchor2 = nullptr;
    QRadioButton* radioButton_4AxisOrigin = nullptr;
    QRadioButton* radioButton_CurrentPos = nullptr;
    UnitDoubleSpinBox* doubleSpin_X_Offset = nullptr;
    UnitDoubleSpinBox* doubleSpin_Y_Offset = nullptr;
    UnitDoubleSpinBox* doubleSpin_ProbeHeight = nullptr;
    UnitDoubleSpinBox* doubleSpin_ToolDiameter = nullptr;
    int selectedAnchor = 1;
    DialogDragMove drag;
};
