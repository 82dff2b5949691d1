#pragma once
// The Design page's "Rotation(R)" panel: per axis the selected object's
// orientation as the page last sent it ("Global") and a relative turn,
// typed or a quarter turn by button; and a button that asks for the initial
// orientation back. It only sends the turns (degrees) and the request; the
// page turns the selection and calls back. The inputs are named after the
// plane they turn in: X turns in YZ (`lineEdt_Rotate_YZ`), Y in XZ, Z in XY.

#include "ui/objects/FloatingObjectDialog.h"

namespace Ui {
class RotateDlg;
}

class RotateDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit RotateDlg(QWidget* parent);
    ~RotateDlg() override;

    // A 2D shape turns about Z only: the X and Y rows are hidden.
    void setCurObjType(const bool& is2D);
    // The "Global" labels, degrees with two decimals.
    void setAbsoluteAngle(float x, float y, float z);
    // The three relative inputs back to 0, without a signal.
    void resetRelativeInputs();

public slots:
    void sltAngleChanged();
    void on_btnRotate_subYZ_clicked();
    void on_btnRotate_addYZ_clicked();
    void on_btnRotate_subXZ_clicked();
    void on_btnRotate_addXZ_clicked();
    void on_btnRotate_subXY_clicked();
    void on_btnRotate_addXY_clicked();
    void on_btn_Reset_clicked();

signals:
    // A turn in degrees about X, Y or Z: one component is not 0.
    void sigRotateDelta(float dx, float dy, float dz);
    void sigResetOrientation();

private:
    void __InitUi();

    Ui::RotateDlg* ui;
    bool m_bObj2D = false;
};
