#pragma once
// The BluFi client: provisions a machine's Wi-Fi over Bluetooth LE. Made
// without parent by the Wi-Fi pages and moved to BleWorker's thread, where
// every slot runs (requests arrive queued, signals leave queued). abort()
// and getWifiState() may be called from any thread.
//
// It connects to a machine the scanner has cached, subscribes to its
// notifications, agrees a session key (BlufiSecurity), sends the station
// settings encrypted and follows the Wi-Fi state. Station settings and
// every encrypted frame leave only with a derived key. Password and key
// never reach a log line or logMessage.
//
// Blocking: connect, GATT writes and the firmware's pacing (50 ms after each
// fragment, 100 ms between the negotiation messages, 1000 ms after connect
// and station mode) hold the BLE thread. Slots are virtual so that the pages'
// tests can put a scripted client on the real thread.

#include "machine/ble/BleAdapterOwners.h"
#include "machine/ble/BlufiKeySettings.h"
#include "machine/ble/BlufiSecurity.h"
#include "machine/ble/BlufiSession.h"
#include "machine/ble/BlufiWifiItem.h"
#include "machine/ble/simpleble/Adapter.h"
#include "machine/ble/simpleble/Peripheral.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class ThreadCallRelay;

class BlufiClient : public QObject
{
    Q_OBJECT
public:
    // Makes the client a page uses; tests install their own. An empty
    // function restores the default. Returns the previous factory.
    using Factory = std::function<BlufiClient*(const BlufiKeySettings&)>;
    static Factory setFactory(Factory factory);
    // A new client without parent, not yet moved to any thread, with the
    // key settings its creator read.
    static BlufiClient* create(const BlufiKeySettings& keys);
    // Registers "BlufiWifiItem", "QList<BlufiWifiItem>" and "uint8_t".
    static void registerMetaTypes();
    // Scales the firmware pacing sleeps (1 in the program; tests pass 0).
    static void setPacingScale(double scale);

    // Shared by the client and every notification callback it handed out: a
    // changed generation or a null client silences a callback.
    struct NotificationContext
    {
        std::mutex mutex;
        BlufiClient* client = nullptr;
        uint64_t generation = 0;
    };

    explicit BlufiClient(const BlufiKeySettings& keys = {}, QObject* parent = nullptr);
    ~BlufiClient() override;

    // Any thread: drops the rest of the running exchange.
    void abort();
    // Any thread: a copy of the last Wi-Fi state report ("opMode",
    // "staConn", "softAPConn"); empty before the first.
    QVariantMap getWifiState() const;
    bool isConnected() const;

    // The message layer, public for the frame tests.
    uint8_t generateSendSequence();
    QByteArray getPostBytes(uint8_t type, bool encrypt, bool checksum, bool requireAck,
                            bool hasFrag, uint8_t sequence, const QByteArray& data) const;
    void post(bool encrypt, bool checksum, bool requireAck, uint8_t type, const QByteArray& data);
    void postContainData(bool encrypt, bool checksum, bool requireAck, uint8_t type,
                         const QByteArray& data);
    void parseNotification(const QByteArray& frame);
    void dispatchDecryptedPacket(uint8_t kind, uint8_t subtype, const QByteArray& data);
    void parseWifiState(const QByteArray& data);
    void parseWifiListPacket(const QByteArray& data);

    void processScanResult(SimpleBLE::Peripheral peripheral);
    void updateDeviceFromAdapter(std::string address);
    std::function<void(SimpleBLE::ByteArray)> createNotificationCallback();

    const BlufiSecurity& security() const { return keys; }
    const BlufiSession& session() const { return state; }

public slots:
    virtual void init();
    virtual void startBleScan();
    virtual void stopBleScan();
    virtual void connectToDevice(QString address);
    virtual void disconnectDevice();
    virtual void resetForConnection();
    virtual bool negotiateSecurity();
    virtual void postStaWifiInfo(QString ssid, QString pwd);
    virtual void requestWifiScan();
    virtual void checkWifiStatus();

signals:
    void logMessage(QString msg);
    void deviceFound(QString name, QString address, int rssi);
    void deviceUpdated(QString name, QString address, int rssi);
    void connected();
    void disconnected();
    void securityNegotiated(bool success);
    void wifiListReceived(QList<BlufiWifiItem> networks);
    // After each Wi-Fi state report, with its station state ("staConn").
    void wifiConnectionResult(uint8_t result);

protected:
    // Every event the client's thread delivers passes the state lock first,
    // so what the creating thread wrote before handing the client over is
    // seen there in order.
    bool event(QEvent* event) override;
    void setWifiState(const QVariantMap& state);
    bool isAborted() const;
    void clearAborted();

private:
    struct ScanContext;

    void startSession();
    bool writeFrame(const QByteArray& frame);
    void pace(int milliseconds) const;
    void dropLink();

    std::vector<SimpleBLE::Adapter> adapters;
    SimpleBLE::Adapter adapter;
    bool scanOwner = false;
    SimpleBLE::Peripheral peripheral;
    BlufiSecurity keys;
    BlufiSession state;
    std::map<QString, SimpleBLE::Peripheral> foundDevices;
    std::atomic<bool> aborted{false};
    std::shared_ptr<NotificationContext> notificationContext;
    std::shared_ptr<ScanContext> scanContext;
    // Held to the end of the destructor, which gives the adapter back in it
    // on whichever thread, however late (BleAdapterOwners.h).
    std::shared_ptr<BleAdapterOwners> adapterOwners = BleAdapterOwners::shared();
    // A child, so it moves with the client: the stack's callbacks post their
    // work to the client's thread through it.
    ThreadCallRelay* callRelay = nullptr;

    mutable std::mutex wifiMutex;
    QVariantMap wifiState;
};
