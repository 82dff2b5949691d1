#pragma once
// The dialog that adds a machine to the known ones, in two tabs: machines
// heard on the network that are not known yet ("Connect via Wifi"), and
// Bluetooth machines that still need their Wi-Fi ("Setup via Bluetooth"),
// plus a small dialog for a typed address (a host or an IP address, with
// or without a port). The device list fills the lists (its wireless scan
// starts with every showing) and does the connecting and storing the
// signals ask for.

#include "machine/transport/ConnectionType.h"

#include <QDialog>

class LoadingSpinner;
class QLabel;
class QButtonGroup;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

class AddDeviceDlg : public QDialog
{
    Q_OBJECT

public:
    explicit AddDeviceDlg(QWidget* parent = nullptr);

    void startLoading();
    void stopLoading();
    void clearDeviceList();
    // After a scan: a list that stayed empty says so and what to do, the
    // Bluetooth one whether the host has an adapter at all.
    void showScanEnd(bool bluetoothAdapter);
    // One row in the list of its kind: Bluetooth machines in the Bluetooth
    // list, every other kind in the Wi-Fi list. The state is not shown.
    void creatConnectInfo(const QString& address, const QString& name, const ConnectionType& kind,
                          const bool& busy, const QString& state);

    // The typed-address dialog while it is open, for those who wait on it.
    QDialog* ipDialog() const { return m_ipDialog; }

signals:
    void sigScanWirelessList();
    void sigAddDeviceToSQL(const QString& strDevIP, const QString& strDevName, bool bBlutooth);
    bool sigIPConnectDev(const QString& strDevIP);

public slots:
    void on_btnRefresh_clicked();
    void on_btnIPConnect_clicked();
    void sltDeviceItemClicked(QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void showTab(int id);

    QButtonGroup* m_tabs = nullptr;
    QPushButton* m_btnTabWifi = nullptr;
    QPushButton* m_btnIPConnect = nullptr;
    QStackedWidget* m_stack = nullptr;
    QListWidget* m_wifiList = nullptr;
    QListWidget* m_bluetoothList = nullptr;
    QLabel* m_noWifiMachine = nullptr;
    QLabel* m_noBluetoothMachine = nullptr;
    LoadingSpinner* m_spinner = nullptr;
    QDialog* m_ipDialog = nullptr;
};
