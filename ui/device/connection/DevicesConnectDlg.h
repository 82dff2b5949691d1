#pragma once
// "My Devices", the Device page's popup list of machines: the known Wi-Fi
// machines, refreshed every few seconds and watched by a background
// presence scan, ordered and filtered by name; a click connects. A facade
// over the known-machine store, the list's rows, the name query and the
// scan.

#include "machine/control/DeviceLinkSettings.h"
#include "machine/transport/ConnectionType.h"
#include "ui/device/connection/DeviceInfo.h"
#include "ui/device/connection/HeardMachines.h"
#include "ui/device/connection/PresenceScan.h"

#include <QDialog>
#include <QFuture>
#include <QRect>

#include <atomic>
#include <memory>

class DeviceListRows;
class KnownMachineStore;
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

    explicit DevicesConnectDlg(QWidget* parent = nullptr,
                               const DeviceLinkSettings& settings = DeviceLinkSettings());
    ~DevicesConnectDlg() override;

    // The host's announcement socket, shared with whoever else listens; the
    // dialog makes its own when none is given before the first use.
    void setMachineDetector(MachineDetector* detector);
    void setIgnoreRect(const QRect& rect) { m_ignoreRect = rect; }
    void setDatabaseLoaded(bool loaded);
    void resetSize();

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

signals:
    void sigPopupClosed();
    bool sigDeviceConnected(const QString& strDevAddress, const ConnectionType& emConnType,
                            const QString& strDeviceName);
    void sigUpdateDeviceInfo(const QString& strDeviceName, const QString& strIP,
                             const bool& bFindInWifi, const bool& bBusy,
                             const QString& strDeviceState);
    void sigClosing();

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

    DeviceLinkSettings m_settings;
    std::unique_ptr<KnownMachineStore> m_store;
    DeviceListRows* m_rows = nullptr;
    MachineDetector* m_detector = nullptr;
    std::unique_ptr<MachineDetector> m_ownDetector;

    QLineEdit* m_lineEdit = nullptr;
    QPushButton* m_btnSearch = nullptr;
    QListWidget* m_listWidget = nullptr;
    QTimer* m_pRefreshTimer = nullptr;
    QRect m_ignoreRect;

    std::atomic<bool> m_bClosing{false};
    std::atomic<bool> m_bStopScan{false};
    PresenceScanLoopSlot m_scanLoop;
    HeardMachines m_candidates;
    QFuture<void> m_scanFuture;
};
