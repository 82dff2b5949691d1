#pragma once
// A stand-alone tool window that provisions a device's Wi-Fi over BluFi
// step by step, each step a button, with a time-stamped log of its own
// progress lines and the client's. The client lives on BleWorker's thread;
// every request is a queued invocation and every report arrives queued.
// The destructor waits until the Bluetooth thread has dropped the link.
// The password is passed on only as the request's argument, never logged.

#include "machine/ble/BlufiClient.h"

#include <QWidget>

#include <cstdint>

class CusComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class ControlWiFiConfigBlufi : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStatusIntervalMs = 2000;

    explicit ControlWiFiConfigBlufi(QWidget* parent = nullptr);
    ~ControlWiFiConfigBlufi() override;

    void appendLog(const QString& text);
    void setWifiControlsEnabled(bool enabled);
    BlufiClient* client() const { return blufi; }
    QTimer* statusTimer() const { return timer; }

public slots:
    void on_btnBleScan_clicked();
    void on_btnBleConnect_clicked();
    void on_btnWifiScan_clicked();
    void on_btnConfig_clicked();
    void onLog(QString msg);
    void onBleDeviceFound(QString name, QString address, int rssi);
    void onBleDeviceUpdated(QString name, QString address, int rssi);
    void onBleConnected();
    void onBleDisconnected();
    void onSecurityReady(bool success);
    void onWifiListReceived(QList<BlufiWifiItem> list);
    void onWifiResult(uint8_t result);
    void onCheckWiFiStatus();

private:
    void setupForm();
    void invoke(const char* method);

    BlufiClient* blufi = nullptr;
    QTimer* timer = nullptr;
    QListWidget* listBleDevices = nullptr;
    QPushButton* btnBleScan = nullptr;
    QPushButton* btnBleConnect = nullptr;
    CusComboBox* comboWifiList = nullptr;
    QPushButton* btnWifiScan = nullptr;
    QLineEdit* leWifiPwd = nullptr;
    QPushButton* btnConfig = nullptr;
    QPlainTextEdit* logOutput = nullptr;
};
