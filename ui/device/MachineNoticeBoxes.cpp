#include "ui/device/MachineNoticeBoxes.h"

#include "machine/control/MachineController.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

QString pageText(const char* text)
{
    return QCoreApplication::translate("ControlWidget", text);
}

// A box of the page's, named for the tests that answer it.
MyMessageBox* pageBox(MyMessageBox::Icon icon, const QString& title, const QString& text,
                      QMessageBox::StandardButtons buttons, QWidget* window, const char* name)
{
    auto* box = new MyMessageBox(icon, title, text, buttons, window);
    box->setObjectName(QLatin1String(name));
    return box;
}

// A button ends a box through done(), which hides without a close: the box
// goes once finished as well.
void showOnce(MyMessageBox* box, Qt::WindowModality modality)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    box->setWindowModality(modality);
    box->show();
}

// A box of the machine's own: on top, not modal, gone once closed.
void showMachineBox(MyMessageBox* box)
{
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    showOnce(box, Qt::NonModal);
}

// The answer to the user's own click: modal to the window.
void showRecordNotSaved(QWidget* window)
{
    MyMessageBox* failed = pageBox(MyMessageBox::Warning, pageText("Maintenance Reminder"),
                                   pageText("Could not save the maintenance record."),
                                   QMessageBox::NoButton, window, "MaintenanceFailedBox");
    QPushButton* ok = failed->addButton(pageText("OK"), MyMessageBox::AcceptRole);
    failed->setDefaultButton(ok);
    failed->setEscapeButton(ok);
    showOnce(failed, Qt::WindowModal);
}

} // namespace

void showSpindleWarningBox(QWidget* page, MachineController* controller)
{
    MyMessageBox* box = pageBox(
        MyMessageBox::Warning, pageText("High Spindle Temperature"),
        pageText("The spindle temperature is too high. Check that the spindle fan is working and "
                 "inspect the air filter. If the filter is clogged, clean it promptly."),
        QMessageBox::Ok, page->window(), "SpindleWarningBox");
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
    MyMessageBox* box = pageBox(
        MyMessageBox::Information, pageText("Maintenance Reminder"),
        pageText("This machine has logged more than 50 hours of machining in the current "
                 "maintenance cycle. To keep it running smoothly, clean and lubricate the moving "
                 "parts as described in the maintenance guide. If you have already performed the "
                 "maintenance, select Maintenance Completed."),
        QMessageBox::NoButton, page->window(), "MaintenanceReminderBox");
    QPushButton* completed =
        box->addButton(pageText("Maintenance Completed"), MyMessageBox::AcceptRole);
    QPushButton* later = box->addButton(pageText("Remind Me Later"), MyMessageBox::RejectRole);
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
