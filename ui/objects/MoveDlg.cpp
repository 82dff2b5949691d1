/*
 * Translates between the form's widgets and the signals the page listens to. Positions come in
 * through setObjPos and go out through sltPosChanged, which merges the edited axes into the exact
 * values kept in between. Corner and height buttons are combined into one anchor number, and
 * setAnchorMode splits such a number back into buttons. Centre-to-centre mode runs from the button
 * through two prompts and ends either by the user, which informs page and facade, or by the page's
 * report, which only resets the panel.
 */
#include "ui/objects/MoveDlg.h"

#include "workspace/Interaction.h"

#include "ui_MoveDlg.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QSizePolicy>

#include <algorithm>

namespace {

constexpr int kMoveFullHeight = 412;

// A form row's height: fixed by the form, whether laid out yet or not.
int moveRowHeight(const QWidget* widget)
{
    // A widget not laid out yet reports a provisional height, which the form's limits correct:
    // with both limits at 40, a height of 30 gives 40.
    return std::clamp(widget->height(), widget->minimumHeight(), widget->maximumHeight());
}

} // namespace

MoveDlg::MoveDlg(Interaction* facade, QWidget* parent)
    : FloatingObjectDialog(QStringLiteral("MoveDlg"), parent), facade(facade), ui(new Ui::MoveDlg)
{
    ui->setupUi(this);
    ui->titleWdg->setWindowTitle(tr("Move(M)"));
    __InitUi();
}

MoveDlg::~MoveDlg()
{
    // The override cursor belongs to the application, not to this dialog, so it would outlive a
    // panel destroyed in the middle of the mode.
    if (m_bCursorSet)
        QApplication::restoreOverrideCursor();
    delete ui;
}

void MoveDlg::__InitUi()
{
    connect(ui->titleWdg, &MenuTitleWdg::sigCloseWindow, this, &MoveDlg::sltCloseWindow);
    UnitDoubleSpinBox* inputs[3] = {ui->lineEdt_Move_X, ui->lineEdt_Move_Y, ui->lineEdt_Move_Z};
    const char* axes[3] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
        inputs[axis]->setDirectionText(QString::fromLatin1(axes[axis]));
        inputs[axis]->setRange(-500.0, 500.0);
    }
    // The hidden prompt keeps its space, so the rows don't jump when it appears.
    QSizePolicy keepSpace = ui->label_prompt_information->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    ui->label_prompt_information->setSizePolicy(keepSpace);
    ui->label_prompt_information->hide();
    for (int axis = 0; axis < 3; ++axis) {
        connect(inputs[axis], &UnitDoubleSpinBox::editingFinished, this, &MoveDlg::sltPosChanged);
        // Setting a value from code changes it too; m_bFilling keeps such fills from counting as
        // user edits.
        connect(inputs[axis], QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
                [this, axis] {
                    if (!m_bFilling)
                        m_edited[axis] = true;
                });
    }
    connect(ui->btnAlignStock, &QPushButton::clicked, this, [this] { emit sigAlignStock(); });
}

void MoveDlg::setCurObjType(const bool& is2D)
{
    m_bObj2D = is2D;
    ui->lineEdt_Move_Z->setVisible(!is2D);
    ui->widget3D->setVisible(!is2D);
    // Two rows disappear, the Z input and the height buttons, and both are counted at the Z row's
    // height plus spacing. With a row of 36 and a spacing of 8, the panel shrinks by 88 to 324.
    const int saved = 2 * (moveRowHeight(ui->lineEdt_Move_Z) + ui->gridLayout->verticalSpacing());
    resize(width(), is2D ? kMoveFullHeight - saved : kMoveFullHeight);
}

void MoveDlg::setAnchorMode(const int& mode)
{
    QRadioButton* corners[5] = {ui->radioButton_center, ui->radioButton_leftTop,
                                ui->radioButton_leftBottom, ui->radioButton_rightTop,
                                ui->radioButton_rightBottom};
    QRadioButton* levels[3] = {ui->radioButton_3D_Center, ui->radioButton_3D_Top,
                               ui->radioButton_3D_Bottom};
    // The remainder by 5 is the corner and the quotient the height: 7 gives left bottom at the
    // top. setChecked doesn't emit clicked, so the slots below don't send the mode back.
    const bool known = mode >= 0 && mode <= 14;
    corners[known ? mode % 5 : 0]->setChecked(true);
    levels[known ? mode / 5 : 0]->setChecked(true);
}

void MoveDlg::setObjPos(const float& x, const float& y, const float& z)
{
    m_bFilling = true;
    ui->lineEdt_Move_X->setValue(x);
    ui->lineEdt_Move_Y->setValue(y);
    ui->lineEdt_Move_Z->setValue(z);
    m_bFilling = false;
    // Keeps the unrounded values: a Y of 12.3456 may show as 12.35, yet editing X alone sends
    // 12.3456 again. Clearing the flags drops edits not sent yet.
    m_kept = {x, y, z};
    m_edited = {};
}

void MoveDlg::sltPosChanged()
{
    const UnitDoubleSpinBox* inputs[3] = {ui->lineEdt_Move_X, ui->lineEdt_Move_Y,
                                          ui->lineEdt_Move_Z};
    std::array<float, 3> position = m_kept;
    for (int axis = 0; axis < 3; ++axis)
        if (m_edited[axis])
            position[axis] = static_cast<float>(inputs[axis]->getValue());
    // Stored before the signal, so that a setObjPos called by a connected slot is not overwritten
    // afterwards. With no axis edited, the kept position is sent again.
    m_kept = position;
    m_edited = {};
    emit sigMoveObj(position[0], position[1], position[2]);
}

// The first checked button of the other group, in the order of its values.
void MoveDlg::__cornerClicked(int corner)
{
    const QRadioButton* levels[3] = {ui->radioButton_3D_Center, ui->radioButton_3D_Top,
                                     ui->radioButton_3D_Bottom};
    for (int level = 0; level < 3; ++level) {
        if (levels[level]->isChecked()) {
            // Inverse of the split in setAnchorMode: right top (3) while the top height (1) is
            // checked sends 8.
            emit sigSetAnchorMode(5 * level + corner);
            return;
        }
    }
    emit sigSetAnchorMode(0);
}

void MoveDlg::__levelClicked(int level)
{
    const QRadioButton* corners[5] = {ui->radioButton_center, ui->radioButton_leftTop,
                                      ui->radioButton_leftBottom, ui->radioButton_rightTop,
                                      ui->radioButton_rightBottom};
    for (int corner = 0; corner < 5; ++corner) {
        if (corners[corner]->isChecked()) {
            emit sigSetAnchorMode(5 * level + corner);
            return;
        }
    }
    emit sigSetAnchorMode(0);
}

// This slot and the seven after it are connected by name in setupUi. Each passes its button's
// index in the arrays of setAnchorMode, so the two must change together.
void MoveDlg::on_radioButton_center_clicked()
{
    __cornerClicked(0);
}
void MoveDlg::on_radioButton_leftTop_clicked()
{
    __cornerClicked(1);
}
void MoveDlg::on_radioButton_leftBottom_clicked()
{
    __cornerClicked(2);
}
void MoveDlg::on_radioButton_rightTop_clicked()
{
    __cornerClicked(3);
}
void MoveDlg::on_radioButton_rightBottom_clicked()
{
    __cornerClicked(4);
}
void MoveDlg::on_radioButton_3D_Center_clicked()
{
    __levelClicked(0);
}
void MoveDlg::on_radioButton_3D_Top_clicked()
{
    __levelClicked(1);
}
void MoveDlg::on_radioButton_3D_Bottom_clicked()
{
    __levelClicked(2);
}

bool MoveDlg::isCenterToCenter() const
{
    // The caption itself is the mode flag: the text set on entering must be this same string, and
    // both ways out must replace it.
    return ui->btnAlignCenter->text() == tr("Exit C2C Mode");
}

void MoveDlg::__setControlsEnabled(bool enabled)
{
    // The centre-to-centre button is left out because it is also the way out of the mode.
    ui->btnAlignStock->setEnabled(enabled);
    ui->lineEdt_Move_X->setEnabled(enabled);
    ui->lineEdt_Move_Y->setEnabled(enabled);
    ui->lineEdt_Move_Z->setEnabled(enabled);
}

void MoveDlg::on_btnAlignCenter_clicked()
{
    if (isCenterToCenter()) {
        __leaveCenterToCenter();
        return;
    }
    emit sigCenterToCenter(true);
    ui->btnAlignCenter->setText(tr("Exit C2C Mode"));
    __setControlsEnabled(false);
    facade->setCentertoCenterMode(1);
    ui->label_prompt_information->setText(tr("Step 1: Please select original reference graphic."));
    ui->label_prompt_information->show();
    // The flag pairs each push on the application's cursor stack with exactly one restore.
    if (!m_bCursorSet) {
        QApplication::setOverrideCursor(
            QCursor(QPixmap(QStringLiteral(":/images/hs_cursor_buer1.png")), 2, 1));
        m_bCursorSet = true;
    }
}

// The ending used when the page reports the move done: it neither emits sigCenterToCenter nor
// touches the facade's mode, unlike __leaveCenterToCenter.
void MoveDlg::__endCenterToCenterInPanel()
{
    ui->label_prompt_information->hide();
    ui->btnAlignCenter->setText(tr("Center to Center"));
    __setControlsEnabled(true);
    if (m_bCursorSet) {
        QApplication::restoreOverrideCursor();
        m_bCursorSet = false;
    }
}

void MoveDlg::__leaveCenterToCenter()
{
    emit sigCenterToCenter(false);
    ui->label_prompt_information->hide();
    ui->btnAlignCenter->setText(tr("Center to Center"));
    __setControlsEnabled(true);
    facade->setCentertoCenterMode(0);
    if (m_bCursorSet) {
        QApplication::restoreOverrideCursor();
        m_bCursorSet = false;
    }
}

void MoveDlg::sltUpdateMoveDlgInfo(int mode)
{
    // The mode goes on after the first pick, so only the prompt changes; controls stay disabled
    // and the cursor stays set.
    if (mode == 1) {
        ui->label_prompt_information->setText(tr("Step 2: Please select target graphic."));
        return;
    }
    __endCenterToCenterInPanel();
}

void MoveDlg::sltCloseWindow()
{
    // Otherwise the panel would hide with the facade still in pick mode and the special cursor
    // still showing.
    if (isCenterToCenter())
        __leaveCenterToCenter();
    FloatingObjectDialog::sltCloseWindow();
}
