/*
 * Rewrites the run page's labels from the live controls of the other wizard pages and from the
 * machine status. Nothing is cached between calls, so configure() has to run again after a choice
 * changes for the page to show it. The machine model decides which device rows are visible, while
 * the four-axis flag in the wizard state decides how levelling and the Z probe are described.
 */
#include "ui/jobsetup/RunSummaryPage.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/AutoProbePage.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "ui/jobsetup/WorkOriginPage.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <initializer_list>

namespace {

QString summaryOnOff(bool on)
{
    return on ? MachiningTaskManager::tr("On") : MachiningTaskManager::tr("Off");
}

bool summaryModelIn(int model, std::initializer_list<int> models)
{
    for (int m : models)
        if (m == model)
            return true;
    return false;
}

// An index that matches none of the cases reads as Anchor1.
QString originBaseName(int anchorIndex)
{
    switch (anchorIndex) {
    case work_origin::Anchor2:
        return MachiningTaskManager::tr("Anchor2");
    case work_origin::CurrentPos:
        return MachiningTaskManager::tr("Current Pos");
    case work_origin::FourAxisOrigin:
        return MachiningTaskManager::tr("4Axis Origin");
    default:
        return MachiningTaskManager::tr("Anchor1");
    }
}

} // namespace

RunSummaryPage::RunSummaryPage(JobWizardNavigator& navigator)
    : m_nav(navigator), ui(&navigator.form()), s(navigator.state())
{
}

// Row visibility and row text are set independently: a hidden row still gets its On or Off text,
// taken from the check box and not from the device.
void RunSummaryPage::configure()
{
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    const int model = status.info.modelCode;
    // The time-lapse row goes by the model name, unlike the other rows, which go by the numeric
    // model code.
    const bool timeLapse = status.info.modelName == "OV1" || status.info.modelName == "OV1Pro";
    const bool cleaning = summaryModelIn(model, {2, 3});
    // For example, model 3 shows vacuum, blow, bed clean and static removal but no external
    // output, while model 1 shows only the external output of these five.
    const std::pair<const char*, bool> rows[] = {
        {"container_vacuum_2", summaryModelIn(model, {0, 2, 3, 4})},
        {"container_extout_2", summaryModelIn(model, {0, 1, 4})},
        {"container_blow_2", cleaning},
        {"container_bedclean_2", cleaning},
        {"container_staticElecRemoval_2", cleaning},
        {"container_DelayRecord", timeLapse},
    };
    // The rows are looked up by object name, so renaming one in the form makes the lookup return
    // null and the row is skipped, keeping whatever visibility it had.
    for (const auto& [name, visible] : rows)
        if (QWidget* row = ui->page_run->findChild<QWidget*>(QLatin1String(name)))
            row->setVisible(visible);

    ui->lblVacuum->setText(summaryOnOff(ui->chkSwitch_AutoVacuum->isChecked()));
    ui->lblExtout->setText(summaryOnOff(ui->chkSwitch_AutoExtOut->isChecked()));
    ui->lblBlow->setText(summaryOnOff(ui->chkSwitch_AutoBlow->isChecked()));
    ui->lblBedClean->setText(summaryOnOff(ui->chkSwitch_AutoBedClean->isChecked()));
    ui->lblAntiStatic->setText(summaryOnOff(ui->chkSwitch_AutoStaticElecRemoval->isChecked()));
    ui->lblRecord->setText(summaryOnOff(ui->chkSwitch_AutoDelayRecord->isChecked()));

    const int anchorIndex = m_nav.origin().workOriginAnchorIndex();
    const auto offsets = m_nav.origin().currentWorkOriginOffsets();
    // Three fixed decimals: offsets 12.5 and -3 from the first anchor read "(12.500, -3.000) from
    // Anchor1".
    ui->lblOriginInfo->setText(MachiningTaskManager::tr("(%1, %2) from %3")
                                   .arg(offsets.first, 0, 'f', 3)
                                   .arg(offsets.second, 0, 'f', 3)
                                   .arg(originBaseName(anchorIndex)));
    ui->lblScanMarginInfo->setText(summaryOnOff(ui->chkSwitch_scanMargin->isChecked()));

    for (const char* name : {"lblIcon_level", "label_level"})
        if (QWidget* w = ui->page_run->findChild<QWidget*>(QLatin1String(name)))
            w->setVisible(!s.is4Axis);
    ui->lblLevelingInfo->setVisible(!s.is4Axis);
    // A four-axis job takes the Off branch even when the levelling box is still checked, so the
    // label never holds grid values that belong to a table job.
    if (!s.is4Axis && ui->chkSwitch_autoLevel->isChecked())
        ui->lblLevelingInfo->setText(
            MachiningTaskManager::tr("On") + QStringLiteral(", ") +
            MachiningTaskManager::tr("X Points:%1  Y Points: %2  Height: %3")
                .arg(m_nav.probe().currentLevelingNx())
                .arg(m_nav.probe().currentLevelingNy())
                .arg(m_nav.probe().currentClearanceHeight()));
    else
        ui->lblLevelingInfo->setText(MachiningTaskManager::tr("Off"));

    // Off is tested first because it applies to both job kinds. A four-axis probe has a fixed
    // position, so its offsets are left out; a table job names the reference its offsets are
    // measured from, where 1 is the work origin and any other value the path origin.
    if (!ui->chkSwitch_autoZProbe->isChecked()) {
        ui->lblZProbeInfo->setText(MachiningTaskManager::tr("Off"));
    } else if (s.is4Axis) {
        ui->lblZProbeInfo->setText(MachiningTaskManager::tr("On") + QStringLiteral(", ") +
                                   MachiningTaskManager::tr("Fixed Pos"));
    } else {
        const QString base = m_nav.probe().zProbeOriginRef() == 1
                                 ? MachiningTaskManager::tr("Work Origin")
                                 : MachiningTaskManager::tr("Path Origin");
        ui->lblZProbeInfo->setText(MachiningTaskManager::tr("On") + QStringLiteral(", ") +
                                   MachiningTaskManager::tr("(%1, %2) from %3")
                                       .arg(ui->dZProbeXOffset->getValue(), 0, 'f', 3)
                                       .arg(ui->dZProbeYOffset->getValue(), 0, 'f', 3)
                                       .arg(base));
    }
}
