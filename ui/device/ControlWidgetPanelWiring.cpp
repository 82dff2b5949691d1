// The control panel's machine requests, each handed to the controller's
// part that carries it out. The motion and hardware layers refuse what is
// unsafe by throwing (a jog beyond a travel limit, a move while moving, an
// emergency stop): the refusal is shown in a warning box and nothing is
// sent; no exception leaves a slot.

#include "ui/device/ControlWidget.h"

#include "machine/control/AdvancedProcessingManager.h"
#include "machine/control/CommandDispatcher.h"
#include "machine/control/HardwareManager.h"
#include "machine/control/MachineController.h"
#include "machine/control/MotionController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>

#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace {

constexpr char kStopCharacter = 0x18;

template <typename Call> void showingRefusals(ControlWidget* page, Call&& call)
{
    try {
        call();
    } catch (const std::exception& refusal) {
        MyMessageBox::warning(page, QCoreApplication::translate("ControlWidget", "Warning"),
                              QString::fromUtf8(refusal.what()));
    }
}

} // namespace

void ControlWidget::wireControlPanel()
{
    using Panel = ControlWidgetDisplayPanel;
    MachineController* machine = controller;
    // Each request runs through the part named, with refusals shown.
    auto onMachine = [this](auto call) {
        return [this, call](auto&&... args) { showingRefusals(this, [&] { call(args...); }); };
    };
    auto motion = [machine] { return machine->motionController(); };
    auto hardware = [machine] { return machine->hardwareManager(); };
    auto advanced = [machine] { return machine->advancedProcessingManager(); };

    connect(panel, &Panel::sigPauseProcess, this,
            onMachine([machine] { machine->executeCommand("suspend", false); }));
    connect(panel, &Panel::sigResumeProcess, this,
            onMachine([machine] { machine->executeCommand("resume", false); }));
    connect(panel, &Panel::sigAbortProcess, this,
            onMachine([machine] { machine->executeCommand("abort", false); }));
    // The stop character goes straight out, ahead of anything queued.
    connect(panel, &Panel::sigStopProcess, this, onMachine([machine] {
                machine->commandDispatcher()->executeSingleCharCommand(kStopCharacter);
            }));
    connect(panel, &Panel::sigSetCoordinateOriginPt, this,
            onMachine([advanced](double x, double y, double z, double a) {
                advanced()->setWorkCoordinateSystem(x, y, z, a);
            }));
    connect(panel, &Panel::sigSetJog, this,
            onMachine([motion](const std::string& direction, double step, bool rotary) {
                motion()->jog(direction, step, rotary);
            }));
    connect(panel, &Panel::sigSetHomeAllAxes, this,
            onMachine([motion] { motion()->homeAllAxes(); }));
    connect(panel, &Panel::sigUnlock, this, onMachine([motion] { motion()->unlockMachine(); }));
    connect(panel, &Panel::sigReset, this, onMachine([motion] { motion()->systemReset(); }));
    connect(panel, &Panel::sigZClear, this,
            onMachine([advanced] { advanced()->clearAutoLeveling(); }));
    // The machine does not check the rotary axis's fast move itself: a
    // target outside the A range the safety limits allow is refused here.
    connect(
        panel, &Panel::sigFastMove, this, onMachine([this, machine, advanced](double value) {
            const double none = std::numeric_limits<double>::quiet_NaN();
            SafetyManager* safety = machine->safetyManager();
            if (!std::isfinite(value) ||
                (safety && !safety->validateMove(none, none, none, value,
                                                 CNCStateManager::getInstance().getWorkOffset()))) {
                MyMessageBox::warning(this, QCoreApplication::translate("ControlWidget", "Warning"),
                                      QCoreApplication::translate(
                                          "ControlWidget", "The A axis cannot move to %1: it lies "
                                                           "outside its safety range.")
                                          .arg(value));
                return;
            }
            advanced()->rapidMoveAaxis(value);
        }));
    connect(panel, &Panel::sigSetSpeedVal, this,
            onMachine([hardware](int value) { hardware()->setSpeedScale(value); }));
    connect(panel, &Panel::sigSetspindleSHVal, this,
            onMachine([hardware](bool on, int rpm) { hardware()->setSpindleSwitch(on, rpm); }));
    connect(panel, &Panel::sigExtoutMode, this,
            onMachine([hardware](bool on) { hardware()->setExtoutMode(on); }));
    connect(panel, &Panel::sigSetspindleVal, this,
            onMachine([hardware](int scale) { hardware()->setSpindleScale(scale); }));
    connect(panel, &Panel::sigSetEnbleLaserVal, this,
            onMachine([hardware](bool on, int power) { hardware()->setLaserSwitch(on, power); }));
    connect(panel, &Panel::sigSetLaserScale, this,
            onMachine([hardware](int value) { hardware()->setLaserScale(value); }));
    connect(panel, &Panel::sigSetLaserVal, this,
            onMachine([hardware](bool on) { hardware()->setLaserTest(on); }));
    connect(panel, &Panel::sigSetCalibrate, this,
            onMachine([hardware] { hardware()->calibrateToolCommand(); }));
    connect(panel, &Panel::sigDropTool, this,
            onMachine([hardware] { hardware()->dropToolCommand(); }));
    connect(panel, &Panel::sigSetchangeTLO, this, onMachine([hardware](const std::string& tool) {
                hardware()->changeToolCommand(tool);
            }));
    connect(panel, &Panel::sigSetTLO, this,
            onMachine([hardware](const std::string& tool) { hardware()->setToolCommand(tool); }));
    connect(panel, &Panel::sigExecCommand, this, onMachine([machine](const QString& command) {
                machine->executeCommand(command.toUtf8().toStdString(), false);
            }));
}
