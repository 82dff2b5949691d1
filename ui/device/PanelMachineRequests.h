#pragma once
// The control panel's machine requests (pause, jog, spindle, laser, tool
// commands, ...), each connected to the part of the controller that
// carries it out. The motion and hardware layers refuse what is unsafe by
// throwing (a jog beyond a travel limit, a move while moving, an
// emergency stop): the refusal is shown in a warning box on `page` and
// nothing is sent; no exception leaves a slot.

class ControlWidgetDisplayPanel;
class MachineController;
class QWidget;

// Connections live as long as `page`, `panel` and `machine` all do.
void connectPanelMachineRequests(ControlWidgetDisplayPanel* panel, MachineController* machine,
                                 QWidget* page);
