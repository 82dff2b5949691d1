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
// whoever asks for it.

#include <QList>
#include <QString>
#include <QWidget>

#include "machine/protocol/CNCStatus.h"
#include "machine/transport/ConnectionType.h"

#include <QRect>

class ControlEquipmentDiagnosis;
class ControlFileStorage;
class FileStorageRequests;
class ControlFirmwareUpdate;
class ControlParameterSettings;
class ControlWidgetDisplayPanel;
class DeviceIdentityPanel;
class DevicesConnectDlg;
class MachineController;
class QStackedWidget;

class ControlWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageCount = 5;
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
    virtual void setControllerVersion(const QString& version);
    // Shows page `index` of the stack; 0 to 4 also mark their navigation
    // button, other indices only change the stack.
    Q_INVOKABLE virtual void setCurrentPage(int index);

    virtual bool isMachineConnected() const;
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

public slots:
    // Every status record the machine sends.
    void onStatusUpdated(const CNCStatus& status);
    // The device list's choice: opens the link; false when it did not open.
    bool sltConnectDev(const QString& strDevAddress, const ConnectionType& emConnType,
                       const QString& strDeviceName);

signals:
    void sigControlFirmwareUpdate();
    void sigOpenProject(QString fileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectNavigation(QWidget* item);
    void wireSettingsPages();
    void wireConnection();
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
};
