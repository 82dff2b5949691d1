#pragma once
// The dialogs that follow the machine's state: sleep, alarms, the manual
// tool change and the tool changer's slot and special-module checks
// (AtcToolConfirmation), and the machine's alarm messages. One such
// dialog is open at a time; its kind ("Sleep", "Alarm", "Tool",
// "AtcTool", "SpecialTool", with "Confirmed" once answered) keeps a
// repeated status from opening it again.
//
// The machine raises these by itself, at any moment of a run. A modal box
// would shut the rest of the window off, Stop included, so they stay on
// top without modality. A confirm action reads the machine's status again
// when it is clicked: a request the machine has moved past sends nothing.
// The Device page owns one; the dialogs are the page's Qt children.

#include "machine/protocol/CNCStatus.h"
#include "ui/device/AtcToolConfirmation.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>

#include <functional>

class BlockingConfirmDialog;
class ControlWidget;
class MachineController;

class MachineStateDialogs
{
    // The page's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(ControlWidget)

public:
    explicit MachineStateDialogs(ControlWidget* page);
    MachineStateDialogs(const MachineStateDialogs&) = delete;
    MachineStateDialogs& operator=(const MachineStateDialogs&) = delete;

    // After each status record.
    void follow(const CNCStatus& status);
    // Opens the one dialog without waiting (an open one closes first); the
    // callers set the kind after.
    void show(const QString& title, const QString& message, const QString& confirmText,
              const QString& cancelText, std::function<void()> onConfirm);
    // Waits for the answer: true exactly when confirmed. Modal.
    bool exec(const QString& title, const QString& message, const QString& confirmText,
              const QString& cancelText);
    void close();
    void resetAtcToolConfirmation();
    void handleAtcToolChange(const CNCStatus& status);
    static bool isAtcVisionEnabled();
    void onSpecialToolAction(int tool, bool installing);
    void onSpecialToolConfirmation(int tool);

    BlockingConfirmDialog* dialog() const;
    QString kind() const { return m_strBlockingKind; }

private:
    MachineController* controller() const;
    void showManualToolChange(int target);
    void showAlarmDialog(int haltReason);
    void showSleepDialog();

    ControlWidget* m_page;
    QPointer<BlockingConfirmDialog> m_pBlockingDialog;
    QString m_strBlockingKind;
    // The last status record had the state text "Tool".
    bool m_bInToolState = false;
    AtcToolConfirmation atcTool;
};
