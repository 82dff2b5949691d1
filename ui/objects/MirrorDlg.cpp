/*
 * Turns the panel's two radio choices and its copy box into one mirror call on the facade. The
 * buttons are read only when OK is pressed, so the panel keeps no copy of the choices.
 */
#include "ui/objects/MirrorDlg.h"

#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include "ui_MirrorDlg.h"

#include <QButtonGroup>

MirrorDlg::MirrorDlg(Interaction* facade, QWidget* parent)
    : FloatingObjectDialog(QStringLiteral("MirrorDlg"), parent), facade(facade),
      ui(new Ui::MirrorDlg)
{
    ui->setupUi(this);
    ui->titleWdg->setWindowTitle(tr("Mirror"));
    // Two groups keep direction and centre exclusive each on its own; otherwise radio buttons
    // sharing a parent would uncheck one another.
    m_direction = new QButtonGroup(this);
    m_direction->addButton(ui->radioButton_horizontal);
    m_direction->addButton(ui->radioButton_vertical);
    m_centre = new QButtonGroup(this);
    m_centre->addButton(ui->radioButton_image);
    m_centre->addButton(ui->radioButton_rough);
    __InitUi();
}

MirrorDlg::~MirrorDlg()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void MirrorDlg::__InitUi()
{
    ui->radioButton_horizontal->setChecked(true);
    ui->radioButton_image->setChecked(true);
    connect(ui->titleWdg, &MenuTitleWdg::sigCloseWindow, this, &MirrorDlg::sltCloseWindow);
}

// Connected by its name in setupUi, so renaming the slot or the button breaks the link.
void MirrorDlg::on_btnMirrorOK_clicked()
{
    if (!facade->isSelected()) {
        MyMessageBox::warning(this, tr("error"), tr("no graphics selected"), QMessageBox::Ok,
                              QMessageBox::NoButton);
        return;
    }
    facade->mirrorGraphicObj(ui->radioButton_horizontal->isChecked(),
                             ui->radioButton_image->isChecked(), ui->checkBox_copy->isChecked());
}
