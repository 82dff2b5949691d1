/*
 * Runs a plain form for setting up a device over Bluetooth LE: scan for devices, connect,
 * negotiate security, list the Wi-Fi networks, send the chosen one and poll until a result
 * arrives. The BluFi client lives on BleWorker's thread, so button handlers post queued calls to
 * it and its signals come back queued to slots on the user-interface thread. The enabled state of
 * the buttons carries the order of steps: Wi-Fi controls open only after security succeeds, and
 * the Bluetooth buttons return once the link is down.
 */
#include "ui/device/connection/ControlWiFiConfigBlufi.h"

#include "machine/ble/BleWorker.h"
#include "ui/device/connection/BlufiKeySettingsFile.h"
#include "widgets/CusComboBox.h"
#include "widgets/MyMessageBox.h"

#include <QDateTime>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the text of a device row: name "Printer", address "A1" and rssi -60 give "Printer (A1)
// [-60 dBm]". The text is for display only; the address is read back from the item's data.
QString deviceText(const QString& name, const QString& address, int rssi)
{
    return QStringLiteral("%1 (%2) [%3 dBm]").arg(name, address).arg(rssi);
}

} // namespace

ControlWiFiConfigBlufi::ControlWiFiConfigBlufi(QWidget* parent) : QWidget(parent)
{
    // Comes first because the lines below and the client's slots use the widgets it creates.
    setupForm();
    setWifiControlsEnabled(false);
    logOutput->setReadOnly(true);

    BleWorker::instance()->ensureStarted();
    blufi = BlufiClient::create(readBlufiKeySettings());
    // Qt moves only objects without a parent to another thread, so the widget does not own the
    // client as a child and the destructor has to release it.
    blufi->moveToThread(BleWorker::instance()->thread());
    timer = new QTimer(this);

    // Queued delivery stores copies of the arguments by their meta type, so the types are
    // registered before the connections are made.
    BlufiClient::registerMetaTypes();
    const auto queued = Qt::QueuedConnection;
    connect(blufi, &BlufiClient::logMessage, this, &ControlWiFiConfigBlufi::onLog, queued);
    connect(blufi, &BlufiClient::deviceFound, this, &ControlWiFiConfigBlufi::onBleDeviceFound,
            queued);
    connect(blufi, &BlufiClient::deviceUpdated, this, &ControlWiFiConfigBlufi::onBleDeviceUpdated,
            queued);
    connect(blufi, &BlufiClient::connected, this, &ControlWiFiConfigBlufi::onBleConnected, queued);
    connect(blufi, &BlufiClient::disconnected, this, &ControlWiFiConfigBlufi::onBleDisconnected,
            queued);
    connect(blufi, &BlufiClient::securityNegotiated, this, &ControlWiFiConfigBlufi::onSecurityReady,
            queued);
    connect(blufi, &BlufiClient::wifiListReceived, this,
            &ControlWiFiConfigBlufi::onWifiListReceived, queued);
    connect(blufi, &BlufiClient::wifiConnectionResult, this, &ControlWiFiConfigBlufi::onWifiResult,
            queued);
    connect(timer, &QTimer::timeout, this, &ControlWiFiConfigBlufi::onCheckWiFiStatus);
}

ControlWiFiConfigBlufi::~ControlWiFiConfigBlufi()
{
    // Cuts the client's signals first, so the disconnect below does not call onBleDisconnected on
    // a form that is being destroyed.
    disconnect(blufi, nullptr, this, nullptr);
    // The lambda captures the client pointer and not the form, so the call does not touch the
    // widget's members.
    BleWorker::instance()->runForBleObject(blufi, [client = blufi] { client->disconnectDevice(); });
    // The client belongs to the worker's thread, so deletion is left to that thread's event loop;
    // a plain delete here could destroy it in the middle of an event.
    blufi->deleteLater();
}

// Builds the three groups and wires the buttons. Widgets are owned through their parents, while
// the inner layouts are created without one and get it from addLayout.
void ControlWiFiConfigBlufi::setupForm()
{
    setObjectName(QStringLiteral("ControlWiFiConfigBlufi"));
    setWindowTitle(tr("Form"));
    resize(384, 439);
    auto* main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("verticalLayout_3"));

    auto* bluetooth = new QGroupBox(tr("Bluetooth"), this);
    bluetooth->setObjectName(QStringLiteral("Bluetooth"));
    auto* bleRow = new QHBoxLayout(bluetooth);
    bleRow->setObjectName(QStringLiteral("horizontalLayout"));
    listBleDevices = new QListWidget(bluetooth);
    listBleDevices->setObjectName(QStringLiteral("listBleDevices"));
    bleRow->addWidget(listBleDevices);
    auto* bleButtons = new QVBoxLayout;
    bleButtons->setObjectName(QStringLiteral("verticalLayout"));
    btnBleScan = new QPushButton(tr("Scan"), bluetooth);
    btnBleScan->setObjectName(QStringLiteral("btnBleScan"));
    btnBleConnect = new QPushButton(tr("Connect"), bluetooth);
    btnBleConnect->setObjectName(QStringLiteral("btnBleConnect"));
    bleButtons->addWidget(btnBleScan);
    bleButtons->addWidget(btnBleConnect);
    bleRow->addLayout(bleButtons);
    main->addWidget(bluetooth);

    auto* wifi = new QGroupBox(tr("WiFi"), this);
    wifi->setObjectName(QStringLiteral("WiFi"));
    auto* wifiColumn = new QVBoxLayout(wifi);
    wifiColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* firstLine = new QHBoxLayout;
    firstLine->setObjectName(QStringLiteral("horizontalLayout_4"));
    auto* listLabel = new QLabel(tr("WiFi List:"), wifi);
    listLabel->setObjectName(QStringLiteral("label"));
    firstLine->addWidget(listLabel);
    comboWifiList = new CusComboBox(wifi);
    comboWifiList->setObjectName(QStringLiteral("comboWifiList"));
    firstLine->addWidget(comboWifiList, 1);
    btnWifiScan = new QPushButton(tr("Scan WiFi"), wifi);
    btnWifiScan->setObjectName(QStringLiteral("btnWifiScan"));
    firstLine->addWidget(btnWifiScan);
    wifiColumn->addLayout(firstLine);
    auto* secondLine = new QHBoxLayout;
    secondLine->setObjectName(QStringLiteral("horizontalLayout_5"));
    auto* passwordLabel = new QLabel(tr("passwd:"), wifi);
    passwordLabel->setObjectName(QStringLiteral("label_2"));
    secondLine->addWidget(passwordLabel);
    leWifiPwd = new QLineEdit(wifi);
    leWifiPwd->setObjectName(QStringLiteral("leWifiPwd"));
    secondLine->addWidget(leWifiPwd, 1);
    btnConfig = new QPushButton(tr("Connect WiFi"), wifi);
    btnConfig->setObjectName(QStringLiteral("btnConfig"));
    secondLine->addWidget(btnConfig);
    wifiColumn->addLayout(secondLine);
    main->addWidget(wifi);

    auto* logs = new QGroupBox(tr("Log"), this);
    logs->setObjectName(QStringLiteral("Logs"));
    auto* grid = new QGridLayout(logs);
    grid->setObjectName(QStringLiteral("gridLayout"));
    logOutput = new QPlainTextEdit(logs);
    logOutput->setObjectName(QStringLiteral("logOutput"));
    grid->addWidget(logOutput, 0, 0);
    main->addWidget(logs);

    // The clicks are connected by hand. The object names also fit Qt's on_name_signal pattern, so
    // adding connectSlotsByName could run a handler twice for one click.
    connect(btnBleScan, &QPushButton::clicked, this,
            &ControlWiFiConfigBlufi::on_btnBleScan_clicked);
    connect(btnBleConnect, &QPushButton::clicked, this,
            &ControlWiFiConfigBlufi::on_btnBleConnect_clicked);
    connect(btnWifiScan, &QPushButton::clicked, this,
            &ControlWiFiConfigBlufi::on_btnWifiScan_clicked);
    connect(btnConfig, &QPushButton::clicked, this, &ControlWiFiConfigBlufi::on_btnConfig_clicked);
}

// Posts a call without arguments to the client's thread and returns without waiting for it. The
// method is looked up by name at run time, so a renamed client method is not caught by the
// compiler.
void ControlWiFiConfigBlufi::invoke(const char* method)
{
    QMetaObject::invokeMethod(blufi, method, Qt::QueuedConnection);
}

// The time is that of writing the line on the user-interface thread, which for client messages can
// be a little after the event.
void ControlWiFiConfigBlufi::appendLog(const QString& text)
{
    logOutput->appendPlainText(
        QDateTime::currentDateTime().toString(QStringLiteral("[HH:mm:ss] ")) + text);
}

void ControlWiFiConfigBlufi::onLog(QString msg)
{
    appendLog(msg);
}

// Switches the four Wi-Fi controls together; the Bluetooth buttons and the log are left alone.
void ControlWiFiConfigBlufi::setWifiControlsEnabled(bool enabled)
{
    btnWifiScan->setEnabled(enabled);
    comboWifiList->setEnabled(enabled);
    leWifiPwd->setEnabled(enabled);
    btnConfig->setEnabled(enabled);
}

void ControlWiFiConfigBlufi::on_btnBleScan_clicked()
{
    // onBleDeviceFound only appends, so rows from the previous scan have to go before a new one
    // starts.
    listBleDevices->clear();
    invoke("startBleScan");
}

void ControlWiFiConfigBlufi::onBleDeviceFound(QString name, QString address, int rssi)
{
    const QString shown = name.isEmpty() ? QStringLiteral("Unknown Device") : name;
    auto* item = new QListWidgetItem(deviceText(shown, address, rssi));
    // The bare address is the row's key: onBleDeviceUpdated matches on it and the Connect button
    // sends it. Parsing the shown text would be unreliable, since a name may itself hold brackets.
    item->setData(Qt::UserRole, address);
    listBleDevices->addItem(item);
    qDebug() << "onBleDeviceFound" << item->text();
}

// Refreshes the first row with the same address in place, which keeps the user's selection. An
// address not in the list is ignored, not added.
void ControlWiFiConfigBlufi::onBleDeviceUpdated(QString name, QString address, int rssi)
{
    for (int row = 0; row < listBleDevices->count(); ++row) {
        QListWidgetItem* item = listBleDevices->item(row);
        if (item->data(Qt::UserRole).toString() != address)
            continue;
        item->setText(deviceText(name, address, rssi));
        qDebug() << "onBleDeviceFound " << item->text();
        return;
    }
}

void ControlWiFiConfigBlufi::on_btnBleConnect_clicked()
{
    QListWidgetItem* item = listBleDevices->currentItem();
    if (!item)
        return;
    QMetaObject::invokeMethod(blufi, "connectToDevice", Qt::QueuedConnection,
                              Q_ARG(QString, item->data(Qt::UserRole).toString()));
    // Both buttons stay off for as long as the connection lasts or is being tried;
    // onBleDisconnected turns them on again.
    btnBleConnect->setEnabled(false);
    btnBleScan->setEnabled(false);
}

// Only logs. The Wi-Fi controls stay disabled until onSecurityReady reports success.
void ControlWiFiConfigBlufi::onBleConnected()
{
    appendLog(QStringLiteral("BLE Connected. Waiting for security negotiation..."));
}

void ControlWiFiConfigBlufi::onBleDisconnected()
{
    appendLog(QStringLiteral("BLE Disconnected."));
    setWifiControlsEnabled(false);
    btnBleConnect->setEnabled(true);
    btnBleScan->setEnabled(true);
}

void ControlWiFiConfigBlufi::onSecurityReady(bool success)
{
    if (success) {
        appendLog(QStringLiteral("Security established. WiFi controls enabled."));
        setWifiControlsEnabled(true);
        comboWifiList->clear();
        invoke("requestWifiScan");
    } else {
        appendLog(QStringLiteral("Security negotiation failed."));
        // The Bluetooth buttons are not restored here; that happens in onBleDisconnected when the
        // client reports the link down.
        invoke("disconnectDevice");
    }
}

void ControlWiFiConfigBlufi::on_btnWifiScan_clicked()
{
    comboWifiList->clear();
    invoke("requestWifiScan");
}

void ControlWiFiConfigBlufi::onWifiListReceived(QList<BlufiWifiItem> networks)
{
    comboWifiList->clear();
    // Strongest signal first: -40 dBm comes before -70 dBm. The stable sort keeps networks of
    // equal strength in the order received. The list is a copy passed by value, so sorting it
    // changes nothing for the sender.
    std::stable_sort(
        networks.begin(), networks.end(),
        [](const BlufiWifiItem& a, const BlufiWifiItem& b) { return a.rssi > b.rssi; });
    // The entry shows the signal strength but carries the bare SSID as its data, which is what
    // on_btnConfig_clicked sends.
    for (const BlufiWifiItem& network : networks)
        comboWifiList->addItem(QStringLiteral("%1 (%2 dBm)").arg(network.ssid).arg(network.rssi),
                               network.ssid);
    if (comboWifiList->count() > 0)
        comboWifiList->setCurrentIndex(0);
}

void ControlWiFiConfigBlufi::on_btnConfig_clicked()
{
    QString ssid = comboWifiList->currentData().toString();
    const QString password = leWifiPwd->text();
    // Falls back to the visible text when the entry carries no SSID. Cutting at the last " ("
    // removes only the strength: "Home (5G) (-50 dBm)" becomes "Home (5G)".
    if (ssid.isEmpty()) {
        ssid = comboWifiList->currentText();
        const int cut = ssid.lastIndexOf(QStringLiteral(" ("));
        if (cut >= 0)
            ssid.truncate(cut);
    }
    if (ssid.isEmpty()) {
        MyMessageBox::warning(this, QStringLiteral("Warning"),
                              QStringLiteral("SSID cannot be empty."));
        return;
    }
    // The SSID goes to the log, the password does not; keep it that way, as the log is visible on
    // the form.
    appendLog(QStringLiteral("Sending WiFi config for SSID: %1").arg(ssid));
    QMetaObject::invokeMethod(blufi, "postStaWifiInfo", Qt::QueuedConnection, Q_ARG(QString, ssid),
                              Q_ARG(QString, password));
    // Stays disabled until onWifiResult gets 0 or 1, so a second click cannot send another
    // configuration while this one is pending.
    btnConfig->setEnabled(false);
    // The timer repeats, asking for the status at each interval until a final result stops it.
    timer->start(kStatusIntervalMs);
}

// Only sends the request; results reach the form through the wifiConnectionResult signal.
void ControlWiFiConfigBlufi::onCheckWiFiStatus()
{
    invoke("checkWifiStatus");
}

// Results 0 and 1 are final: they free the button and stop the polling. Results 2 and 3 only add a
// log line, and other values are ignored, so polling goes on.
void ControlWiFiConfigBlufi::onWifiResult(uint8_t result)
{
    switch (result) {
    case 0:
        btnConfig->setEnabled(true);
        // Stopped before the message appears, so no status requests are sent while the user reads
        // it.
        timer->stop();
        MyMessageBox::information(this, QStringLiteral("Success"),
                                  QStringLiteral("Device connected to WiFi successfully!"));
        appendLog(QStringLiteral("WiFi Configuration Completed Successfully."));
        return;
    case 1:
        btnConfig->setEnabled(true);
        timer->stop();
        MyMessageBox::critical(this, QStringLiteral("Failed"),
                               QStringLiteral("Device failed to connect to WiFi. Please check "
                                              "password."));
        appendLog(QStringLiteral("WiFi Configuration Failed."));
        return;
    case 2:
        appendLog(QStringLiteral("WiFi Connecting..."));
        return;
    case 3:
        appendLog(QStringLiteral("WiFi Connecting, Get IP..."));
        return;
    default:
        return;
    }
}
