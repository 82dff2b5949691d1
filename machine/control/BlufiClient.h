#pragma once
// The BluFi client: provisions a device's Wi-Fi over Bluetooth LE. Made
// without parent by the dialogs and moved to BleWorker's thread, where all
// its slots run; requests reach it queued and its signals leave queued.
// abort() and getWifiState() may be called from any thread: the client
// locks its own state for them.
//
// This is the least client: there is no Bluetooth scanner yet, so its scan
// cache stays empty, a connect reports `disconnected` at once, and nothing
// is ever sent. Its slots are virtual so that tests can put a scripted
// client on the real Bluetooth thread. Log lines never carry a password.

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <mutex>

// One network of the device's Wi-Fi list.
struct BlufiWifiItem
{
    QString ssid;
    int rssi = 0; // dBm
};

Q_DECLARE_METATYPE(BlufiWifiItem)
Q_DECLARE_METATYPE(QList<BlufiWifiItem>)

class BlufiClient : public QObject
{
    Q_OBJECT
public:
    // Makes the client a dialog uses; tests install their own. An empty
    // function restores the default. Returns the previous factory.
    using Factory = std::function<BlufiClient*()>;
    static Factory setFactory(Factory factory);
    // A new client without parent, not yet moved to any thread.
    static BlufiClient* create();
    // Registers "BlufiWifiItem" and "QList<BlufiWifiItem>" with Qt.
    static void registerMetaTypes();

    explicit BlufiClient(QObject* parent = nullptr);
    ~BlufiClient() override;

    // Any thread: drops the rest of the running exchange.
    void abort();
    // Any thread: a copy of the last Wi-Fi state report ("opMode",
    // "staConn", "softAPConn"); empty before the first.
    QVariantMap getWifiState() const;

public slots:
    virtual void connectToDevice(QString address);
    virtual void disconnectDevice();
    virtual void requestWifiScan();
    virtual void postStaWifiInfo(QString ssid, QString pwd);
    virtual void checkWifiStatus();
    virtual void startBleScan();

signals:
    void logMessage(QString msg);
    void deviceFound(QString name, QString address, int rssi);
    void deviceUpdated(QString name, QString address, int rssi);
    void connected();
    void disconnected();
    void securityNegotiated(bool success);
    void wifiListReceived(QList<BlufiWifiItem> networks);
    void wifiConnectionResult(uint8_t result);

protected:
    // Every event the client's thread delivers passes the state lock first,
    // so what the creating thread wrote before handing the client over is
    // seen there in order (the hand-over itself runs under the toolkit's
    // own locks, which thread checkers cannot follow).
    bool event(QEvent* event) override;
    void setWifiState(const QVariantMap& state);
    bool isAborted() const;
    void clearAborted();

private:
    mutable std::mutex mutex;
    QVariantMap wifiState;
    bool aborted = false;
    bool secured = false;
};
