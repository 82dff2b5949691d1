#include "ui/device/MachineNoticeBoxes.h"

#include "machine/control/MachineController.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

// A box of the machine's own: on top, not modal, gone once closed.
void showMachineBox(MyMessageBox* box)
{
    // A button ends the box through done(), which hides without a close.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    box->setWindowModality(Qt::NonModal);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->show();
}

// The answer to the user's own click: modal to the window.
void showRecordNotSaved(QWidget* window)
{
    auto* failed = new MyMessageBox(
        MyMessageBox::Warning, QCoreApplication::translate("ControlWidget", "Maintenance Reminder"),
        QCoreApplication::translate("ControlWidget", "Could not save the maintenance record."),
        QMessageBox::NoButton, window);
    failed->setObjectName(QStringLiteral("MaintenanceFailedBox"));
    QPushButton* ok = failed->addButton(QCoreApplication::translate("ControlWidget", "OK"),
                                        MyMessageBox::AcceptRole);
    failed->setDefaultButton(ok);
    failed->setEscapeButton(ok);
    failed->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(failed, &QDialog::finished, failed, &QObject::deleteLater);
    failed->setWindowModality(Qt::WindowModal);
    failed->show();
}

} // namespace

void showSpindleWarningBox(QWidget* page, MachineController* controller)
{
    auto* box = new MyMessageBox(
        MyMessageBox::Warning,
        QCoreApplication::translate("ControlWidget", "High Spindle Temperature"),
        QCoreApplication::translate(
            "ControlWidget",
            "The spindle temperature is too high. Check that the spindle fan is working and "
            "inspect the air filter. If the filter is clogged, clean it promptly."),
        QMessageBox::Ok, page->window());
    box->setObjectName(QStringLiteral("SpindleWarningBox"));
    box->setEscapeButton(QMessageBox::Ok);
    const QPointer<MachineController> machine(controller);
    QObject::connect(box, &QDialog::finished, page, [machine] {
        if (machine)
            machine->dismissSpindleWarning();
    });
    if (controller)
        QObject::connect(controller, &MachineController::disconnected, box, &QDialog::reject);
    showMachineBox(box);
}

void showMaintenanceReminderBox(QWidget* page, MachineController* controller, qulonglong sessionId)
{
    auto* box = new MyMessageBox(
        MyMessageBox::Information,
        QCoreApplication::translate("ControlWidget", "Maintenance Reminder"),
        QCoreApplication::translate(
            "ControlWidget",
            "This machine has logged more than 50 hours of machining in the current maintenance "
            "cycle. To keep it running smoothly, clean and lubricate the moving parts as "
            "described in the maintenance guide. If you have already performed the maintenance, "
            "select Maintenance Completed."),
        QMessageBox::NoButton, page->window());
    box->setObjectName(QStringLiteral("MaintenanceReminderBox"));
    QPushButton* completed =
        box->addButton(QCoreApplication::translate("ControlWidget", "Maintenance Completed"),
                       MyMessageBox::AcceptRole);
    QPushButton* later = box->addButton(
        QCoreApplication::translate("ControlWidget", "Remind Me Later"), MyMessageBox::RejectRole);
    box->setDefaultButton(later);
    box->setEscapeButton(later);
    if (controller)
        QObject::connect(controller, &MachineController::sigMaintenanceReminderCancelled, box,
                         &QDialog::reject);
    const QPointer<MachineController> machine(controller);
    QObject::connect(box, &QDialog::finished, page, [page, machine, box, completed, sessionId] {
        const bool done = box->clickedButton() == completed;
        if (!machine || machine->finishMaintenanceReminder(sessionId, done))
            return;
        showRecordNotSaved(page->window());
    });
    showMachineBox(box);
}
