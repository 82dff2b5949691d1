#pragma once
// The machine's notices that need no answer from a run: the spindle's
// temperature warning and the maintenance reminder. The machine raises
// them at any moment of a run, so they stay on top without modality (a
// modal box would shut Stop off) and go once closed. `page` is the
// context of their answers; they open on its window.

#include <QtGlobal>

class MachineController;
class QWidget;

// Dismissed on the machine once closed; gone with the link.
void showSpindleWarningBox(QWidget* page, MachineController* controller);
// "Maintenance Completed" or "Remind Me Later", told to the machine; a
// record that cannot be saved is told in a box of its own. Gone when the
// machine cancels the reminder.
void showMaintenanceReminderBox(QWidget* page, MachineController* controller, qulonglong sessionId);
