#pragma once
// "My Devices", the Device page's popup list of machines: the known Wi-Fi
// machines, refreshed every few seconds and watched by a background
// presence scan, ordered and filtered by name; a click connects. Machines
// are added from the network, after a Bluetooth Wi-Fi setup or by a typed
// address through the add-device dialog; the Wi-Fi button sets up the
// connected machine's network. A facade over the known-machine store, the
// list's rows, the name query and the scan.

#include "machine/discovery/DeviceLinkSettings.h"
#include "machine/transport/ConnectionType.h"
#include "ui/device/connection/DeviceInfo.h"
#include "ui/device/connection/HeardMachines.h"
#include "ui/device/connection/PresenceScan.h"

#include "libusbport/QUsbDeviceInfo.h"
#include "machine/discovery/UsbPresenceDevice.h"
#include "machine/transport/DiscoveredDevice.h"

#include <QDialog>
#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QRect>
#include <QSet>

#include <atomic>
#include <memory>

class AddDeviceDlg;
class ClockTimer;
class UiClock;
class UsbPresenceService;
class DeviceDiscoveryService;
class DeviceListRows;
class KnownMachineStore;
class MachineController;
class MachineDetector;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

class DevicesConnectDlg : public QDialog
{
    Q_OBJECT

public:
    using DeviceInfo = ::DeviceInfo;

    explicit DevicesConnectDlg(
        QWidget* parent = nullptr,
        const DeviceLinkSettings& settings = DeviceLinkSettings::programDefaults());
    ~DevicesConnectDlg() override;

    // The host's announcement socket, shared with whoever else listens; the
    // dialog makes its own when none is given before the first use.
    void setMachineDetector(MachineDetector* detector);
    void setIgnoreRect(const QRect& rect) { m_ignoreRect = rect; }
    // The controller's shared discovery service, the previous one released.
    void setDeviceDiscoveryService(std::shared_ptr<DeviceDiscoveryService> service);
    // The page's controller (not owned): the Wi-Fi button's machine, and
    // the end of a connection by typed address.
    void setMachineController(MachineController* controller);
    void setWifiConfigEnable(bool enable);
    void setDatabaseLoaded(bool loaded);
    void resetSize();
    // The clock the USB name attempts are timed on; Qt's timers unless a
    // test gives its own.
    void setUiClock(std::shared_ptr<UiClock> clock);

    // The USB rows follow the controller's presence service: the snapshot
    // becomes the USB entries and rows (the other rows untouched), and up
    // to three background attempts read the names the snapshot lacks.
    void syncUsbDevices();
    void updateUsbItems();
    void scheduleUsbDetailsRefresh();
    int usbAttemptsLeft() const { return m_usbAttempts; }
    bool isUsbDetailRefreshRunning() const { return !m_pendingUsb.isEmpty(); }
    bool isUsbDetailTimerActive() const;
    int usbDetailTimerIntervalMs() const;

    const QVector<DeviceInfo>& knownDevices() const;
    const QVector<DeviceInfo>& deviceList() const;
    bool isBackgroundScanRunning() const;
    // The heard machines that are not known, from the last finished scan.
    QVector<HeardMachine> candidateMachines() const { return m_candidates.snapshot(); }
    // The running scan's listening window, for those who wait on it: whether
    // it listens, how many announcements it counted, and ending it early
    // with its findings kept.
    bool isPresenceScanListening() { return m_scanLoop.isListening(); }
    int presenceAnnouncementsHeard() const { return m_scanLoop.heard.load(); }
    void endPresenceWindow() { m_scanLoop.quitLoop(); }
    AddDeviceDlg* addDeviceDialog() const { return m_addDlg; }
    bool isWirelessScanRunning() const { return m_bWirelessScan.load(); }
    QString pendingIPAddress() const { return m_strPendingIP; }

signals:
    void sigPopupClosed();
    bool sigDeviceConnected(const QString& strDevAddress, const ConnectionType& emConnType,
                            const QString& strDeviceName);
    void sigUpdateDeviceInfo(const QString& strDeviceName, const QString& strIP,
                             const bool& bFindInWifi, const bool& bBusy,
                             const QString& strDeviceState);
    void sigClosing();
    // Inline row editing: a row's name field was edited, or its row was
    // deleted, by the row at `index`.
    void sigDeviceRenamed(int index, QString newName);
    void sigDeviceDeleted(int index);

public slots:
    void sltRefreshDeviceList();
    void sltUpdateDeviceInfo(const QString& strDeviceName, const QString& strIP,
                             const bool& bFindInWifi, const bool& bBusy,
                             const QString& strDeviceState);
    void sltUpdateDeviceState(const QString& strName, const bool& bBusy,
                              const QString& strDeviceState);
    void sltUpdateDeviceIP(const QString& strDeviceName, const QString& strIP);
    void on_btnSearch_clicked();
    void sltConnectDevice(QListWidgetItem* item);
    // The row's delete button: the machine is forgotten and its row goes,
    // even when the table would not let it go.
    void sltDeleteDevice(QListWidgetItem* item);
    void on_btnBrdrAddDevice_clicked();
    // Inline row editing, for a push button (the sender) inside a row: the
    // rename makes the row's name field editable with all its text
    // selected, ending an edit of another row; the end of an edit makes it
    // read-only again and reports the new name; the delete reports the row
    // and takes it out of the list.
    void sltRenameButtonClicked();
    void sltEditingFinished();
    void sltDeleteButtonClicked();
    QLineEdit* editingLineEdit() const { return m_pEditingLineEdit; }
    QListWidgetItem* editingItem() const { return m_pEditingItem; }
    // The add-device dialog's lists anew: the machines the last scan heard
    // that are not known at once, then those of a network and Bluetooth
    // discovery.
    void sltScanWirelessList();
    // Connects to a picked machine and stores it once the connection
    // started; after a Bluetooth Wi-Fi setup it is first looked up on the
    // network by name.
    void sltAddDeviceToSQL(const QString& strDevIP, const QString& strDevName, bool bBlueTooth);
    // Connects to a typed address; the machine is stored by the name it
    // reports once its start-up sequence is over.
    bool sltIPConnectDev(const QString& strDevIP);
    void finishPendingIPConnect(bool success);
    // Opens the connected machine's Wi-Fi setup, or says to connect first.
    void on_btnBrdrWifiConfig_clicked();
    void refreshUsbDetails();
    void finishUsbDetailsRefresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    MachineDetector* detector();
    void stopBackgroundScan();
    void startBackgroundScan();
    void makeAddDeviceDialog();
    void listCandidates();
    void finishWirelessScan();
    bool isListable(const QString& name) const;
    // A network discovery on the shared service, waited for in a nested
    // loop bounded by its window; false when no Wi-Fi machine has the name.
    bool searchWifiDeviceByName(const QString& name, DiscoveredDevice& found);
    UsbPresenceService* presenceService() const;
    void watchPresenceService();
    void appendDiscoveredUsbAndSerial();
    void mergeDiscoveredUsbDetails();
    void removeRowAt(int row);
    // The row whose item widget is the parent of the sending push button;
    // -1 when the sender is none or no row holds it.
    int rowOfSendingButton() const;
    void endInlineEditing();

    DeviceLinkSettings m_settings;
    std::unique_ptr<KnownMachineStore> m_store;
    DeviceListRows* m_rows = nullptr;
    MachineDetector* m_detector = nullptr;
    std::shared_ptr<DeviceDiscoveryService> m_discovery;
    MachineController* m_controller = nullptr;
    AddDeviceDlg* m_addDlg = nullptr;
    QString m_strPendingIP;
    std::atomic<bool> m_bWirelessScan{false};
    QMetaObject::Connection m_wirelessScanConnection;
    QMetaObject::Connection m_pendingIpConnection;
    QSet<QString> m_listedNames;
    std::unique_ptr<MachineDetector> m_ownDetector;
    QList<QMetaObject::Connection> m_presenceConnections;

    std::shared_ptr<UiClock> m_clock;
    std::unique_ptr<ClockTimer> m_usbDetailTimer;
    QFutureWatcher<QList<QUsbDeviceInfo>> m_usbDetailWatcher;
    QList<UsbPresenceDevice> m_pendingUsb;
    QSet<quint64> m_unresolvedUsb;
    int m_usbAttempts = 0;

    QLineEdit* m_lineEdit = nullptr;
    QPushButton* m_btnSearch = nullptr;
    // The row name field being edited and the item of its row; both null
    // when nothing is edited.
    QLineEdit* m_pEditingLineEdit = nullptr;
    QListWidgetItem* m_pEditingItem = nullptr;
    QListWidget* m_listWidget = nullptr;
    QPushButton* m_btnAddDevice = nullptr;
    QPushButton* m_btnWifiConfig = nullptr;
    QTimer* m_pRefreshTimer = nullptr;
    QRect m_ignoreRect;

    std::atomic<bool> m_bClosing{false};
    std::atomic<bool> m_bStopScan{false};
    PresenceScanLoopSlot m_scanLoop;
    HeardMachines m_candidates;
    QFuture<void> m_scanFuture;
};
