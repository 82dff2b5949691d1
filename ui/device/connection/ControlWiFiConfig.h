#pragma once
// The dialog that puts a machine on a Wi-Fi network, in one of two modes
// fixed at construction:
// - machine link: the connected machine scans and joins through its
//   FileSystemNetworkManager (not owned, may be null);
// - BluFi: an unconnected device is reached over Bluetooth LE through a
//   BlufiClient that lives on BleWorker's thread. Each step up to the
//   network list runs under a watchdog; the join is followed by polling
//   the device's Wi-Fi state.
//
// The dialog is top-level, application-modal and deletes itself when
// closed. After a cancel or a time-out it closes only once the client has
// reported the link down (the client is asked to drop it); a client that
// never says so is taken as down after kLinkDownFallbackMs, so the modal
// window cannot block the program for good.
//
// Threads: the dialog and its timers live on the user-interface thread;
// it reaches the client only through queued signals and invocations,
// apart from abort() and getWifiState(), which the client locks itself.
// The destructor waits until the Bluetooth thread has run disconnectDevice.
//
// The password leaves only as the join call's argument: never stored
// elsewhere, never logged, and cleared from the field on every page change.

#include "machine/ble/BlufiClient.h"
#include "machine/transfer/FileSystemNetworkTypes.h"
#include "widgets/MyMessageBox.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class ClockTimer;
class FileSystemNetworkManager;
class LoadingSpinner;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class UiClock;
class UnclosableProgressDialog;

class ControlWiFiConfig : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 30000;
    static constexpr int kPollIntervalMs = 1500;
    static constexpr int kConnectWatchdogMs = 15000;
    static constexpr int kSecurityWatchdogMs = 10000;
    static constexpr int kScanWatchdogMs = 20000;
    static constexpr int kStartDelayMs = 100;
    static constexpr int kLinkDownFallbackMs = 10000;

    ControlWiFiConfig(FileSystemNetworkManager* manager, bool bluFi, QWidget* parent = nullptr);
    // Tests pass a clock of their own for every time limit.
    ControlWiFiConfig(FileSystemNetworkManager* manager, bool bluFi, std::shared_ptr<UiClock> clock,
                      QWidget* parent = nullptr);
    ~ControlWiFiConfig() override;

    void setHide(bool hide);
    void startBlufiProcess(const QString& address, const QString& name);
    void connectBlufiWiFi(const QString& ssid, const QString& pwd);
    void setLoadingState(const QString& text, bool);

    // For tests and the windows that look on.
    int blufiState() const { return state; }
    int pollCount() const { return pollCounter; }
    bool isCancelled() const { return cancelled; }
    bool isLinkDown() const { return linkDown; }
    BlufiClient* client() const { return blufi; }
    MyMessageBox* timeoutBox() const { return timeoutMessage; }

signals:
    void cancelConfigureWiFi();
    void sigConnectedWiFi(QString strDeviceAddress, QString strDevName, bool bBlutooth);
    void sigBleConnectRequest(QString address);
    void sigBleDisconnectRequest();
    void sigSendWifiConfigRequest(QString ssid, QString pwd);
    void sigCheckWifiStatusRequest();

public slots:
    void onbtnRefreshClicked();
    void onbtnTxtCancelClicked();
    void onbtnMainConnectClicked();
    void onbtnTxtConnectCancelClicked();
    void onWifiListReceived(QList<WiFiNetwork> networks);
    void onItemClicked(QListWidgetItem* item);
    void onSwitchStackWidget(int index);
    void onWifiConnectResult(int type, bool success, QString message);
    void onConnectTimeout();
    void onLog(QString msg);
    void onSecurityReady(bool success);
    void onBlufiWifiListReceived(QList<BlufiWifiItem> list);
    void onBlufiWifiResult(uint8_t result);
    void onBleConnected();
    void onBleDisconnected();
    void onCheckWiFiStatus();
    void onBlufiWatchdogTimeout();
    void cancelBlufiOperation();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void init();
    void connectSignal();
    void executeBleConnection();
    void finishBlufiOperation();
    void onTimeoutBoxClosed();
    void onLinkDownFallback();
    void stopBlufiTimers();
    void startRefresh();
    void useIconDelegate();
    void togglePasswordEcho();

    FileSystemNetworkManager* manager = nullptr;
    std::shared_ptr<UiClock> clock;
    bool hideFlag = true;
    QString selectedSsid;
    bool needsPassword = false;
    UnclosableProgressDialog* progress = nullptr;
    std::unique_ptr<ClockTimer> connectTimer;
    BlufiClient* blufi = nullptr;
    std::unique_ptr<ClockTimer> pollTimer;
    std::unique_ptr<ClockTimer> watchdog;
    std::unique_ptr<ClockTimer> startDelay;
    std::unique_ptr<ClockTimer> linkDownFallback;
    int pollCounter = 0;
    bool bluFiMode = false;
    QString deviceAddress;
    QString deviceName;
    int state = 0;
    QPointer<MyMessageBox> timeoutMessage;
    bool cancelled = false;
    bool closing = false;
    bool linkDown = false;

    QLabel* lblStatus = nullptr;
    QLabel* separator = nullptr;
    QStackedWidget* stack = nullptr;
    QListWidget* list = nullptr;
    QPushButton* btnTxtCancel = nullptr;
    QPushButton* btnRefresh = nullptr;
    QLabel* labelProgress = nullptr;
    LoadingSpinner* spinner = nullptr;
    QLabel* labelIcon = nullptr;
    QLabel* labelWifi = nullptr;
    QLineEdit* password = nullptr;
    QPushButton* btnTxtCancelConnect = nullptr;
    QPushButton* btnMainConnect = nullptr;
};
