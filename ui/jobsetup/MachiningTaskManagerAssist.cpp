// The assist page: switches that act on the machine at once and follow
// what it reports, with a hold-off after the user's own click.

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"

#include <QCheckBox>
#include <QWidget>

#include <initializer_list>

namespace {

// Two routes meet at the same check boxes. A user's click sends a machine command through
// sigExecCommand and stamps the box as operated, while a status report sets the boxes through
// updateSwitchStatus, which passes over a box still in its hold-off. Entering the page takes the
// report route with the current status, after choosing which rows the model shows. The metal rule
// cuts across both: with stockInfo.isMetal set, the anti-static switch is held off and disabled.
bool modelIn(int model, std::initializer_list<int> models)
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

void MachiningTaskManager::updateUiForModel(int modelNumber)
{
    if (modelNumber == -1)
        return;
    // Model 4, for example, shows vacuum and extOut only, while model 2 shows vacuum, blow, bed
    // cleaning and static removal. A code in none of the lists, such as 7, hides every row set
    // here. The time-lapse row is not touched; __configureOnOffPage decides it.
    ui->container_vacuum->setVisible(modelIn(modelNumber, {0, 2, 3, 4, 5, 6}));
    ui->container_extout->setVisible(modelIn(modelNumber, {0, 1, 4}));
    const bool cleaning = modelIn(modelNumber, {2, 3});
    ui->container_blow->setVisible(cleaning);
    ui->container_bedclean->setVisible(cleaning);
    ui->container_staticElecRemoval->setVisible(cleaning);
    ui->container_MQL->setVisible(modelIn(modelNumber, {5, 6}));
    // Models 5 and 6 show this row, but it cannot be operated: disabling a container disables its
    // children too.
    ui->container_MQL->setEnabled(false);
}

void MachiningTaskManager::updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut,
                                              bool antiStatic, bool timeLapse)
{
    const std::pair<QCheckBox*, bool> switches[] = {
        {ui->chkSwitch_AutoVacuum, vacuum},
        {ui->chkSwitch_AutoBlow, blow},
        {ui->chkSwitch_AutoBedClean, bedClean},
        {ui->chkSwitch_AutoExtOut, extOut},
        {ui->chkSwitch_AutoStaticElecRemoval, antiStatic},
        {ui->chkSwitch_AutoDelayRecord, timeLapse},
    };
    // setChecked emits toggled but not clicked, so a reported state does not run the clicked slots
    // and go back to the machine as a command.
    for (const auto& [box, on] : switches)
        if (__shouldUpdateWidget(box))
            box->setChecked(on);
    // Anti-static ionisers are not used on metal stock, whatever the
    // machine still reports; the off command went out with the metal rule.
    if (stockInfo.isMetal) {
        // The loop above may just have checked this box from the report, so it is cleared again in
        // the same call, without sending anything.
        QCheckBox* antiStaticSwitch = ui->chkSwitch_AutoStaticElecRemoval;
        if (antiStaticSwitch->isChecked())
            antiStaticSwitch->setChecked(false);
        antiStaticSwitch->setEnabled(false);
    }
}

void MachiningTaskManager::__onStatusUpdatedForSwitches(const CNCStatus& status)
{
    // The arguments are matched by position and all are bool, so the compiler would not notice two
    // swapped. statusE2 is a number; any non-zero value counts as on.
    updateSwitchStatus(status.vacuum.autoVacuum, status.spindleFlag7, status.spindleFlag8,
                       status.autoExtOut, status.spindleFlag10, status.statusE2 != 0);
}

void MachiningTaskManager::__syncOnOffSwitchesFromStatus()
{
    // The hold-off applies here as well, so a sync soon after a click leaves that switch alone.
    __onStatusUpdatedForSwitches(CNCStateManager::getInstance().getCurrentStatus());
}

void MachiningTaskManager::__markWidgetAsOperated(QObject* widget)
{
    operatedAt.markWidgetAsOperated(widget);
}

bool MachiningTaskManager::__shouldUpdateWidget(QObject* widget) const
{
    return operatedAt.shouldUpdateWidget(widget);
}

void MachiningTaskManager::__applyMetalStaticElecRemovalConstraint()
{
    QCheckBox* antiStaticSwitch = ui->chkSwitch_AutoStaticElecRemoval;
    if (!stockInfo.isMetal) {
        antiStaticSwitch->setEnabled(true);
        return;
    }
    if (antiStaticSwitch->isChecked()) {
        antiStaticSwitch->setChecked(false);
        // Unchecking from code does not run the clicked slot, so the command is emitted here
        // explicitly.
        emit sigExecCommand(QStringLiteral("M332.4"));
        __markWidgetAsOperated(antiStaticSwitch);
    }
    antiStaticSwitch->setEnabled(false);
}

void MachiningTaskManager::__configureOnOffPage()
{
    // One copy of the status serves the rows and the switches, so both describe the same moment.
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    updateUiForModel(status.info.modelCode);
    ui->container_delayRecord->setVisible(hasTimeLapseRecorder(status));
    __onStatusUpdatedForSwitches(status);
    __applyMetalStaticElecRemovalConstraint();
}

void MachiningTaskManager::__sendAssistSwitch(QObject* sender, bool on, const char* onCommand,
                                              const char* offCommand)
{
    // The box already shows the new state and does not wait for confirmation. The stamp below
    // keeps a report that still carries the old state from flipping it back.
    emit sigExecCommand(QLatin1String(on ? onCommand : offCommand));
    __markWidgetAsOperated(sender);
}

// The slot is found by the check box's object name, so renaming either one alone breaks the
// connection at run time, not at compile time.
void MachiningTaskManager::on_chkSwitch_AutoVacuum_clicked(bool checked)
{
    __sendAssistSwitch(ui->chkSwitch_AutoVacuum, checked, "M331", "M332");
}

void MachiningTaskManager::on_chkSwitch_AutoBlow_clicked(bool checked)
{
    __sendAssistSwitch(ui->chkSwitch_AutoBlow, checked, "M331.1", "M332.1");
}

void MachiningTaskManager::on_chkSwitch_AutoBedClean_clicked(bool checked)
{
    __sendAssistSwitch(ui->chkSwitch_AutoBedClean, checked, "M331.2", "M332.2");
}

void MachiningTaskManager::on_chkSwitch_AutoExtOut_clicked(bool checked)
{
    __sendAssistSwitch(ui->chkSwitch_AutoExtOut, checked, "M331.3", "M332.3");
}

void MachiningTaskManager::on_chkSwitch_AutoStaticElecRemoval_clicked(bool checked)
{
    // The metal rule sends the same off command from its own literal; change both together.
    __sendAssistSwitch(ui->chkSwitch_AutoStaticElecRemoval, checked, "M331.4", "M332.4");
}

void MachiningTaskManager::on_chkSwitch_AutoDelayRecord_clicked(bool checked)
{
    __sendAssistSwitch(ui->chkSwitch_AutoDelayRecord, checked, "M951", "M952");
}
