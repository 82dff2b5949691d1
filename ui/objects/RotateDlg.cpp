#include "ui/objects/RotateDlg.h"

#include "ui_RotateDlg.h"

#include <QIcon>
#include <QSignalBlocker>

#include <cmath>

namespace {

QString angleText(float degrees)
{
    if (std::fabs(degrees) < 0.005f)
        degrees = 0.0f;
    return QString::number(degrees, 'f', 2) + QChar(0x00B0);
}

} // namespace

RotateDlg::RotateDlg(QWidget* parent)
    : FloatingObjectDialog(QStringLiteral("RotateDlg"), parent), ui(new Ui::RotateDlg)
{
    ui->setupUi(this);
    ui->titleWdg->setWindowTitle(tr("Rotation(R)"));
    __InitUi();
}

RotateDlg::~RotateDlg()
{
    delete ui;
}

void RotateDlg::__InitUi()
{
    connect(ui->titleWdg, &MenuTitleWdg::sigCloseWindow, this, &RotateDlg::sltCloseWindow);
    const QString degree(QChar(0x00B0));
    struct Input
    {
        UnitDoubleSpinBox* box;
        const char* axis;
    };
    for (const Input& input : {Input{ui->lineEdt_Rotate_XY, "Z"}, Input{ui->lineEdt_Rotate_XZ, "Y"},
                               Input{ui->lineEdt_Rotate_YZ, "X"}}) {
        input.box->setCustomUnit(degree);
        input.box->setDirectionText(QString::fromLatin1(input.axis));
        input.box->setRange(-720.0, 720.0);
    }
    resetRelativeInputs();
    setAbsoluteAngle(0.0f, 0.0f, 0.0f);
    ui->btn_Reset->setIcon(QIcon(QStringLiteral(":/images/MenuImage/rotation_reset.svg")));
    ui->btn_Reset->setIconSize(QSize(16, 16));
    for (UnitDoubleSpinBox* box :
         {ui->lineEdt_Rotate_XY, ui->lineEdt_Rotate_XZ, ui->lineEdt_Rotate_YZ})
        connect(box, &UnitDoubleSpinBox::editingFinished, this, &RotateDlg::sltAngleChanged);
}

void RotateDlg::setCurObjType(const bool& is2D)
{
    m_bObj2D = is2D;
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->label_x), static_cast<QWidget*>(ui->label_xAngle),
          static_cast<QWidget*>(ui->lineEdt_Rotate_YZ), static_cast<QWidget*>(ui->btnRotate_subYZ),
          static_cast<QWidget*>(ui->btnRotate_addYZ), static_cast<QWidget*>(ui->label_y),
          static_cast<QWidget*>(ui->label_yAngle), static_cast<QWidget*>(ui->lineEdt_Rotate_XZ),
          static_cast<QWidget*>(ui->btnRotate_subXZ), static_cast<QWidget*>(ui->btnRotate_addXZ)})
        widget->setVisible(!is2D);
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    layout()->activate();
    adjustSize();
}

void RotateDlg::setAbsoluteAngle(float x, float y, float z)
{
    ui->label_xAngle->setText(angleText(x));
    ui->label_yAngle->setText(angleText(y));
    ui->label_zAngle->setText(angleText(z));
}

void RotateDlg::resetRelativeInputs()
{
    for (UnitDoubleSpinBox* box :
         {ui->lineEdt_Rotate_XY, ui->lineEdt_Rotate_XZ, ui->lineEdt_Rotate_YZ}) {
        const QSignalBlocker quiet(box);
        box->setValue(0.0);
    }
}

void RotateDlg::sltAngleChanged()
{
    const QObject* from = sender();
    float delta[3] = {0.0f, 0.0f, 0.0f};
    if (from == ui->lineEdt_Rotate_YZ)
        delta[0] = static_cast<float>(ui->lineEdt_Rotate_YZ->getValue());
    else if (from == ui->lineEdt_Rotate_XZ)
        delta[1] = static_cast<float>(ui->lineEdt_Rotate_XZ->getValue());
    else if (from == ui->lineEdt_Rotate_XY)
        delta[2] = static_cast<float>(ui->lineEdt_Rotate_XY->getValue());
    resetRelativeInputs();
    if (std::fabs(delta[0]) < 1e-4f && std::fabs(delta[1]) < 1e-4f && std::fabs(delta[2]) < 1e-4f)
        return;
    emit sigRotateDelta(delta[0], delta[1], delta[2]);
}

void RotateDlg::on_btnRotate_subYZ_clicked()
{
    emit sigRotateDelta(-90.0f, 0.0f, 0.0f);
}
void RotateDlg::on_btnRotate_addYZ_clicked()
{
    emit sigRotateDelta(90.0f, 0.0f, 0.0f);
}
void RotateDlg::on_btnRotate_subXZ_clicked()
{
    emit sigRotateDelta(0.0f, -90.0f, 0.0f);
}
void RotateDlg::on_btnRotate_addXZ_clicked()
{
    emit sigRotateDelta(0.0f, 90.0f, 0.0f);
}
void RotateDlg::on_btnRotate_subXY_clicked()
{
    emit sigRotateDelta(0.0f, 0.0f, -90.0f);
}
void RotateDlg::on_btnRotate_addXY_clicked()
{
    emit sigRotateDelta(0.0f, 0.0f, 90.0f);
}
void RotateDlg::on_btn_Reset_clicked()
{
    emit sigResetOrientation();
}
