#pragma once
// Chooses the auto-levelling grid of a job: the probe points along X and Y
// and the clearance height, beside the job's extent and the spacing shown
// for it (the span divided by the number of points).

#include "ui/jobsetup/DialogDragMove.h"

#include <QDialog>

class CusComboBox;
class QLabel;

class OperationDetailsCfgAutoLevelingDlg : public QDialog
{
    Q_OBJECT

public:
    explicit OperationDetailsCfgAutoLevelingDlg(QWidget* parent = nullptr);

    void setTableValue(double minX, double minY, double maxX, double maxY);
    // Axis 1 is X, any other Y.
    void updateStep(int axis, int points);

signals:
    void sigUpdateLevelingConfig(int nx, int ny, int nHeight);
    void sigCloseMaskLayer();

private slots:
    void on_comboBox_Ponints_X_currentIndexChanged(const QString& arg1);
    void on_comboBox_Ponints_Y_currentIndexChanged(const QString& arg1);
    void on_pushButton_AutoLeveling_Cancel_clicked();
    void on_btnTxtMain_AutoLeveling_OK_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showStep(QLabel* label, double span, int points);

    CusComboBox* comboBox_ClearanceHeight = nullptr;
    CusComboBox* comboBox_Ponints_X = nullptr;
    CusComboBox* comboBox_Ponints_Y = nullptr;
    QLabel* label_AutoLeveling_MinX = nullptr;
    QLabel* label_AutoLeveling_MaxX = nullptr;
    QLabel* label_AutoLeveling_StepX = nullptr;
    QLabel* label_AutoLeveling_MinY = nullptr;
    QLabel* label_AutoLeveling_MaxY = nullptr;
    QLabel* label_AutoLeveling_StepY = nullptr;
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    DialogDragMove drag;
};
