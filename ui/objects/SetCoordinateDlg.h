#pragma once
// The work-origin dialog of the operation list: which machining faces the
// project machines (Top, Bottom, and on the rotary axis also Front and
// Back) and where the work origin lies on the stock. Confirming with at
// least one face chosen reports the choice through sigEditCoordinate and
// closes; with none it warns and stays open. The owner runs it modally
// through ModalSeam::execDialog. Main thread only.

#include "model/Coordinates.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

class SetCoordinateDlg : public QDialog
{
    Q_OBJECT

public:
    explicit SetCoordinateDlg(const bool& is4D, QWidget* parent = nullptr);

    // The default origin and only Top chosen.
    void reset();
    void setCheckState(const bool& top, const bool& bottom, const bool& front, const bool& back);
    // The rotary form offers Front and Back too; the flat form hides them
    // (their choice is kept but not reported).
    void setIs4DType(const bool& is4D);
    bool is4DType() const { return fourAxis; }
    // The origin the dialog would report now: 11 on the rotary axis.
    OriginPoint originPoint() const;

signals:
    void sigEditCoordinate(bool top, bool bottom, bool front, bool back, OriginPoint origin);

private slots:
    void on_btnOk_clicked();

private:
    QCheckBox* chkTop = nullptr;
    QCheckBox* chkBottom = nullptr;
    QCheckBox* chkFront = nullptr;
    QCheckBox* chkBack = nullptr;
    QComboBox* cmbOrigin = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    bool fourAxis = false;
};
