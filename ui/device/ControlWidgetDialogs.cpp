// The dialogs that follow the machine's state: sleep, alarms, the manual
// tool change, the tool changer's slot and special-module checks, the
// machine's alarm messages, the spindle-temperature warning and the
// maintenance reminder.
//
// The machine raises these by itself, at any moment of a run. A modal box
// would shut the rest of the window off, Stop included, so they stay on
// top without modality. A confirm action reads the machine's status again
// when it is clicked: a request the machine has moved past sends nothing.

#include "ui/device/ControlWidget.h"

#include "machine/control/MachineController.h"
#include "machine/control/MotionController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/BlockingConfirmDialog.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/ToolChangeLabel.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QtDebug>

#include <exception>
#include <optional>

namespace {

constexpr int kFirstResetAlarm = 21;

CNCStatus machineStatusNow()
{
    return CNCStateManager::getInstance().getCurrentStatus();
}

// A refusal of the motion layer (moving, emergency stop) is told in a box.
template <typename Call> void refusalsShown(QWidget* page, Call&& call)
{
    try {
        call();
    } catch (const std::exception& refusal) {
        MyMessageBox::warning(page, QCoreApplication::translate("ControlWidget", "Warning"),
                              QString::fromUtf8(refusal.what()));
    }
}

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

} // namespace

void ControlWidget::wireMachineDialogs()
{
    connect(controller, &MachineController::sigAlarmInfo, this,
            &ControlWidget::sltAlarmInfoReceived);
    connect(controller, &MachineController::sigQueryInfo, this,
            &ControlWidget::sltQueryInfoReceived);
    connect(controller, &MachineController::sigSpecialToolAction, this,
            &ControlWidget::onSpecialToolAction);
    connect(controller, &MachineController::sigSpecialToolConfirmation, this,
            &ControlWidget::onSpecialToolConfirmation);
    connect(controller, &MachineController::sigSpindleWarning, this,
            &ControlWidget::showSpindleWarning);
    connect(controller, &MachineController::sigMaintenanceReminder, this,
            &ControlWidget::showMaintenanceReminder);
}

void ControlWidget::showBlockingDialog(const QString& title, const QString& message,
                                       const QString& confirmText, const QString& cancelText,
                                       std::function<void()> onConfirm)
{
    if (m_pBlockingDialog)
        m_pBlockingDialog->forceClose();
    m_strBlockingKind.clear();
    auto* dialog = new BlockingConfirmDialog(title, message, confirmText, cancelText, this);
    dialog->setWindowModality(Qt::NonModal);
    m_pBlockingDialog = dialog;
    connect(dialog, &BlockingConfirmDialog::confirmed, this, [onConfirm] {
        if (onConfirm)
            onConfirm();
    });
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        dialog->deleteLater();
        if (m_pBlockingDialog == dialog)
            m_pBlockingDialog = nullptr;
    });
    dialog->show();
}

bool ControlWidget::execBlockingDialog(const QString& title, const QString& message,
                                       const QString& confirmText, const QString& cancelText)
{
    BlockingConfirmDialog dialog(title, message, confirmText, cancelText, this);
    bool confirmed = false;
    connect(&dialog, &BlockingConfirmDialog::confirmed, this, [&confirmed] { confirmed = true; });
    ModalSeam::BoxRecord record;
    record.title = title;
    record.text = message;
    record.buttons << confirmText;
    if (!cancelText.isEmpty())
        record.buttons << cancelText;
    const int result = ModalSeam::execBox(dialog, record);
    return confirmed || result == QDialog::Accepted;
}

BlockingConfirmDialog* ControlWidget::blockingDialog() const
{
    return m_pBlockingDialog;
}

void ControlWidget::closeBlockingDialog()
{
    if (m_pBlockingDialog)
        m_pBlockingDialog->forceClose();
    m_strBlockingKind.clear();
}

void ControlWidget::resetAtcToolConfirmation()
{
    m_bInToolState = false;
    atcTool.reset();
}

bool ControlWidget::isAtcVisionEnabled() const
{
    return machineStatusNow().info.modelCode == AtcToolConfirmation::kToolChangerModel &&
           CNCStateManager::getInstance().getBool(QStringLiteral("atc.vision.enable"), false);
}

QString ControlWidget::getAlarmMessage(int code)
{
    const QMap<int32_t, QString>& table = CNCStateManager::getHaltReasonMap();
    const auto found = table.constFind(code);
    if (found != table.constEnd())
        return QCoreApplication::translate("CNCStateManager", found->toUtf8().constData());
    return tr("Unknown Error (%1)").arg(code);
}

void ControlWidget::followStateDialogs(const CNCStatus& status)
{
    const QString state = QString::fromStdString(status.stateText);
    const bool tool = state == QLatin1String("Tool");
    if (!tool && m_bInToolState) {
        closeBlockingDialog();
        resetAtcToolConfirmation();
    }
    m_bInToolState = tool;
    if (tool) {
        if (status.info.modelCode == AtcToolConfirmation::kToolChangerModel)
            handleAtcToolChange(status);
        else if (m_strBlockingKind != QLatin1String("Tool") && status.tool.targetTool != -1)
            showManualToolChange(status.tool.targetTool);
        return;
    }
    if (state == QLatin1String("Alarm")) {
        if (m_strBlockingKind != QLatin1String("Alarm"))
            showAlarmDialog(status.haltReason);
        return;
    }
    if (state == QLatin1String("Sleep")) {
        if (m_strBlockingKind != QLatin1String("Sleep"))
            showSleepDialog();
        return;
    }
    if (!m_strBlockingKind.isEmpty())
        closeBlockingDialog();
}

void ControlWidget::showAlarmDialog(int haltReason)
{
    const bool reset = haltReason >= kFirstResetAlarm;
    showBlockingDialog(tr("Machine Alarm"),
                       tr("Machine Halted!\nReason: %1").arg(getAlarmMessage(haltReason)),
                       reset ? tr("Reset") : tr("Unlock"), tr("Ignore"), [this, reset] {
                           if (!controller)
                               return;
                           refusalsShown(this, [&] {
                               if (reset) {
                                   controller->motionController()->systemReset();
                               } else {
                                   controller->motionController()->unlockMachine();
                                   panel->resetWidgetStatus();
                                   panel->setPreparationStatus(false, false, false);
                               }
                           });
                       });
    panel->setGCodeMDIWdgDisplayMode(1);
    m_strBlockingKind = QStringLiteral("Alarm");
}

void ControlWidget::showSleepDialog()
{
    showBlockingDialog(
        tr("Machine Sleep"), tr("Machine is in Sleep Mode.\nPress Reset to wake up."), tr("Reset"),
        tr("Ignore"), [this] {
            if (controller)
                refusalsShown(this, [&] { controller->motionController()->systemReset(); });
        });
    m_strBlockingKind = QStringLiteral("Sleep");
}

void ControlWidget::showManualToolChange(int target)
{
    const QString label = toolChangeLabel(target, panel->getToolsName());
    showBlockingDialog(tr("Tool Change Required"),
                       tr("Please change to: %1\nThen press Confirm to continue.").arg(label),
                       tr("Confirm"), tr("Ignore"), [this] {
                           if (controller)
                               controller->confirmToolChange();
                       });
    m_strBlockingKind = QStringLiteral("Tool");
}

void ControlWidget::handleAtcToolChange(const CNCStatus& status)
{
    const std::optional<AtcToolPrompt> prompt = atcTool.prompt(status, isAtcVisionEnabled());
    if (!prompt)
        return;
    showBlockingDialog(
        prompt->title, prompt->message, tr("Confirm"), tr("Ignore"), [this, asked = *prompt] {
            if (!m_bInToolState || !controller ||
                !AtcToolConfirmation::stillAsked(asked, machineStatusNow(), isAtcVisionEnabled()))
                return;
            if (m_strBlockingKind == asked.kind) {
                m_strBlockingKind = asked.kind + QStringLiteral("Confirmed");
                controller->executeCommand(asked.command, false);
            }
        });
    m_strBlockingKind = prompt->kind;
}

void ControlWidget::onSpecialToolAction(int tool, bool installing)
{
    atcTool.noteSpecialToolAction(tool, installing, machineStatusNow().info.modelCode);
}

void ControlWidget::onSpecialToolConfirmation(int tool)
{
    if (atcTool.specialToolDue(tool, machineStatusNow().info.modelCode) && m_bInToolState)
        handleAtcToolChange(machineStatusNow());
}

void ControlWidget::sltAlarmInfoReceived(QString alarmMessage)
{
    showBlockingDialog(tr("Alarm"), alarmMessage, tr("OK"), QString(), {});
}

void ControlWidget::showSpindleWarning()
{
    auto* box = new MyMessageBox(
        MyMessageBox::Warning, tr("High Spindle Temperature"),
        tr("The spindle temperature is too high. Check that the spindle fan is working and "
           "inspect the air filter. If the filter is clogged, clean it promptly."),
        QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("SpindleWarningBox"));
    box->setEscapeButton(QMessageBox::Ok);
    connect(box, &QDialog::finished, this, [this] {
        if (controller)
            controller->dismissSpindleWarning();
    });
    if (controller)
        connect(controller, &MachineController::disconnected, box, &QDialog::reject);
    showMachineBox(box);
}

void ControlWidget::showMaintenanceReminder(qulonglong sessionId)
{
    auto* box = new MyMessageBox(
        MyMessageBox::Information, tr("Maintenance Reminder"),
        tr("This machine has logged more than 50 hours of machining in the current maintenance "
           "cycle. To keep it running smoothly, clean and lubricate the moving parts as described "
           "in the maintenance guide. If you have already performed the maintenance, select "
           "Maintenance Completed."),
        QMessageBox::NoButton, window());
    box->setObjectName(QStringLiteral("MaintenanceReminderBox"));
    QPushButton* completed = box->addButton(tr("Maintenance Completed"), MyMessageBox::AcceptRole);
    QPushButton* later = box->addButton(tr("Remind Me Later"), MyMessageBox::RejectRole);
    box->setDefaultButton(later);
    box->setEscapeButton(later);
    if (controller)
        connect(controller, &MachineController::sigMaintenanceReminderCancelled, box,
                &QDialog::reject);
    connect(box, &QDialog::finished, this, [this, box, completed, sessionId] {
        const bool done = box->clickedButton() == completed;
        if (!controller || controller->finishMaintenanceReminder(sessionId, done))
            return;
        // The answer to the user's own click: modal to the window.
        auto* failed = new MyMessageBox(MyMessageBox::Warning, tr("Maintenance Reminder"),
                                        tr("Could not save the maintenance record."),
                                        QMessageBox::NoButton, window());
        failed->setObjectName(QStringLiteral("MaintenanceFailedBox"));
        QPushButton* ok = failed->addButton(tr("OK"), MyMessageBox::AcceptRole);
        failed->setDefaultButton(ok);
        failed->setEscapeButton(ok);
        failed->setAttribute(Qt::WA_DeleteOnClose);
        connect(failed, &QDialog::finished, failed, &QObject::deleteLater);
        failed->setWindowModality(Qt::WindowModal);
        failed->show();
    });
    showMachineBox(box);
}
