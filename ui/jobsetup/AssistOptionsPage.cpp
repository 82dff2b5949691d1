/*
 * Shows the assist-device rows that suit the machine model and keeps their switches in step with
 * machine status. Status values pass through the switch set, which leaves recently clicked boxes
 * alone, and then through the metal-stock rule. Clicks go the other way, through the switch set to
 * the wizard's sigExecCommand signal. The stock data is read from the state shared with the
 * navigator.
 */
#include "ui/jobsetup/AssistOptionsPage.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"

#include <QCheckBox>
#include <QWidget>

#include <initializer_list>

namespace {

bool assistModelIn(int model, std::initializer_list<int> models)
{
    for (int m : models)
        if (m == model)
            return true;
    return false;
}

// The time-lapse camera goes by the controller's own model text.
bool hasTimeLapseRecorder(const CNCStatus& status)
{
    return status.info.modelName == "OV1" || status.info.modelName == "OV1Pro";
}

} // namespace

// The box order must match the command table of the switch set, which pairs them by position. ui
// is declared before m_switches, so it is set when the boxes are read.
AssistOptionsPage::AssistOptionsPage(JobWizardNavigator& navigator)
    : m_nav(navigator), ui(&navigator.form()), s(navigator.state()),
      m_switches({ui->chkSwitch_AutoVacuum, ui->chkSwitch_AutoBlow, ui->chkSwitch_AutoBedClean,
                  ui->chkSwitch_AutoExtOut, ui->chkSwitch_AutoStaticElecRemoval,
                  ui->chkSwitch_AutoDelayRecord})
{
}

void AssistOptionsPage::updateUiForModel(int modelNumber)
{
    if (modelNumber == -1)
        return;
    ui->container_vacuum->setVisible(assistModelIn(modelNumber, {0, 2, 3, 4, 5, 6}));
    ui->container_extout->setVisible(assistModelIn(modelNumber, {0, 1, 4}));
    const bool cleaning = assistModelIn(modelNumber, {2, 3});
    ui->container_blow->setVisible(cleaning);
    ui->container_bedclean->setVisible(cleaning);
    ui->container_staticElecRemoval->setVisible(cleaning);
    ui->container_MQL->setVisible(assistModelIn(modelNumber, {5, 6}));
    // Where this row is shown, it is shown disabled.
    ui->container_MQL->setEnabled(false);
}

void AssistOptionsPage::updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut,
                                           bool antiStatic, bool timeLapse)
{
    m_switches.updateSwitchStatus(vacuum, blow, bedClean, extOut, antiStatic, timeLapse);
    // Anti-static ionisers are not used on metal stock, whatever the
    // machine still reports; the off command went out with the metal rule.
    if (s.stockInfo.isMetal) {
        QCheckBox* antiStaticSwitch = ui->chkSwitch_AutoStaticElecRemoval;
        // This applies even while the switch is held off after a click, and it sends no command
        // itself.
        if (antiStaticSwitch->isChecked())
            antiStaticSwitch->setChecked(false);
        antiStaticSwitch->setEnabled(false);
    }
}

void AssistOptionsPage::followStatus(const CNCStatus& status)
{
    // The arguments follow the parameter order of updateSwitchStatus; any nonzero statusE2 counts
    // as time-lapse on.
    updateSwitchStatus(status.vacuum.autoVacuum, status.spindleFlag7, status.spindleFlag8,
                       status.autoExtOut, status.spindleFlag10, status.statusE2 != 0);
}

void AssistOptionsPage::syncFromStatus()
{
    followStatus(CNCStateManager::getInstance().getCurrentStatus());
}

void AssistOptionsPage::markWidgetAsOperated(QObject* widget)
{
    m_switches.markWidgetAsOperated(widget);
}

bool AssistOptionsPage::shouldUpdateWidget(QObject* widget) const
{
    return m_switches.shouldUpdateWidget(widget);
}

void AssistOptionsPage::applyMetalStaticElecRemovalConstraint()
{
    QCheckBox* antiStaticSwitch = ui->chkSwitch_AutoStaticElecRemoval;
    // Leaving metal stock only unlocks the switch; it does not turn it back on.
    if (!s.stockInfo.isMetal) {
        antiStaticSwitch->setEnabled(true);
        return;
    }
    if (antiStaticSwitch->isChecked()) {
        antiStaticSwitch->setChecked(false);
        // The command goes out only if the box was still checked, so repeated calls do not repeat
        // it. Marking the box then starts its hold-off against status updates.
        emit m_nav.wizard().sigExecCommand(QStringLiteral("M332.4"));
        markWidgetAsOperated(antiStaticSwitch);
    }
    antiStaticSwitch->setEnabled(false);
}

void AssistOptionsPage::configure()
{
    // One status copy feeds the model rows, the recorder row and the switches, so they agree with
    // each other.
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    updateUiForModel(status.info.modelCode);
    ui->container_delayRecord->setVisible(hasTimeLapseRecorder(status));
    followStatus(status);
    // followStatus can only lock the anti-static switch; this call also unlocks it when the stock
    // is not metal.
    applyMetalStaticElecRemovalConstraint();
}

void AssistOptionsPage::onSwitchClicked(const QCheckBox* box, bool on)
{
    // The callback runs inside click, before the box is marked as operated, and is not kept
    // afterwards.
    m_switches.click(
        box, on, [this](const QString& command) { emit m_nav.wizard().sigExecCommand(command); });
}
