// The dialogs that follow the machine's state (MachineStateDialogs) and
// its notices (MachineNoticeBoxes), reached through the page's members.

#include "ui/device/ControlWidget.h"

#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/MachineNoticeBoxes.h"
#include "ui/device/MachineStateDialogs.h"

#include <QCoreApplication>

#include <utility>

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
            [this] { showSpindleWarningBox(this, controller); });
    connect(
        controller, &MachineController::sigMaintenanceReminder, this,
        [this](qulonglong sessionId) { showMaintenanceReminderBox(this, controller, sessionId); });
}

void ControlWidget::showBlockingDialog(const QString& title, const QString& message,
                                       const QString& confirmText, const QString& cancelText,
                                       std::function<void()> onConfirm)
{
    stateDialogs->show(title, message, confirmText, cancelText, std::move(onConfirm));
}

bool ControlWidget::execBlockingDialog(const QString& title, const QString& message,
                                       const QString& confirmText, const QString& cancelText)
{
    return stateDialogs->exec(title, message, confirmText, cancelText);
}

BlockingConfirmDialog* ControlWidget::blockingDialog() const
{
    return stateDialogs->dialog();
}

QString ControlWidget::blockingKind() const
{
    return stateDialogs->kind();
}

void ControlWidget::closeBlockingDialog()
{
    stateDialogs->close();
}

void ControlWidget::resetAtcToolConfirmation()
{
    stateDialogs->resetAtcToolConfirmation();
}

bool ControlWidget::isAtcVisionEnabled() const
{
    return MachineStateDialogs::isAtcVisionEnabled();
}

QString ControlWidget::getAlarmMessage(int code)
{
    const QMap<int32_t, QString>& table = CNCStateManager::getHaltReasonMap();
    const auto found = table.constFind(code);
    if (found != table.constEnd())
        return QCoreApplication::translate("CNCStateManager", found->toUtf8().constData());
    return tr("Unknown Error (%1)").arg(code);
}

void ControlWidget::handleAtcToolChange(const CNCStatus& status)
{
    stateDialogs->handleAtcToolChange(status);
}

void ControlWidget::onSpecialToolAction(int tool, bool installing)
{
    stateDialogs->onSpecialToolAction(tool, installing);
}

void ControlWidget::onSpecialToolConfirmation(int tool)
{
    stateDialogs->onSpecialToolConfirmation(tool);
}

void ControlWidget::sltAlarmInfoReceived(QString alarmMessage)
{
    stateDialogs->show(tr("Alarm"), alarmMessage, tr("OK"), QString(), {});
}
