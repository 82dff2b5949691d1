// The BluFi steps of the Wi-Fi dialog: connect, security, the device's
// network list, the join polled by ticks, and every way the flow ends
// (time-out, cancel, a dropped link).

#include "ui/device/connection/ClockTimer.h"
#include "ui/device/connection/ControlWiFiConfig.h"
#include "ui/device/connection/LoadingSpinner.h"
#include "ui/device/connection/UnclosableProgressDialog.h"
#include "ui/device/connection/WifiStatusPoll.h"
#include "widgets/MyMessageBox.h"

#include <QDebug>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

// Clears the end-of-flow flags before anything else, because a cancelled flag left from an earlier
// run would make onSecurityReady and onBlufiWifiListReceived drop their results. Nothing is sent
// to the client here; the start is left to the delay timer.
void ControlWiFiConfig::startBlufiProcess(const QString& address, const QString& name)
{
    cancelled = false;
    closing = false;
    linkDown = false;
    deviceAddress = address;
    deviceName = name;
    spinner->start();
    stack->setCurrentIndex(0);
    labelProgress->setText(tr("Preparing to connect..."));
    if (startDelay)
        startDelay->start(kStartDelayMs);
}

void ControlWiFiConfig::executeBleConnection()
{
    labelProgress->setText(tr("Connecting to Bluetooth Device..."));
    emit sigBleConnectRequest(deviceAddress);
    // The request above is queued to the Bluetooth thread, so its answer cannot arrive before
    // state is 1, which onBleConnected insists on.
    state = 1;
    watchdog->start(kConnectWatchdogMs);
}

void ControlWiFiConfig::onBleConnected()
{
    if (state != 1) {
        // A link that comes up after a time-out or a cancel is dropped again.
        if (blufi)
            blufi->abort();
        emit sigBleDisconnectRequest();
        return;
    }
    watchdog->stop();
    labelProgress->setText(tr("Establishing security encryption..."));
    // The state changes before the watchdog restarts, since onBlufiWatchdogTimeout picks its
    // message by state: 1 connecting, 2 security, 3 scanning.
    state = 2;
    watchdog->start(kSecurityWatchdogMs);
}

void ControlWiFiConfig::onSecurityReady(bool success)
{
    if (cancelled)
        return;
    watchdog->stop();
    if (!success) {
        labelProgress->setText(tr("Security negotiation failed. Please try again."));
        // This only asks for the link to be dropped. The dialog closes later, when
        // onBleDisconnected runs.
        cancelBlufiOperation();
        return;
    }
    labelProgress->setText(tr("Security established"));
    labelProgress->setText(tr("Scanning Wi-Fi..."));
    startRefresh();
    if (blufi)
        QMetaObject::invokeMethod(blufi, "requestWifiScan", Qt::QueuedConnection);
    state = 3;
    watchdog->start(kScanWatchdogMs);
}

void ControlWiFiConfig::onBlufiWifiListReceived(QList<BlufiWifiItem> networks)
{
    if (cancelled)
        return;
    watchdog->stop();
    // State 0 means no step is being timed, so a watchdog tick that still gets through is ignored
    // while the user chooses a network.
    state = 0;
    list->clear();
    btnRefresh->setEnabled(true);
    useIconDelegate();
    labelProgress->clear();
    for (const BlufiWifiItem& network : networks) {
        auto* item =
            new QListWidgetItem(QIcon(QStringLiteral(":/images/wifi_lock.svg")), network.ssid);
        item->setData(Qt::UserRole, network.ssid);
        item->setData(Qt::UserRole + 1, true);
        item->setData(Qt::UserRole + 2, false);
        list->addItem(item);
    }
    spinner->stop();
}

// One tick of the join. It reads the state the client holds now and, if that settles nothing, asks
// for a newer one that a later tick can read. The counter goes up first, so the first tick after a
// reset passes 1 to decide().
void ControlWiFiConfig::onCheckWiFiStatus()
{
    ++pollCounter;
    const QVariantMap report = blufi ? blufi->getWifiState() : QVariantMap();
    // Without a client, or without the key in the report, the value is -1, which keeps "nothing
    // known" apart from a reported 0.
    const int staConn = report.value(QStringLiteral("staConn"), -1).toInt();
    switch (wifi_status_poll::decide(staConn, pollCounter)) {
    case wifi_status_poll::Decision::KeepPolling:
        emit sigCheckWifiStatusRequest();
        return;
    case wifi_status_poll::Decision::Joined:
        // Polling ends before the result is handled, so no later tick can deliver a second one
        // while a message is on screen.
        pollTimer->stop();
        onBlufiWifiResult(0);
        return;
    case wifi_status_poll::Decision::Failed:
        pollTimer->stop();
        onBlufiWifiResult(1);
        return;
    }
}

void ControlWiFiConfig::onBlufiWifiResult(uint8_t result)
{
    switch (result) {
    case 0:
        connectTimer->stop();
        if (progress)
            progress->close();
        btnMainConnect->setEnabled(true);
        MyMessageBox::information(this, tr("Success"),
                                  tr("Device connected to WiFi successfully!"));
        // Posted before close() so that it runs ahead of a deletion scheduled by closing. With the
        // dialog as context, Qt would drop the call if the dialog were destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { emit sigConnectedWiFi(QString(), deviceName, true); },
            Qt::QueuedConnection);
        close();
        return;
    case 1:
        connectTimer->stop();
        if (progress)
            progress->close();
        btnMainConnect->setEnabled(true);
        MyMessageBox::critical(this, tr("Failed"),
                               tr("Device failed to connect to WiFi. Please retry."));
        return;
    // Results 2 and 3 are progress reports, so the timers keep running and the buttons stay as
    // they are.
    case 2:
        qDebug() << "WiFi Connecting...";
        return;
    case 3:
        qDebug() << "WiFi Connecting, Get IP...";
        return;
    default:
        return;
    }
}

void ControlWiFiConfig::onBlufiWatchdogTimeout()
{
    if (cancelled || state == 0)
        return;
    QString message;
    switch (state) {
    case 1:
        message = tr("Bluetooth connection timeout.\nPlease move closer to the device and try "
                     "again.");
        break;
    case 2:
        message = tr("Security negotiation timeout.\nPlease move closer to the device and try "
                     "again.");
        break;
    case 3:
        message = tr("Scanning Wi-Fi timeout.\nDevice failed to return network list.\nPlease try "
                     "again later.");
        break;
    default:
        message = tr("Operation timeout.\nPlease try again later.");
        break;
    }
    qWarning() << "[BluFi Error] Timeout occurred at state:" << state;
    labelProgress->setText(tr("Operation Failed"));
    stack->setEnabled(false);
    auto* box = new MyMessageBox(MyMessageBox::Critical, tr("Timeout"), message, QMessageBox::Ok,
                                 this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Must be set before cancelBlufiOperation: while it is set, finishBlufiOperation holds the
    // dialog open, so a quick disconnect cannot close it under the message.
    timeoutMessage = box;
    connect(box, &QDialog::finished, this, &ControlWiFiConfig::onTimeoutBoxClosed);
    cancelBlufiOperation();
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void ControlWiFiConfig::onTimeoutBoxClosed()
{
    // Cleared by hand because the box is deleted only after this handler returns; a pointer still
    // set would make finishBlufiOperation return early.
    timeoutMessage = nullptr;
    if (!linkDown) {
        labelProgress->setText(tr("Disconnecting Bluetooth device..."));
        spinner->start();
        return;
    }
    finishBlufiOperation();
}

// Leaves linkDownFallback running, as it must outlast a cancel; onBleDisconnected stops it.
void ControlWiFiConfig::stopBlufiTimers()
{
    if (watchdog)
        watchdog->stop();
    if (pollTimer)
        pollTimer->stop();
    connectTimer->stop();
}

// Common end for a time-out, a failed negotiation and the cancel button. It marks the flow as over
// and asks for the disconnect, but does not close the dialog.
void ControlWiFiConfig::cancelBlufiOperation()
{
    cancelled = true;
    stopBlufiTimers();
    state = 0;
    pollCounter = 0;
    if (blufi) {
        blufi->abort();
        emit sigBleDisconnectRequest();
        // A client that never reports the link down would keep this
        // application-modal window, and so the program, blocked.
        if (linkDownFallback && !linkDown)
            linkDownFallback->start(kLinkDownFallbackMs);
    }
    spinner->stop();
}

void ControlWiFiConfig::onbtnTxtCancelClicked()
{
    btnTxtCancel->setEnabled(false);
    labelProgress->setText(tr("DisConnecting to Bluetooth Device..."));
    cancelBlufiOperation();
}

void ControlWiFiConfig::onLinkDownFallback()
{
    if (linkDown)
        return;
    qWarning() << "[BluFi Error] The Bluetooth link was not reported down in time; finishing "
                  "as if it were.";
    // Takes the same path as a real report. If that report still comes later, the closing flag
    // keeps the dialog from finishing twice.
    onBleDisconnected();
}

// Also handles a link that drops unasked, so it sets cancelled itself to turn away results still
// in the queue.
void ControlWiFiConfig::onBleDisconnected()
{
    cancelled = true;
    linkDown = true;
    stopBlufiTimers();
    if (linkDownFallback)
        linkDownFallback->stop();
    state = 0;
    pollCounter = 0;
    spinner->stop();
    finishBlufiOperation();
}

// Reached from both the link-down report and the closing of the time-out box; whichever comes last
// gets past the check. closing is set before the signal, so a handler that leads back here returns
// at once.
void ControlWiFiConfig::finishBlufiOperation()
{
    if (!linkDown || timeoutMessage || closing)
        return;
    closing = true;
    emit cancelConfigureWiFi();
    close();
}

void ControlWiFiConfig::onLog(QString msg)
{
    qDebug() << "[BluFi UX]" << msg;
}
