/*
 * Turns the array panel's inputs into a single call on the facade when OK is pressed. The
 * constructor builds the form first, then sets labels and limits on its fields. The on_ slots have
 * no connect here: setupUi wires them by name, so a slot and its widget's object name must change
 * together.
 */
#include "ui/objects/ArrayDlg.h"

#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include "ui_ArrayDlg.h"

namespace {

// Counts past this would make more copies than Interaction accepts.
constexpr double kMostPerSide = 100.0;

} // namespace

ArrayDlg::ArrayDlg(Interaction* facade, QWidget* parent)
    : FloatingObjectDialog(QStringLiteral("ArrayDlg"), parent), facade(facade), ui(new Ui::ArrayDlg)
{
    ui->setupUi(this);
    ui->titleWdg->setWindowTitle(tr("Array"));
    __InitUi();
}

ArrayDlg::~ArrayDlg()
{
    delete ui;
}

void ArrayDlg::__InitUi()
{
    connect(ui->titleWdg, &MenuTitleWdg::sigCloseWindow, this, &ArrayDlg::sltCloseWindow);
    ui->lineEdt_ArrayIneral_X->setDirectionText(QStringLiteral("X"));
    ui->lineEdt_ArrayIneral_Y->setDirectionText(QStringLiteral("Y"));
    for (UnitDoubleSpinBox* spacing : {ui->lineEdt_ArrayIneral_X, ui->lineEdt_ArrayIneral_Y}) {
        spacing->setDecimals(3);
        spacing->setAllowNegative(false);
    }
    ui->lineEdt_Array_X->setDirectionText(QStringLiteral("X"));
    ui->lineEdt_Array_Y->setDirectionText(QStringLiteral("Y"));
    for (UnitDoubleSpinBox* count : {ui->lineEdt_Array_X, ui->lineEdt_Array_Y}) {
        // on_btnArrayOK_clicked reads the counts with toInt, which gives 0 for text such as "3.0",
        // so these fields must show no decimals.
        count->setDecimals(0);
        count->setAllowNegative(false);
        count->setRange(0.0, kMostPerSide);
        count->setCustomUnit(QString());
    }
}

void ArrayDlg::on_rbnFillStock_clicked()
{
    if (!ui->rbnFillStock->isChecked())
        return;
    // Hidden fields keep their numbers, and OK still passes them beside the fill flag.
    ui->lineEdt_Array_X->hide();
    ui->lineEdt_Array_Y->hide();
}

void ArrayDlg::on_rbnCustom_clicked()
{
    if (!ui->rbnCustom->isChecked())
        return;
    ui->lineEdt_Array_X->show();
    ui->lineEdt_Array_Y->show();
}

void ArrayDlg::on_btnArrayOK_clicked()
{
    if (!facade->isSelected()) {
        MyMessageBox::warning(this, tr("error"), tr("no graphics selected"), QMessageBox::Ok,
                              QMessageBox::NoButton);
        return;
    }
    // The values as the inputs show them (C-locale text).
    const float spacingX = ui->lineEdt_ArrayIneral_X->text().toFloat();
    const float spacingY = ui->lineEdt_ArrayIneral_Y->text().toFloat();
    const int countX = ui->lineEdt_Array_X->text().toInt();
    const int countY = ui->lineEdt_Array_Y->text().toInt();
    // Spacings go in as X, Y but counts as Y, X: 4 along X and 2 along Y is passed as 2, 4.
    if (!facade->arrayGraphicObj(spacingX, spacingY, countY, countX, ui->rbnFillStock->isChecked()))
        MyMessageBox::warning(this, tr("error"), tr("The objects could not be arrayed."),
                              QMessageBox::Ok, QMessageBox::NoButton);
}
