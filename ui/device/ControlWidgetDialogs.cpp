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

namespace {

constexpr int kToolChangerModel = 5;
constexpr int kLaserModule = 8888;
constexpr int kWiredProbe = 9999;
constexpr int kFirstResetAlarm = 21;

CNCStatus machineStatusNow()
{
    return CNCStateManager::getInstance().getCurrentStatus();
}

bool isSpecialModule(int slot)
{
    return slot == kLaserModule || slot == kWiredProbe;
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
    m_bSpecialToolPending = false;
    m_bSpecialToolShown = false;
    m_nLastAtcSlot = -1;
    m_nLastAtcExpected = -1;
    m_nSpecialTool = -1;
    m_nSpecialToolAction = -1;
}

bool ControlWidget::isAtcVisionEnabled() const
{
    return machineStatusNow().info.modelCode == kToolChangerModel &&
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
        if (status.info.modelCode == kToolChangerModel)
            handleAtcToolChange(status);
        else if (m_strBlockingKind != QLatin1String("Tool") && status.tool.targetTool != -1)
            showManualToolChange(status.tool.targetTool);
        return;
    }
    if (state == QLatin1String("Alarm")) {
        if (m_strBlockingKind == QLatin1String("Alarm"))
            return;
        const bool reset = status.haltReason >= kFirstResetAlarm;
        showBlockingDialog(
            tr("Machine Alarm"),
            tr("Machine Halted!\nReason: %1").arg(getAlarmMessage(status.haltReason)),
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
        return;
    }
    if (state == QLatin1String("Sleep")) {
        if (m_strBlockingKind == QLatin1String("Sleep"))
            return;
        showBlockingDialog(
            tr("Machine Sleep"), tr("Machine is in Sleep Mode.\nPress Reset to wake up."),
            tr("Reset"), tr("Ignore"), [this] {
                if (controller)
                    refusalsShown(this, [&] { controller->motionController()->systemReset(); });
            });
        m_strBlockingKind = QStringLiteral("Sleep");
        return;
    }
    if (!m_strBlockingKind.isEmpty())
        closeBlockingDialog();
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
    if (status.stateText != "Tool" || status.info.modelCode != kToolChangerModel)
        return;
    if (m_bSpecialToolPending) {
        if (m_bSpecialToolShown)
            return;
        const QString name = m_nSpecialTool == kWiredProbe ? tr("wired 3D probe")
                             : m_nSpecialTool == kLaserModule
                                 ? tr("laser module")
                                 : tr("special tool T%1").arg(m_nSpecialTool);
        const QString message =
            m_nSpecialToolAction == 1
                ? tr("Make sure the %1 is correctly installed and move your hands clear of the "
                     "machine.\nThen click Confirm or short-press the machine's main button. The "
                     "machine will start moving.")
                : tr("Make sure the %1 has been removed and taken away from the machine, and move "
                     "your hands clear of the machine.\nThen click Confirm or short-press the "
                     "machine's main button. The machine will start moving.");
        m_bSpecialToolShown = true;
        showBlockingDialog(tr("Special Tool Confirmation"), message.arg(name), tr("Confirm"),
                           tr("Ignore"), [this] {
                               const CNCStatus now = machineStatusNow();
                               if (!m_bInToolState || now.info.modelCode != kToolChangerModel ||
                                   now.stateText != "Tool" || !controller)
                                   return;
                               if (m_strBlockingKind == QLatin1String("SpecialTool")) {
                                   m_strBlockingKind = QStringLiteral("SpecialToolConfirmed");
                                   controller->executeCommand("M490.5", false);
                               }
                           });
        m_strBlockingKind = QStringLiteral("SpecialTool");
        return;
    }
    const int slot = status.tool.atcSlot;
    const int expected = status.tool.atcSlotMode;
    const bool special = isSpecialModule(slot);
    if (expected == -1 || (!special && !isAtcVisionEnabled()))
        return;
    if (slot == m_nLastAtcSlot && expected == m_nLastAtcExpected)
        return;
    QString message;
    if (special) {
        m_nSpecialTool = slot;
        m_nSpecialToolAction = expected;
        const QString name = slot == kLaserModule ? tr("laser module") : tr("wired 3D probe");
        message = expected == 1
                      ? tr("Please install the %1 correctly, then click Confirm to continue.")
                      : tr("Please hold the %1 securely to prevent it from falling.\nThen click "
                           "Confirm or short-press the machine's main button to release it.");
        message = message.arg(name);
    } else {
        message = expected == 1
                      ? tr("Tool slot T%1 should contain a tool. Please check and correct "
                           "it, then click Confirm to continue.")
                      : tr("Tool slot T%1 should be empty. Please check and clear it, "
                           "then click Confirm to continue.");
        message = message.arg(slot);
    }
    m_nLastAtcSlot = slot;
    m_nLastAtcExpected = expected;
    showBlockingDialog(tr("Tool Change Confirmation"), message, tr("Confirm"), tr("Ignore"),
                       [this, slot, expected, special] {
                           const CNCStatus now = machineStatusNow();
                           if (!m_bInToolState || now.info.modelCode != kToolChangerModel ||
                               now.stateText != "Tool" || now.tool.atcSlot != slot ||
                               now.tool.atcSlotMode != expected ||
                               !(special || isAtcVisionEnabled()) || !controller)
                               return;
                           if (m_strBlockingKind == QLatin1String("AtcTool")) {
                               m_strBlockingKind = QStringLiteral("AtcToolConfirmed");
                               controller->executeCommand("M490.4", false);
                           }
                       });
    m_strBlockingKind = QStringLiteral("AtcTool");
}

void ControlWidget::onSpecialToolAction(int tool, bool installing)
{
    if (tool >= 0 && machineStatusNow().info.modelCode == kToolChangerModel &&
        !m_bSpecialToolShown) {
        m_nSpecialTool = tool;
        m_nSpecialToolAction = installing ? 1 : 0;
    }
}

void ControlWidget::onSpecialToolConfirmation(int tool)
{
    if (machineStatusNow().info.modelCode != kToolChangerModel || tool != m_nSpecialTool ||
        m_nSpecialToolAction == -1 || m_bSpecialToolShown)
        return;
    m_bSpecialToolPending = true;
    if (m_bInToolState)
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
