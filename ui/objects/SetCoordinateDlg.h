#pragma once
// The work-origin dialog of the operation list: where the work origin lies
// on the stock's top face, and which stock faces the project machines (Top,
// Bottom, and on the rotary axis also Front and Back). It changes nothing
// itself: OK with at least one face reports the choice through
// sigEditCoordinate and closes; with none it warns and stays open. The
// owner runs it modally through ModalSeam::execDialog. Main thread only.

#include "model/Coordinates.h"

#include <QDialog>

namespace Ui {
class SetCoordinateDlg;
}

class SetCoordinateDlg : public QDialog
{
    Q_OBJECT

public:
    explicit SetCoordinateDlg(const bool& is4D, QWidget* parent = nullptr);
    ~SetCoordinateDlg() override;

    // The front-left corner and only Top chosen.
    void reset();
    // All four boxes, Top included (it stays disabled).
    void setCheckState(const bool& bShowTop, const bool& bShowBottom, const bool& bShowFront,
                       const bool& bShowBack);
    // The rotary form shows Front and Back and hides the origin picker; the
    // flat form the other way round. Hidden boxes keep their state and are
    // reported as they stand.
    void setIs4DType(const bool& is4D);

signals:
    void sigEditCoordinate(const bool& bShowTop, const bool& bShowBottom, const bool& bShowFront,
                           const bool& bShowBack, const OriginPoint& emPtType);

private slots:
    void on_btnOKChange_clicked();

private:
    OriginPoint __checkedOrigin() const;

    Ui::SetCoordinateDlg* ui = nullptr;
};
