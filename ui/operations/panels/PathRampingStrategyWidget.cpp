#include "ui/operations/panels/PathRampingStrategyWidget.h"

#include "model/ClearingBasePath.h"
#include "model/Contour2DBasePath.h"
#include "model/Contour3DPath.h"
#include "model/ReliefBasePath.h"
#include "model/RotationReliefPath.h"
#include "ui/operations/panels/PanelFrame.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "ui_PathRampingStrategyWidget.h"

#include <optional>

namespace {

// The ramp of the kinds that carry one (their classes share no base).
std::optional<Ramping> rampingOf(int kind, Paths* path)
{
    switch (kind) {
    case 0:
    case 7:
        if (auto* p = dynamic_cast<ClearingBasePath*>(path))
            return p->getRamping();
        break;
    case 1:
        if (auto* p = dynamic_cast<Contour2DBasePath*>(path))
            return p->getRamping();
        break;
    case 6:
        if (auto* p = dynamic_cast<ReliefBasePath*>(path))
            return p->getRamping();
        break;
    case 8:
        if (auto* p = dynamic_cast<Contour3DPath*>(path))
            return p->getRamping();
        break;
    case 11:
        if (auto* p = dynamic_cast<RotationReliefPath*>(path))
            return p->getRamping();
        break;
    default:
        break;
    }
    return std::nullopt;
}

void storeRamping(int kind, Paths* path, const Ramping& ramping)
{
    switch (kind) {
    case 0:
    case 7:
        if (auto* p = dynamic_cast<ClearingBasePath*>(path))
            p->setRamping(ramping);
        break;
    case 1:
        if (auto* p = dynamic_cast<Contour2DBasePath*>(path))
            p->setRamping(ramping);
        break;
    case 6:
        if (auto* p = dynamic_cast<ReliefBasePath*>(path))
            p->setRamping(ramping);
        break;
    case 8:
        if (auto* p = dynamic_cast<Contour3DPath*>(path))
            p->setRamping(ramping);
        break;
    case 11:
        if (auto* p = dynamic_cast<RotationReliefPath*>(path))
            p->setRamping(ramping);
        break;
    default:
        break;
    }
}

// Six significant digits, then the field's own decimals.
QString rampText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

PathRampingStrategyWidget::PathRampingStrategyWidget(QWidget* parent)
    : FoldStatePanel(parent), ui(new Ui::PathRampingStrategyWidget)
{
    ui->setupUi(this);
    __initUI();
}

PathRampingStrategyWidget::~PathRampingStrategyWidget()
{
    delete ui;
}

void PathRampingStrategyWidget::__initUI()
{
    // Renamed after the form connected its slots: the style sheet draws a
    // check box named "chkSwitch..." as a switch.
    ui->checkBox_ramping->setObjectName(QStringLiteral("chkSwitch_Ramping"));
    setUpNumberField(ui->lineEdit_ramping_distance, ui->labelrampingdistance->text());
    ui->lineEdit_ramping_distance->setDecimals(3);
    ui->lineEdit_ramping_distance->setAllowNegative(false);
    ui->lineEdit_ramping_distance->setUnit(UnitDoubleSpinBox::Millimeter);
    setUpNumberField(ui->lineEdit_fixed, ui->radioButton_fixed->text(), 3, 1.0, 89.0);
    ui->lineEdit_fixed->setCustomUnit(QStringLiteral("°"));
    setUpNumberField(ui->lineEdit_ramping_z, ui->label_ramping_z->text());
    ui->lineEdit_ramping_z->setDecimals(3);
    ui->lineEdit_ramping_z->setAllowNegative(false);
    ui->lineEdit_ramping_z->setUnit(UnitDoubleSpinBox::Millimeter);
    ui->widgetRamping->setVisible(ui->checkBox_ramping->isChecked());
}

void PathRampingStrategyWidget::setCurrentPathType(const PathType& type)
{
    m_type = type;
    ui->checkBox_global->hide();
    ui->label_ramping_unit->hide();
    toggleFold();
}

void PathRampingStrategyWidget::getCurrentPathRamping(Paths* path)
{
    const std::optional<Ramping> ramping = rampingOf(static_cast<int>(m_type), path);
    if (!ramping)
        return;
    setRamping(ramping->getUseRamping());
    if (ramping->getUseRamping()) {
        if (ramping->getRampingType() == 0) {
            ui->radioButton_fixed->setChecked(true);
            ui->lineEdit_fixed->setEnabled(true);
        } else if (ramping->getRampingType() == 1) {
            ui->radioButton_auto->setChecked(true);
            ui->lineEdit_fixed->setEnabled(false);
        }
    }
    ui->lineEdit_fixed->setText(rampText(ramping->getAngle()));
    ui->lineEdit_ramping_z->setText(rampText(ramping->getRampingZ()));
    ui->lineEdit_ramping_distance->setText(rampText(ramping->getRampingDistance()));
}

void PathRampingStrategyWidget::setCurrentPathRamping(Paths* path)
{
    const int kind = static_cast<int>(m_type);
    if (!rampingOf(kind, path))
        return;
    Ramping ramping;
    ramping.setRampingType(RampingType(0));
    ramping.setUseRamping(ui->checkBox_ramping->isChecked());
    if (ui->checkBox_ramping->isChecked() && ui->radioButton_auto->isChecked())
        ramping.setRampingType(RampingType(1));
    ramping.setAngle(fieldNumber(ui->lineEdit_fixed));
    ramping.setRampingZ(fieldNumber(ui->lineEdit_ramping_z));
    ramping.setRampingDistance(fieldNumber(ui->lineEdit_ramping_distance));
    storeRamping(kind, path, ramping);
}

bool PathRampingStrategyWidget::isRampingChecked() const
{
    return ui->checkBox_ramping->isChecked();
}

void PathRampingStrategyWidget::setRampingChecked(bool checked)
{
    setRamping(checked);
}

void PathRampingStrategyWidget::setRamping(bool on)
{
    ui->checkBox_ramping->setChecked(on);
    ui->widgetRamping->setVisible(on);
    __updateHeight();
    postHeightUpdate();
}

void PathRampingStrategyWidget::on_btnWgtTitle_clicked()
{
    toggleFold();
}

void PathRampingStrategyWidget::on_checkBox_ramping_stateChanged(int state)
{
    ui->widgetRamping->setVisible(state == Qt::Checked);
    __updateHeight();
    postHeightUpdate();
}

void PathRampingStrategyWidget::on_checkBox_ramping_clicked(bool checked)
{
    emit sigRampingChecked(checked);
}

void PathRampingStrategyWidget::on_radioButton_fixed_clicked()
{
    ui->lineEdit_fixed->setEnabled(true);
}

void PathRampingStrategyWidget::on_radioButton_auto_clicked()
{
    ui->lineEdit_fixed->setEnabled(false);
}

void PathRampingStrategyWidget::__applyFoldState()
{
    showFoldState(ui->btnWgtTitle, ui->lblParamDatas, ui->widgetBody, m_folded,
                  m_folded ? __msgTipSafePosition(m_fallbackSummary) : QString());
    __updateHeight();
}

void PathRampingStrategyWidget::__updateHeight()
{
    fitPanelHeight(this, ui->widgetBody, ui->vLayoutBody, ui->verticalLayout, m_folded);
}

QString PathRampingStrategyWidget::__msgTipSafePosition(QString) const
{
    if (!ui->checkBox_ramping->isChecked())
        return tr("No Ramping Strategy");
    const QString distance = tr("Ramping Distance:") + ui->lineEdit_ramping_distance->text();
    const QString z = tr(" | Ramping Start Z Height:") + ui->lineEdit_ramping_z->text();
    if (ui->radioButton_auto->isChecked())
        return distance + tr(" | Ramping Angle:Auto") + z;
    if (ui->radioButton_fixed->isChecked())
        return distance + tr(" | Ramping Angle:Fixed | Fixed Angle:") + ui->lineEdit_fixed->text() +
               z;
    return distance;
}
