// The auto-probe page's values against the configuration and the run
// summary's texts; the probe page's own rules come later, so its switches
// and boxes only carry their values.

#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

void fillCounts(QComboBox* box, std::initializer_list<int> counts)
{
    if (box->count() > 0)
        return;
    for (int n : counts)
        box->addItem(QString::number(n), n);
}

void showCount(QComboBox* box, int n)
{
    const int index = box->findData(n);
    if (index >= 0)
        box->setCurrentIndex(index);
}

int countShown(const QComboBox* box)
{
    bool ok = false;
    const int n = box->currentText().toInt(&ok);
    return ok && n > 0 ? n : 5;
}

QString onOff(bool on)
{
    return on ? MachiningTaskManager::tr("On") : MachiningTaskManager::tr("Off");
}

} // namespace

void MachiningTaskManager::__loadProbeWidgetsFromConfig()
{
    fillCounts(ui->comboBox_Ponints_X, {3, 5, 7, 9, 11, 13, 15});
    fillCounts(ui->comboBox_Ponints_Y, {3, 5, 7, 9, 11, 13, 15});
    fillCounts(ui->comboBox_ClearanceHeight, {3, 5, 10, 15, 20});
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    const bool was = updatingUi;
    updatingUi = true;
    ui->chkSwitch_autoLevel->setChecked(config.levelingEnabled);
    showCount(ui->comboBox_Ponints_X, config.levelingNx);
    showCount(ui->comboBox_Ponints_Y, config.levelingNy);
    showCount(ui->comboBox_ClearanceHeight, config.clearanceHeight);
    ui->chkSwitch_autoZProbe->setChecked(config.zProbeEnabled);
    const int ref = ui->comboBox_probe->findData(config.zProbeOriginRef);
    if (ref >= 0)
        ui->comboBox_probe->setCurrentIndex(ref);
    ui->dZProbeXOffset->setValue(config.zProbeOffsetX);
    ui->dZProbeYOffset->setValue(config.zProbeOffsetY);
    updatingUi = was;
}

void MachiningTaskManager::__persistProbeToConfig()
{
    if (!__shouldPersistToConfig())
        return;
    MachiningTaskConfig& config = MachiningTaskConfig::instance();
    config.setLeveling(ui->chkSwitch_autoLevel->isChecked(), countShown(ui->comboBox_Ponints_X),
                       countShown(ui->comboBox_Ponints_Y),
                       countShown(ui->comboBox_ClearanceHeight));
    const QVariant ref = ui->comboBox_probe->currentData();
    config.setZProbe(ui->chkSwitch_autoZProbe->isChecked(), ref.isValid() ? ref.toInt() : 2,
                     ui->dZProbeXOffset->getValue(), ui->dZProbeYOffset->getValue());
}

void MachiningTaskManager::__fillRunSummary()
{
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    const QString base = config.workOriginAnchorIndex == 2   ? tr("Anchor2")
                         : config.workOriginAnchorIndex == 4 ? tr("Headstock")
                                                             : tr("Anchor1");
    ui->lblOriginInfo->setText(tr("(%1, %2) from ")
                                   .arg(config.workOriginOffsetX, 0, 'f', 3)
                                   .arg(config.workOriginOffsetY, 0, 'f', 3) +
                               base);
    ui->lblScanMarginInfo->setText(onOff(config.scanMarginEnabled));
    ui->lblLevelingInfo->setText(onOff(config.levelingEnabled));
    ui->lblZProbeInfo->setText(onOff(config.zProbeEnabled));
    ui->lblVacuum->setText(onOff(ui->chkSwitch_AutoVacuum->isChecked()));
    ui->lblExtout->setText(onOff(ui->chkSwitch_AutoExtOut->isChecked()));
    ui->lblBlow->setText(onOff(ui->chkSwitch_AutoBlow->isChecked()));
    ui->lblBedClean->setText(onOff(ui->chkSwitch_AutoBedClean->isChecked()));
    ui->lblAntiStatic->setText(onOff(ui->chkSwitch_AutoStaticElecRemoval->isChecked()));
    ui->lblRecord->setText(onOff(ui->chkSwitch_AutoDelayRecord->isChecked()));
}

void MachiningTaskManager::onAutoLevelSwitchToggled(bool)
{
    if (updatingUi || !__shouldPersistToConfig())
        return;
    __persistProbeToConfig();
}

void MachiningTaskManager::onAutoZProbeSwitchToggled(bool checked)
{
    if (updatingUi)
        return;
    ui->widget_ZProbe->setEnabled(!is4Axis && checked);
    if (__shouldPersistToConfig())
        __persistProbeToConfig();
}

void MachiningTaskManager::onLevelingPointsChanged(int)
{
    if (updatingUi || !__shouldPersistToConfig())
        return;
    __persistProbeToConfig();
}

void MachiningTaskManager::onZProbeBaseChanged(int)
{
    if (updatingUi || !__shouldPersistToConfig())
        return;
    __persistProbeToConfig();
}

void MachiningTaskManager::onZProbeOffsetEdited()
{
    if (updatingUi || !__shouldPersistToConfig())
        return;
    __persistProbeToConfig();
}

void MachiningTaskManager::on_btnTxt_AutoLevel_clicked()
{
    emit sigAutoLevelingRunRequested(
        countShown(ui->comboBox_Ponints_X), countShown(ui->comboBox_Ponints_Y),
        countShown(ui->comboBox_ClearanceHeight),
        ui->comboBox_probe->currentData().isValid() ? ui->comboBox_probe->currentData().toInt() : 2,
        ui->dZProbeXOffset->getValue(), ui->dZProbeYOffset->getValue());
}

void MachiningTaskManager::on_btnTxt_ZProbe_clicked()
{
    emit sigZProbeRunRequested(
        ui->comboBox_probe->currentData().isValid() ? ui->comboBox_probe->currentData().toInt() : 2,
        ui->dZProbeXOffset->getValue(), ui->dZProbeYOffset->getValue());
}
