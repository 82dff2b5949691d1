/*
 * Turns a status record into at most one non-modal dialog on the page and runs the machine command
 * behind its confirm button. follow() is the entry: it picks a case from the state text, the
 * dialog opens through show(), and the opener then stores the kind. That stored kind, not the open
 * window, tells whether a state was already announced, so an alarm, sleep or manual tool dialog
 * the user dismissed stays away until the kind is cleared or replaced. Tool changer prompts go
 * through AtcToolConfirmation, whose progress is dropped when the Tool state ends.
 */
#include "ui/device/MachineStateDialogs.h"

#include "machine/control/MachineController.h"
#include "machine/control/MotionController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/BlockingConfirmDialog.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/ToolChangeLabel.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>

#include <exception>
#include <optional>
#include <utility>

namespace {

// The lowest halt reason whose dialog offers a reset: 20 gets Unlock, 21 gets Reset.
constexpr int kFirstResetAlarm = 21;

CNCStatus machineStatusNow()
{
    return CNCStateManager::getInstance().getCurrentStatus();
}

// A refusal of the motion layer (moving, emergency stop) is told in a box.
template <typename Call> void refusalsShown(QWidget* page, Call&& call)
{
    // The call runs before this function returns, so callers may pass lambdas that capture locals
    // by reference. Only std::exception is caught, and whatever the call had left to do after the
    // throw is skipped.
    try {
        call();
    } catch (const std::exception& refusal) {
        MyMessageBox::warning(page, QCoreApplication::translate("ControlWidget", "Warning"),
                              QString::fromUtf8(refusal.what()));
    }
}

} // namespace

MachineStateDialogs::MachineStateDialogs(ControlWidget* page) : m_page(page)
{
}

// Looked up at the moment of the click, since the controller may have gone while the dialog stood
// open; callers test for null.
MachineController* MachineStateDialogs::controller() const
{
    return m_page->hasMachineController() ? m_page->machineController() : nullptr;
}

void MachineStateDialogs::follow(const CNCStatus& status)
{
    const QString state = QString::fromStdString(status.stateText);
    const bool tool = state == QLatin1String("Tool");
    // Leaving Tool clears the kind before the new state is looked at, so on a step from Tool to
    // Alarm the alarm dialog opens within the same call.
    if (!tool && m_bInToolState) {
        close();
        resetAtcToolConfirmation();
    }
    m_bInToolState = tool;
    if (tool) {
        // The tool changer gets every record, because AtcToolConfirmation decides whether there is
        // something to ask. The manual dialog opens once per stored kind, and a target of -1 opens
        // none.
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
    // A kind left over here belongs to a state that has ended. A dialog opened through show()
    // without a kind is left standing.
    if (!m_strBlockingKind.isEmpty())
        close();
}

void MachineStateDialogs::show(const QString& title, const QString& message,
                               const QString& confirmText, const QString& cancelText,
                               std::function<void()> onConfirm)
{
    if (m_pBlockingDialog)
        m_pBlockingDialog->forceClose();
    // Cleared here, so a kind set before calling show() would be lost and the next record would
    // open the same dialog again.
    m_strBlockingKind.clear();
    auto* dialog = new BlockingConfirmDialog(title, message, confirmText, cancelText, m_page);
    dialog->setWindowModality(Qt::NonModal);
    m_pBlockingDialog = dialog;
    QObject::connect(dialog, &BlockingConfirmDialog::confirmed, m_page,
                     [onConfirm = std::move(onConfirm)] {
                         if (onConfirm)
                             onConfirm();
                     });
    QObject::connect(dialog, &QDialog::finished, m_page, [this, dialog] {
        dialog->deleteLater();
        // Cleared only while it still names this dialog, so a late finish cannot drop its
        // successor. The kind is kept on purpose: it is what stops the next record from raising an
        // answered dialog again.
        if (m_pBlockingDialog == dialog)
            m_pBlockingDialog = nullptr;
    });
    dialog->show();
}

bool MachineStateDialogs::exec(const QString& title, const QString& message,
                               const QString& confirmText, const QString& cancelText)
{
    // Lives on the stack and touches neither m_pBlockingDialog nor the kind, so a state dialog can
    // stand beside it.
    BlockingConfirmDialog dialog(title, message, confirmText, cancelText, m_page);
    bool confirmed = false;
    QObject::connect(&dialog, &BlockingConfirmDialog::confirmed, m_page,
                     [&confirmed] { confirmed = true; });
    ModalSeam::BoxRecord record;
    record.title = title;
    record.text = message;
    record.buttons << confirmText;
    if (!cancelText.isEmpty())
        record.buttons << cancelText;
    const int result = ModalSeam::execBox(dialog, record);
    return confirmed || result == QDialog::Accepted;
}

BlockingConfirmDialog* MachineStateDialogs::dialog() const
{
    return m_pBlockingDialog;
}

void MachineStateDialogs::close()
{
    if (m_pBlockingDialog)
        m_pBlockingDialog->forceClose();
    m_strBlockingKind.clear();
}

// Forgetting the Tool state also disarms a tool changer dialog that is still open: its confirm
// sends nothing until another Tool record arrives.
void MachineStateDialogs::resetAtcToolConfirmation()
{
    m_bInToolState = false;
    atcTool.reset();
}

bool MachineStateDialogs::isAtcVisionEnabled()
{
    // The model is tested first; on any other model the setting is not read and vision counts as
    // off.
    return machineStatusNow().info.modelCode == AtcToolConfirmation::kToolChangerModel &&
           CNCStateManager::getInstance().getBool(QStringLiteral("atc.vision.enable"), false);
}

void MachineStateDialogs::showAlarmDialog(int haltReason)
{
    const bool reset = haltReason >= kFirstResetAlarm;
    show(tr("Machine Alarm"),
         tr("Machine Halted!\nReason: %1").arg(ControlWidget::getAlarmMessage(haltReason)),
         reset ? tr("Reset") : tr("Unlock"), tr("Ignore"), [this, reset] {
             MachineController* machine = controller();
             if (!machine)
                 return;
             refusalsShown(m_page, [&] {
                 if (reset) {
                     machine->motionController()->systemReset();
                 } else {
                     // The unlock goes first: if it throws, the two panel resets below are skipped
                     // and the refusal is shown instead.
                     machine->motionController()->unlockMachine();
                     m_page->controlPanel()->resetWidgetStatus();
                     m_page->controlPanel()->setPreparationStatus(false, false, false);
                 }
             });
         });
    m_page->controlPanel()->setGCodeMDIWdgDisplayMode(1);
    m_strBlockingKind = QStringLiteral("Alarm");
}

void MachineStateDialogs::showSleepDialog()
{
    show(tr("Machine Sleep"), tr("Machine is in Sleep Mode.\nPress Reset to wake up."), tr("Reset"),
         tr("Ignore"), [this] {
             if (MachineController* machine = controller())
                 refusalsShown(m_page, [&] { machine->motionController()->systemReset(); });
         });
    m_strBlockingKind = QStringLiteral("Sleep");
}

void MachineStateDialogs::showManualToolChange(int target)
{
    const QString label = toolChangeLabel(target, m_page->controlPanel()->getToolsName());
    show(tr("Tool Change Required"),
         tr("Please change to: %1\nThen press Confirm to continue.").arg(label), tr("Confirm"),
         tr("Ignore"), [this] {
             if (MachineController* machine = controller())
                 machine->confirmToolChange();
         });
    m_strBlockingKind = QStringLiteral("Tool");
}

void MachineStateDialogs::handleAtcToolChange(const CNCStatus& status)
{
    const std::optional<AtcToolPrompt> prompt = atcTool.prompt(status, isAtcVisionEnabled());
    // Without a prompt, the open dialog and its kind stay as they are.
    if (!prompt)
        return;
    show(prompt->title, prompt->message, tr("Confirm"), tr("Ignore"), [this, asked = *prompt] {
        MachineController* machine = controller();
        // The click may come long after the dialog opened, so the state, the controller and the
        // request are checked against a status read now.
        if (!m_bInToolState || !machine ||
            !AtcToolConfirmation::stillAsked(asked, machineStatusNow(), isAtcVisionEnabled()))
            return;
        if (m_strBlockingKind == asked.kind) {
            // The kind changes before the command goes out, for example from "AtcTool" to
            // "AtcToolConfirmed", so a second confirm no longer matches and sends nothing.
            m_strBlockingKind = asked.kind + QStringLiteral("Confirmed");
            machine->executeCommand(asked.command, false);
        }
    });
    m_strBlockingKind = prompt->kind;
}

void MachineStateDialogs::onSpecialToolAction(int tool, bool installing)
{
    atcTool.noteSpecialToolAction(tool, installing, machineStatusNow().info.modelCode);
}

void MachineStateDialogs::onSpecialToolConfirmation(int tool)
{
    // specialToolDue() is asked in any state, but the dialog opens only within Tool.
    if (atcTool.specialToolDue(tool, machineStatusNow().info.modelCode) && m_bInToolState)
        handleAtcToolChange(machineStatusNow());
}
