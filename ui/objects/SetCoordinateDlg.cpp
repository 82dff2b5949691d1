/*
 * Turns the boxes and radio buttons of the form into one signal with four face flags and an
 * origin. The constructor and reset() start from the front-left corner with Top ticked. The OK
 * slot reads the widgets afresh, so they are the only state the dialog holds.
 */
#include "ui/objects/SetCoordinateDlg.h"

#include "project/ProjectManager.h"
#include "widgets/MyMessageBox.h"

#include "ui_SetCoordinateDlg.h"

namespace {

// On the rotary axis the origin is always the centre of the stock's left end.
constexpr int kRotaryOrigin = 11;

} // namespace

SetCoordinateDlg::SetCoordinateDlg(const bool& is4D, QWidget* parent)
    : QDialog(parent), ui(new Ui::SetCoordinateDlg)
{
    ui->setupUi(this);
    setIs4DType(is4D);
    ui->chkTop->setEnabled(false);
    // Disabling a box blocks the user, not setChecked(), so Top changes only through code.
    ui->chkTop->setChecked(true);
    ui->radioButton_leftBottom->setChecked(true);
}

SetCoordinateDlg::~SetCoordinateDlg()
{
    // The form object only holds pointers; the widgets belong to the dialog and go with it.
    delete ui;
}

void SetCoordinateDlg::setIs4DType(const bool& is4D)
{
    ui->chkFront->setVisible(is4D);
    ui->chkBack->setVisible(is4D);
    ui->widget_3->setVisible(!is4D);
}

void SetCoordinateDlg::setCheckState(const bool& bShowTop, const bool& bShowBottom,
                                     const bool& bShowFront, const bool& bShowBack)
{
    ui->chkTop->setChecked(bShowTop);
    ui->chkBottom->setChecked(bShowBottom);
    ui->chkFront->setChecked(bShowFront);
    ui->chkBack->setChecked(bShowBack);
}

void SetCoordinateDlg::reset()
{
    ui->radioButton_leftBottom->setChecked(true);
    setCheckState(true, false, false, false);
}

OriginPoint SetCoordinateDlg::__checkedOrigin() const
{
    // The corners of the top face seen from the front, then its centre.
    if (ui->radioButton_rightBottom->isChecked())
        return OriginPoint(1);
    if (ui->radioButton_center->isChecked())
        return OriginPoint(2);
    if (ui->radioButton_leftTop->isChecked())
        return OriginPoint(3);
    if (ui->radioButton_rightTop->isChecked())
        return OriginPoint(4);
    return OriginPoint(0);
}

void SetCoordinateDlg::on_btnOKChange_clicked()
{
    OriginPoint origin = __checkedOrigin();
    // The project's own flag decides here, not the form chosen with setIs4DType(), and it
    // overrides whichever radio button is checked.
    if (ProjectManager::getInstance().getProjectInfo().b4DType)
        origin = OriginPoint(kRotaryOrigin);
    const bool top = ui->chkTop->isChecked();
    const bool bottom = ui->chkBottom->isChecked();
    const bool front = ui->chkFront->isChecked();
    const bool back = ui->chkBack->isChecked();
    if (!top && !bottom && !front && !back) {
        MyMessageBox::warning(this, QString(), tr("At least one perspective is required!"),
                              QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    emit sigEditCoordinate(top, bottom, front, back, origin);
    // close() rejects a modal run, so the signal, not exec()'s result, tells the owner that OK was
    // accepted.
    close();
}
