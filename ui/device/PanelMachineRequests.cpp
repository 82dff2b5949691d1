/*
 * Joins the panel's request signals to the layers of the machine controller that carry them out.
 * Every slot is wrapped by ShowingRefusals, so an exception thrown below becomes a warning box on
 * the page. The page is the context of each connection: when it is destroyed the connections go
 * with it, while the controller is held as a plain pointer and has to outlive them. Connect a
 * panel once only, since a second call would send each request twice.
 */
#include "ui/device/PanelMachineRequests.h"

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
#include <QWidget>

#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace {

using Panel = ControlWidgetDisplayPanel;

constexpr char kStopCharacter = 0x18;

// Wraps a request so that a refusal of the layer it reaches is shown.
struct ShowingRefusals
{
    QWidget* page;

    // Returns a new slot around the given call. The wrapper takes every argument the signal
    // carries, so the inner call has to accept all of them.
    template <typename Call> auto operator()(Call call) const
    {
        // A local copy, because naming the member in the lambda would capture this, and the
        // wrapper object is a local of the connecting function, gone before the first signal
        // arrives.
        QWidget* shownOn = page;
        return [shownOn, call](auto&&... args) {
            try {
                call(args...);
            } catch (const std::exception& refusal) {
                // Caught here because Qt does not support exceptions leaving a slot. A refusal has
                // to derive from std::exception and carry UTF-8 text to be shown properly.
                MyMessageBox::warning(shownOn,
                                      QCoreApplication::translate("ControlWidget", "Warning"),
                                      QString::fromUtf8(refusal.what()));
            }
        };
    }
};

// The machine does not check the rotary axis's fast move itself: a target
// outside the A range the safety limits allow is refused here.
void moveAAxisWithinLimits(QWidget* page, MachineController* machine, double value)
{
    // NaN marks the axes that take no part, so a target of 400 is checked as NaN, NaN, NaN, 400
    // together with the current work offset.
    const double none = std::numeric_limits<double>::quiet_NaN();
    SafetyManager* safety = machine->safetyManager();
    // The finite test comes first: a NaN target would look just like an axis left out of the move.
    if (!std::isfinite(value) ||
        (safety && !safety->validateMove(none, none, none, value,
                                         CNCStateManager::getInstance().getWorkOffset()))) {
        MyMessageBox::warning(page, QCoreApplication::translate("ControlWidget", "Warning"),
                              QCoreApplication::translate("ControlWidget",
                                                          "The A axis cannot move to %1: it lies "
                                                          "outside its safety range.")
                                  .arg(value));
        return;
    }
    machine->advancedProcessingManager()->rapidMoveAaxis(value);
}

void connectRunRequests(Panel* panel, MachineController* machine, QWidget* page)
{
    // Lives only until this function returns; the slots it makes hold their own copies of what
    // they need.
    const ShowingRefusals onMachine{page};
    QObject::connect(panel, &Panel::sigPauseProcess, page,
                     onMachine([machine] { machine->executeCommand("suspend", false); }));
    QObject::connect(panel, &Panel::sigResumeProcess, page,
                     onMachine([machine] { machine->executeCommand("resume", false); }));
    QObject::connect(panel, &Panel::sigAbortProcess, page,
                     onMachine([machine] { machine->executeCommand("abort", false); }));
    // The stop character goes straight out, ahead of anything queued.
    QObject::connect(panel, &Panel::sigStopProcess, page, onMachine([machine] {
                         machine->commandDispatcher()->executeSingleCharCommand(kStopCharacter);
                     }));
    // Carries ready-made command text, among it the quick moves built by
    // PanelJogControls::gotoPosition.
    QObject::connect(panel, &Panel::sigExecCommand, page,
                     onMachine([machine](const QString& command) {
                         machine->executeCommand(command.toUtf8().toStdString(), false);
                     }));
}

void connectMotionRequests(Panel* panel, MachineController* machine, QWidget* page)
{
    const ShowingRefusals onMachine{page};
    // The manager is fetched at each request rather than once at connecting, so the slot uses the
    // one the controller holds at that time. It has to exist by then, as the result is not
    // checked.
    auto motion = [machine] { return machine->motionController(); };
    auto advanced = [machine] { return machine->advancedProcessingManager(); };
    QObject::connect(panel, &Panel::sigSetCoordinateOriginPt, page,
                     onMachine([advanced](double x, double y, double z, double a) {
                         advanced()->setWorkCoordinateSystem(x, y, z, a);
                     }));
    // The direction holds the sign, as in "Z-", and the flag is true for the A axis.
    QObject::connect(panel, &Panel::sigSetJog, page,
                     onMachine([motion](const std::string& direction, double step, bool rotary) {
                         motion()->jog(direction, step, rotary);
                     }));
    QObject::connect(panel, &Panel::sigSetHomeAllAxes, page,
                     onMachine([motion] { motion()->homeAllAxes(); }));
    QObject::connect(panel, &Panel::sigUnlock, page,
                     onMachine([motion] { motion()->unlockMachine(); }));
    QObject::connect(panel, &Panel::sigReset, page,
                     onMachine([motion] { motion()->systemReset(); }));
    // Clears the auto leveling. The quick move to the clearance position is something else and
    // travels as text through sigExecCommand.
    QObject::connect(panel, &Panel::sigZClear, page,
                     onMachine([advanced] { advanced()->clearAutoLeveling(); }));
    // The one motion request here that passes a check of its own first. The page is captured for
    // that check's box; what rapidMoveAaxis throws is still shown by the wrapper.
    QObject::connect(panel, &Panel::sigFastMove, page, onMachine([page, machine](double value) {
                         moveAAxisWithinLimits(page, machine, value);
                     }));
}

void connectSpindleAndLaserRequests(Panel* panel, MachineController* machine, QWidget* page)
{
    const ShowingRefusals onMachine{page};
    auto hardware = [machine] { return machine->hardwareManager(); };
    // The signal names are close, so go by the arguments: sigSetSpeedVal and sigSetspindleVal each
    // carry a scale, while sigSetspindleSHVal switches the spindle and gives its rpm.
    QObject::connect(panel, &Panel::sigSetSpeedVal, page,
                     onMachine([hardware](int value) { hardware()->setSpeedScale(value); }));
    QObject::connect(
        panel, &Panel::sigSetspindleSHVal, page,
        onMachine([hardware](bool on, int rpm) { hardware()->setSpindleSwitch(on, rpm); }));
    QObject::connect(panel, &Panel::sigExtoutMode, page,
                     onMachine([hardware](bool on) { hardware()->setExtoutMode(on); }));
    QObject::connect(panel, &Panel::sigSetspindleVal, page,
                     onMachine([hardware](int scale) { hardware()->setSpindleScale(scale); }));
    QObject::connect(
        panel, &Panel::sigSetEnbleLaserVal, page,
        onMachine([hardware](bool on, int power) { hardware()->setLaserSwitch(on, power); }));
    QObject::connect(panel, &Panel::sigSetLaserScale, page,
                     onMachine([hardware](int value) { hardware()->setLaserScale(value); }));
    // Despite its name this carries no value but a switch for the laser test; the power comes with
    // sigSetEnbleLaserVal and the scale with sigSetLaserScale.
    QObject::connect(panel, &Panel::sigSetLaserVal, page,
                     onMachine([hardware](bool on) { hardware()->setLaserTest(on); }));
}

void connectToolRequests(Panel* panel, MachineController* machine, QWidget* page)
{
    const ShowingRefusals onMachine{page};
    auto hardware = [machine] { return machine->hardwareManager(); };
    QObject::connect(panel, &Panel::sigSetCalibrate, page,
                     onMachine([hardware] { hardware()->calibrateToolCommand(); }));
    QObject::connect(panel, &Panel::sigDropTool, page,
                     onMachine([hardware] { hardware()->dropToolCommand(); }));
    // Not to be confused with sigSetTLO below: both carry a tool as text, but this one asks for a
    // tool change and the other only sets the tool.
    QObject::connect(
        panel, &Panel::sigSetchangeTLO, page,
        onMachine([hardware](const std::string& tool) { hardware()->changeToolCommand(tool); }));
    QObject::connect(panel, &Panel::sigSetTLO, page, onMachine([hardware](const std::string& tool) {
                         hardware()->setToolCommand(tool);
                     }));
}

} // namespace

// The order of the four groups does not matter, as each connects signals of its own.
void connectPanelMachineRequests(ControlWidgetDisplayPanel* panel, MachineController* machine,
                                 QWidget* page)
{
    connectRunRequests(panel, machine, page);
    connectMotionRequests(panel, machine, page);
    connectSpindleAndLaserRequests(panel, machine, page);
    connectToolRequests(panel, machine, page);
}
