#pragma once
// The Device page: a stack of five pages (device control, file storage,
// equipment diagnosis, firmware update, parameter settings) beside a
// navigation column. For now it holds the control panel with the G-code
// preview and console, the machine controller it hands them, and what the
// main window drives: loading a G-code file as the local job, taking over a
// job written by the Design page, the program's version for the firmware
// page, and page selection. The machine's status records go to the panel. A job handed over asks
// first whether to connect while no machine is. Members the window calls are virtual, so window
// tests can record the calls with a subclass.
//
// The identity panel atop the navigation shows the connected machine; a
// press on it drops the device list down beneath it. The controller, and
// with it the machine threads, is made on first use: the first press, or
// whoever asks for it; every connection between it and the pages is made
// then. The page follows the link's states and the controller's start-up
// sequence, and returns to its disconnected look when the link ends. Its
// delayed steps run on a UiClock that tests step.

#include <QList>
#include <QString>
#include <QWidget>

#include "machine/control/ConnectionState.h"
#include "machine/protocol/CNCStatus.h"
#include "machine/transport/ConnectionType.h"
#include "machine/transport/TransState.h"
#include "ui/device/FirmwareUpgradeWatch.h"
#include "ui/device/RunStart.h"
#include "ui/device/RunUploadWait.h"
#include "ui/device/UploadReports.h"
#include "ui/jobsetup/OperationRunConfig.h"

#include <QPointer>
#include <QProgressDialog>
#include <QRect>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class BlockingConfirmDialog;
class ControlEquipmentDiagnosis;
class ControlFileStorage;
class FileStorageRequests;
class ControlFirmwareUpdate;
class ControlParameterSettings;
class ControlWidgetDisplayPanel;
class DeviceIdentityPanel;
class DevicesConnectDlg;
class MachineController;
class MachineStateDialogs;
class QStackedWidget;
class UiClock;

class ControlWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageCount = 5;
    static constexpr int kControlPanelPage = 0;
    static constexpr int kFileStoragePage = 1;
    static constexpr int kDiagnosisPage = 2;
    static constexpr int kFirmwarePage = 3;
    static constexpr int kParameterPage = 4;

    explicit ControlWidget(QWidget* parent = nullptr);
    ~ControlWidget() override;

    virtual void setOpenGLRenderingPaused(bool paused);
    // Loads the file as the local job; an empty path does nothing.
    virtual void loadGCode(const QString& path);
    // Takes a job's G-code file over, asking first where that applies.
    virtual void sendToMachine(const QString& ncPath);
    // Loads the file as the local job and uploads it to the machine's job
    // folder at once; the machine's report of the upload selects it there.
    void loadAndUploadGCode(const QString& filePath);
    virtual void setControllerVersion(const QString& version);
    // Shows page `index` of the stack; 0 to 4 also mark their navigation
    // button, other indices only change the stack.
    Q_INVOKABLE virtual void setCurrentPage(int index);

    // A controller exists and its link is open.
    virtual bool isDeviceConnected() const;
    QString loadedFile() const { return localFile; }
    QString controllerVersion() const { return version; }
    int currentPage() const;
    ControlWidgetDisplayPanel* controlPanel() const { return panel; }
    ControlFirmwareUpdate* firmwarePage() const { return firmware; }
    ControlEquipmentDiagnosis* diagnosisPage() const { return diagnosis; }
    ControlParameterSettings* parameterPage() const { return parameters; }
    // Made on the first call.
    MachineController* machineController();
    bool hasMachineController() const { return controller != nullptr; }
    DeviceIdentityPanel* identityPanel() const { return identity; }
    // Made with the first press on the identity panel.
    DevicesConnectDlg* devicesDialog() const { return devConnectDlg; }

    // The device list as a drop-down under the identity panel, and its
    // toggle.
    void openDevConnectDlg();
    void showDevConnectDlg();
    // The controls that need a connected, idle machine follow `state`.
    void updateButtonState(const QString& state);
    ControlFileStorage* fileStoragePage() const { return fileStorage; }
    FileStorageRequests* fileRequests() const { return fileHandlers; }
    // The page's delayed steps (the disconnected look after a given-up
    // reconnection, posted boxes, the file query) run on this clock.
    void setClock(std::shared_ptr<UiClock> clock);
    // The file sent while no machine was connected, loaded once one is.
    QString pendingGCodePath() const { return m_strGCodePath; }
    bool modelInfoReceived() const { return m_bModelInfoReceived; }
    // The "Connecting" dialog of the start-up sequence, while it exists.
    QProgressDialog* initProgressDialog() const { return m_pInitProgressDlg; }

    // The machine's own states that need the user: sleep, alarms, tool
    // changes. The dialog that follows a state opens once per state; it is
    // not modal, so Stop stays in reach while it is up.
    void showBlockingDialog(const QString& title, const QString& message,
                            const QString& confirmText, const QString& cancelText,
                            std::function<void()> onConfirm);
    // Waits for the answer: true exactly when confirmed. Modal, for
    // questions that answer the user's own action.
    bool execBlockingDialog(const QString& title, const QString& message,
                            const QString& confirmText, const QString& cancelText);
    void closeBlockingDialog();
    void resetAtcToolConfirmation();
    void handleAtcToolChange(const CNCStatus& status);
    bool isAtcVisionEnabled() const;
    static QString getAlarmMessage(int code);
    BlockingConfirmDialog* blockingDialog() const;

    // The firmware page's requests: uploads, the update badge, the reset
    // that the machine follows through its upgrade, and the machine's name.
    void changeMachineWifiName(const QString& name);
    QProgressDialog* firmwareProgressDialog() const { return resetLoop->progressDialog(); }
    bool resetLoopRunning() const { return resetLoop->running(); }
    // The wait before a machine without upgrade status is asked again,
    // and the loop's beat.
    void setResetLoopTiming(int startDelayMs, int intervalMs);

    // A run waits for its upload (and the machine's decompression) in a
    // nested event loop: the page stays live meanwhile.
    bool runUploadPending() const { return runUpload->pending(); }
    QString runRemotePath() const { return runUpload->remotePath(); }
    // How long the run's wait goes without a word of the transfer or of
    // the machine's decompression before it gives up.
    void setRunUploadWatchMs(int milliseconds) { runUpload->setWatchMs(milliseconds); }
    QProgressDialog* decompressDialog() const { return uploadReports->dialog(); }
    // The running transfer's progress; made with the controller.
    QProgressDialog* transferProgressDialog() const { return m_pProgressDialog; }
    // How long a link may stay lost in the middle of a transfer before
    // the transfer is cancelled.
    void setTransferLossWatchMs(int milliseconds) { m_transferLossWatchMs = milliseconds; }
    QString blockingKind() const;

public slots:
    // Every status record the machine sends.
    void onStatusUpdated(const CNCStatus& status);
    // The device list's choice: opens the link; false when it did not open.
    bool sltConnectDev(const QString& strDevAddress, const ConnectionType& emConnType,
                       const QString& strDeviceName);
    // The connection manager's states, the controller's connected() and
    // its start-up sequence.
    void sltConnectionState(ConnectionState state);
    void sltConnectMachine();
    void onInitProgress(const QString& msg, int percent);
    void onInitFinished(bool success, const QString& errorMsg);
    // The state word on the identity panel, in its colour.
    void setDeviceState(const QString& deviceState);
    void sltModelInfo(const QStringList& modelList);
    void slt3DProbeDone();
    void onSpecialToolAction(int tool, bool installing);
    void onSpecialToolConfirmation(int tool);
    void sltAlarmInfoReceived(QString alarmMessage);
    // The machine offers a file ("path|md5") to be opened here.
    void sltQueryInfoReceived(QString queryDataMessage);
    void sltUpdateFirmware(QString filePath);
    void sltUpdateFirmwareByteArray(QByteArray fileData);
    void sltControlFirmwareUpdate(bool need);
    void sltResetFirmware();
    void sltResetFirmwareLoop();
    void on_btnImgDevRename_clicked();
    // Runs a job, or only its preparation steps when `bBuffer` is false.
    void sltRunConfig(OperationRunConfig stConfigInfo, bool bBuffer);
    void sltHandleCompressFinished(int totalFileBlocks);
    // The machine's lines during an upload: its decompression report.
    void sltHandleUpLoadFileInfo(const std::string& response);
    void sltTransferFinished(TransState transState, QString message, bool isUpload);
    void onProgressDialogCanceled();
    // Closes the link for good: no reconnection follows.
    void on_btnImgDisconnectDev_clicked();

signals:
    void sigControlFirmwareUpdate();
    void sigOpenProject(QString fileName);
    // The machine has decompressed a run's upload.
    void sigFinishDepressFile(TransState state, QString msg, bool isUpload,
                              bool isDecompressFileFinished);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The navigation column with the identity panel, and the stack of the
    // pages its buttons show.
    QWidget* makeNavigation();
    QWidget* makePage(int index);
    void selectNavigation(QWidget* item);
    // The safety limits learn the connected machine's travel from its
    // configuration and model (MachineTravelSource.h); without a machine
    // they know none.
    void applyMachineTravel();
    void wireSettingsPages();
    void wireConnection();
    void wireMachineDialogs();
    void wireFirmwarePage();
    // What the firmware reset loop borrows: the link, the clock, the
    // model's answer.
    FirmwareUpgradePage firmwareUpgradePage();
    void wireRunFlow();
    void wireTransfers();
    void showTransferStep(const QString& label, int maximum, int value);
    void onLinkLostInTransfer();
    // Closes the link (manual: no reconnection) and restores the look
    // without a machine.
    void __InitDisConnectStatus(bool manual);
    void closeInitProgressDialog();
    // A given-up reconnection, a removed device, a failed start-up.
    void showDisconnectedLookLater();
    void onDeviceRemoved();
    void onInitFailed(const QString& errorMsg);
    void askRetryInitialization(const QString& errorMsg);
    // Runs `step` once after `milliseconds` on the page's clock, unless the
    // page is gone by then.
    void later(int milliseconds, std::function<void()> step);
    void makeDevicesDialog();
    void closeDevConnectDlg();
    bool filterDropDownPress(QEvent* event);

    QStackedWidget* stack = nullptr;
    QList<QWidget*> navigation;
    ControlWidgetDisplayPanel* panel = nullptr;
    ControlFirmwareUpdate* firmware = nullptr;
    ControlEquipmentDiagnosis* diagnosis = nullptr;
    ControlParameterSettings* parameters = nullptr;
    ControlFileStorage* fileStorage = nullptr;
    FileStorageRequests* fileHandlers = nullptr;
    MachineController* controller = nullptr;
    DeviceIdentityPanel* identity = nullptr;
    DevicesConnectDlg* devConnectDlg = nullptr;
    bool devConnectDlgVisible = false;
    // The identity panel in global coordinates while the list is down: a
    // press there toggles the list instead of closing it.
    QRect infoArea;
    QString localFile;
    QString version;
    // Set when the link ends during a transfer, which reports it itself.
    bool m_bDisconnectedInTransfer = false;
    QPointer<QProgressDialog> m_pInitProgressDlg;
    QString m_strGCodePath;
    bool m_bModelInfoReceived = false;
    // Counts the links opened; a delayed step meant for an earlier link
    // leaves a newer one alone.
    int linkGeneration = 0;
    std::shared_ptr<UiClock> clock;
    QSet<int> pendingTimers;

    std::unique_ptr<MachineStateDialogs> stateDialogs;

    std::unique_ptr<FirmwareUpgradeWatch> resetLoop;

    std::unique_ptr<RunUploadWait> runUpload;
    std::unique_ptr<RunStart> runStart;
    std::unique_ptr<UploadReports> uploadReports;
    QPointer<QProgressDialog> m_pProgressDialog;
    bool m_bCancelling = false;
    int m_transferLossWatchMs = 30000;
};
