// The run page's summary of the configured choices.

#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"

#include <QCheckBox>
#include <QLabel>

namespace {

QString onOffText(bool on)
{
    return on ? MachiningTaskManager::tr("On") : MachiningTaskManager::tr("Off");
}

} // namespace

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
    ui->lblScanMarginInfo->setText(onOffText(config.scanMarginEnabled));
    ui->lblLevelingInfo->setText(onOffText(config.levelingEnabled));
    ui->lblZProbeInfo->setText(onOffText(config.zProbeEnabled));
    ui->lblVacuum->setText(onOffText(ui->chkSwitch_AutoVacuum->isChecked()));
    ui->lblExtout->setText(onOffText(ui->chkSwitch_AutoExtOut->isChecked()));
    ui->lblBlow->setText(onOffText(ui->chkSwitch_AutoBlow->isChecked()));
    ui->lblBedClean->setText(onOffText(ui->chkSwitch_AutoBedClean->isChecked()));
    ui->lblAntiStatic->setText(onOffText(ui->chkSwitch_AutoStaticElecRemoval->isChecked()));
    ui->lblRecord->setText(onOffText(ui->chkSwitch_AutoDelayRecord->isChecked()));
}
