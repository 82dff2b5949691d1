/*
 * Takes a BluFi client through scanning, connecting, subscribing and closing on the thread it
 * lives on. Callbacks from the Bluetooth stack never touch its state directly: they check a shared
 * context under its mutex and post the work through the relay. Each connection starts a new
 * generation, and notifications or a delayed negotiation from an older one are dropped by
 * comparing numbers. Devices found by its own scan are only reported, while connecting takes the
 * peripheral from the scanner's controller cache.
 */
#include "machine/ble/BlufiClient.h"

#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/ble/BlufiFrames.h"
#include "machine/protocol/Logger.h"
#include "machine/protocol/ThreadCallRelay.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <exception>

// Scan callbacks live in the adapter, longer than the client: they reach it
// only while this still points at it.
struct BlufiClient::ScanContext
{
    // Held across both the null check and the post, so the destructor cannot clear the pointer and
    // go on between the two.
    std::mutex mutex;
    BlufiClient* client = nullptr;
};

namespace {

BlufiClient::Factory& factorySlot()
{
    // A function-local static is built on first use, so the slot is ready even for code that runs
    // during static initialisation.
    static BlufiClient::Factory factory;
    return factory;
}

std::atomic<double>& pacingScale()
{
    // Atomic because a setter on one thread may meet the pacing sleeps on the BLE thread.
    static std::atomic<double> scale{1.0};
    return scale;
}

} // namespace

BlufiClient::Factory BlufiClient::setFactory(Factory factory)
{
    // The old factory is handed back so that a test can put it back afterwards. The slot has no
    // lock, so change it only while no other thread is creating clients.
    Factory previous = std::move(factorySlot());
    factorySlot() = std::move(factory);
    return previous;
}

BlufiClient* BlufiClient::create(const BlufiKeySettings& keys)
{
    // An empty slot tests false and gives the plain client. An installed factory must not return
    // null, as the result is used at once.
    BlufiClient* client = factorySlot() ? factorySlot()(keys) : new BlufiClient(keys);
    // Publishes the finished object to the thread it is moved to next.
    {
        // The empty scope is enough: its unlock pairs with the lock event() takes on the receiving
        // thread, which makes earlier writes visible there.
        std::lock_guard<std::mutex> lock(client->wifiMutex);
    }
    return client;
}

void BlufiClient::registerMetaTypes()
{
    // Qt can carry these types through a queued connection only when they are registered, so this
    // has to run before such signals are connected.
    qRegisterMetaType<BlufiWifiItem>("BlufiWifiItem");
    qRegisterMetaType<QList<BlufiWifiItem>>("QList<BlufiWifiItem>");
    qRegisterMetaType<uint8_t>("uint8_t");
}

void BlufiClient::setPacingScale(double scale)
{
    // A negative scale becomes 0, which turns the sleeps off.
    pacingScale() = scale < 0 ? 0 : scale;
}

void BlufiClient::pace(int milliseconds) const
{
    // The product is cut to whole milliseconds: 20 ms at scale 0.5 sleeps 10 ms, at 0.01 it gives
    // 0.2 and does not sleep at all.
    const auto scaled = static_cast<unsigned long>(milliseconds * pacingScale().load());
    if (scaled > 0)
        QThread::msleep(scaled);
}

BlufiClient::BlufiClient(const BlufiKeySettings& keySettings, QObject* parent)
    : QObject(parent), keys(keySettings),
      notificationContext(std::make_shared<NotificationContext>()),
      scanContext(std::make_shared<ScanContext>())
{
    // Made once every member is: a new child passes through event().
    callRelay = new ThreadCallRelay(this);
    notificationContext->client = this;
    scanContext->client = this;
}

BlufiClient::~BlufiClient()
{
    // Callbacks are silenced before the link and the scan are taken down, so none can post work to
    // a client being destroyed. Virtual calls made from here reach this class's versions, not
    // those of a derived client.
    abort();
    {
        std::lock_guard<std::mutex> lock(scanContext->mutex);
        scanContext->client = nullptr;
    }
    stopBleScan();
    disconnectDevice();
    BluetoothDeviceScanner::UnregisterControllerCallbackOwner(*adapterOwners, this);
}

bool BlufiClient::event(QEvent* event)
{
    {
        std::lock_guard<std::mutex> lock(wifiMutex);
    }
    return QObject::event(event);
}

void BlufiClient::abort()
{
    std::lock_guard<std::mutex> lock(notificationContext->mutex);
    aborted = true;
    notificationContext->client = nullptr;
    // Clearing the pointer is not enough, since clearAborted restores it. A callback made at
    // generation 3 stays dead once the count is 4, whatever the pointer says.
    ++notificationContext->generation;
}

bool BlufiClient::isAborted() const
{
    return aborted.load();
}

void BlufiClient::clearAborted()
{
    std::lock_guard<std::mutex> lock(notificationContext->mutex);
    aborted = false;
    // Callbacks made before the abort stay silent, because the generation is not put back; new
    // ones work again.
    notificationContext->client = this;
}

QVariantMap BlufiClient::getWifiState() const
{
    std::lock_guard<std::mutex> lock(wifiMutex);
    return wifiState;
}

void BlufiClient::setWifiState(const QVariantMap& newState)
{
    std::lock_guard<std::mutex> lock(wifiMutex);
    wifiState = newState;
}

bool BlufiClient::isConnected() const
{
    try {
        // The handle is tested first because a client that never connected holds a default one. A
        // failing query counts as not connected.
        return peripheral.initialized() && peripheral.is_connected();
    } catch (const std::exception&) {
        return false;
    }
}

void BlufiClient::startSession()
{
    {
        std::lock_guard<std::mutex> lock(notificationContext->mutex);
        // Retires the callbacks of the previous connection and its pending negotiation. Clearing
        // the abort flag here means an abort affects the exchange already under way, not a connect
        // that starts after it.
        ++notificationContext->generation;
        notificationContext->client = this;
        aborted = false;
    }
    state.reset();
}

void BlufiClient::resetForConnection()
{
    startSession();
}

void BlufiClient::init()
{
    try {
        adapters = SimpleBLE::Adapter::get_adapters();
    } catch (const std::exception&) {
        adapters.clear();
    }
    if (adapters.empty()) {
        // Replaces any earlier handle, so the check in startBleScan sees that initialisation
        // failed.
        adapter = SimpleBLE::Adapter();
        emit logMessage(QStringLiteral("Error: No Bluetooth adapters found."));
        return;
    }
    adapter = adapters.front();
    // Stops a TMS scan, if one holds the adapter, before this client's callbacks are installed.
    BluetoothDeviceScanner::RegisterControllerCallbackOwner(*adapterOwners, this);
    scanOwner = true;
    try {
        emit logMessage(
            QStringLiteral("Adapter Found: %1").arg(QString::fromStdString(adapter.identifier())));
        std::weak_ptr<ScanContext> weak = scanContext;
        // Runs on the stack's thread, so it takes only the address along; the client looks the
        // peripheral up again on its own thread. The weak reference keeps the adapter from
        // prolonging the context's life.
        auto forward = [weak](SimpleBLE::Peripheral found) {
            const std::shared_ptr<ScanContext> context = weak.lock();
            if (!context)
                return;
            std::string address;
            try {
                address = found.address();
            } catch (const std::exception&) {
                return;
            }
            std::lock_guard<std::mutex> lock(context->mutex);
            if (!context->client)
                return;
            BlufiClient* client = context->client;
            client->callRelay->post(
                [client, address] { client->updateDeviceFromAdapter(address); });
        };
        adapter.set_callback_on_scan_found(forward);
        adapter.set_callback_on_scan_updated(forward);
        auto logLater = [weak](QString text) {
            const std::shared_ptr<ScanContext> context = weak.lock();
            if (!context)
                return;
            std::lock_guard<std::mutex> lock(context->mutex);
            if (BlufiClient* client = context->client)
                client->callRelay->post([client, text] { emit client->logMessage(text); });
        };
        adapter.set_callback_on_scan_start(
            [logLater] { logLater(QStringLiteral("Scan started.")); });
        adapter.set_callback_on_scan_stop(
            [logLater] { logLater(QStringLiteral("Scan stopped.")); });
    } catch (const std::exception&) {
        Logger::warn("BluFi adapter set-up failed.");
    }
}

void BlufiClient::startBleScan()
{
    // Devices seen in an earlier scan are forgotten, so they are announced again by deviceFound.
    foundDevices.clear();
    // stopBleScan gives up ownership, so each scan after a stop passes through init and registers
    // again.
    if (!adapter.initialized() || !scanOwner)
        init();
    if (!adapter.initialized()) {
        emit logMessage(QStringLiteral("Init failed."));
        return;
    }
    bool enabled = false;
    try {
        enabled = SimpleBLE::Adapter::bluetooth_enabled();
    } catch (const std::exception&) {
        enabled = false;
    }
    if (!enabled) {
        emit logMessage(QStringLiteral("Bluetooth Device Is Not Enabled."));
        // init has already claimed the adapter by now; without this a client unable to scan would
        // keep TMS scans blocked.
        stopBleScan();
        return;
    }
    try {
        adapter.scan_start();
    } catch (const std::exception&) {
        BluetoothDeviceScanner::UnregisterControllerCallbackOwner(*adapterOwners, this);
        scanOwner = false;
    }
}

void BlufiClient::stopBleScan()
{
    // The adapter's scan is stopped only while this client holds it; the release below runs in
    // either case, even after a failed stop.
    if (scanOwner && adapter.initialized()) {
        try {
            adapter.scan_stop();
        } catch (const std::exception&) {
            Logger::warn("Failed to stop BluFi scan; releasing scan ownership.");
        }
    }
    BluetoothDeviceScanner::UnregisterControllerCallbackOwner(*adapterOwners, this);
    scanOwner = false;
}

void BlufiClient::updateDeviceFromAdapter(std::string address)
{
    if (!adapter.initialized())
        return;
    try {
        // A linear search by address. If the device has already left the results, or reading them
        // throws, this report is simply skipped.
        for (SimpleBLE::Peripheral& each : adapter.scan_get_results()) {
            if (each.address() == address) {
                processScanResult(each);
                return;
            }
        }
    } catch (const std::exception&) {
    }
}

void BlufiClient::processScanResult(SimpleBLE::Peripheral found)
{
    QString address;
    QString name;
    int rssi = 0;
    try {
        address = QString::fromStdString(found.address());
        name = QString::fromStdString(found.identifier());
        rssi = static_cast<int>(found.rssi());
    } catch (const std::exception&) {
        return;
    }
    const auto known = foundDevices.find(address);
    if (known == foundDevices.end()) {
        // The name decides only on first sight. A nameless device is not stored, so a later report
        // that carries the name can still add it.
        if (!name.contains(QStringLiteral("Orvik")))
            return;
        foundDevices.emplace(address, found);
        emit deviceFound(name, address, rssi);
        return;
    }
    QString storedName;
    try {
        // Read before the handle is replaced. If this throws, the name stays empty and the device
        // is treated as nameless.
        storedName = QString::fromStdString(known->second.identifier());
    } catch (const std::exception&) {
    }
    known->second = found;
    // Only a name appearing where there was none is signalled; a change in signal strength alone
    // is stored without a signal.
    if (storedName.isEmpty() && !name.isEmpty())
        emit deviceUpdated(name, address, rssi);
}

std::function<void(SimpleBLE::ByteArray)> BlufiClient::createNotificationCallback()
{
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(notificationContext->mutex);
        // Fixes the callback to the present session, so it must be created after startSession has
        // raised the number.
        generation = notificationContext->generation;
    }
    std::shared_ptr<NotificationContext> context = notificationContext;
    return [context, generation](SimpleBLE::ByteArray payload) {
        const QByteArray bytes(payload.data(), static_cast<int>(payload.size()));
        std::lock_guard<std::mutex> lock(context->mutex);
        BlufiClient* client = context->client;
        if (!client || context->generation != generation)
            return;
        // Posted under the lock: the client cannot go between the check and
        // the post, and a client gone later takes the posted call with it
        // (its relay, a child, drops it).
        client->callRelay->post([context, generation, client, bytes] {
            {
                // Checked a second time because an abort or a new session may come while the call
                // waits in the queue. The lock is released before parsing, so abort() need not
                // wait for the parser.
                std::lock_guard<std::mutex> again(context->mutex);
                if (context->client != client || context->generation != generation)
                    return;
            }
            client->parseNotification(bytes);
        });
    };
}

void BlufiClient::dropLink()
{
    try {
        // Closes the link without a close frame, for connections given up before they were fully
        // set up.
        if (peripheral.initialized() && peripheral.is_connected())
            peripheral.disconnect();
    } catch (const std::exception&) {
    }
}

void BlufiClient::connectToDevice(QString address)
{
    startSession();
    // The device must come from a controller scan. Starting another such scan empties that cache,
    // after which an address shown earlier is no longer found.
    const std::optional<SimpleBLE::Peripheral> cached =
        BluetoothDeviceScanner::getCachedPeripheral(address.toUtf8().toStdString());
    if (!cached) {
        emit logMessage(QStringLiteral("Error: Device address not found in scan cache!"));
        emit disconnected();
        return;
    }
    if (isAborted()) {
        emit disconnected();
        return;
    }
    peripheral = *cached;
    emit logMessage(QStringLiteral("Connecting to Bluetooth device: ") + address);
    try {
        peripheral.connect();
    } catch (const std::exception& error) {
        emit logMessage(
            QStringLiteral("Bluetooth Connection Failed: %1").arg(QString::fromUtf8(error.what())));
        emit disconnected();
        return;
    }
    // connect() blocks and does not watch the flag, so an abort made meanwhile takes effect only
    // here, and the fresh link is dropped.
    if (isAborted()) {
        dropLink();
        emit disconnected();
        return;
    }
    // Returning without an exception is not taken as proof of a link.
    if (!isConnected()) {
        emit logMessage(QStringLiteral("Bluetooth Connection Failed."));
        emit disconnected();
        return;
    }
    emit logMessage(QStringLiteral("Bluetooth Connected. Subscribing to Notify..."));
    // Sent before the subscription, so a failed subscription gives receivers connected followed by
    // disconnected.
    emit connected();
    try {
        peripheral.notify(blufi::kServiceUuid, blufi::kNotifyUuid, createNotificationCallback());
    } catch (const std::exception& error) {
        emit logMessage(
            QStringLiteral("Subscribe Failed: %1").arg(QString::fromUtf8(error.what())));
        dropLink();
        emit disconnected();
        return;
    }
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(notificationContext->mutex);
        generation = notificationContext->generation;
    }
    // Only this session negotiates: a later one schedules its own.
    QTimer::singleShot(static_cast<int>(1000 * pacingScale().load()), this, [this, generation] {
        {
            // An abort during the wait raises the generation as well, so it cancels the
            // negotiation just as a new session does.
            std::lock_guard<std::mutex> lock(notificationContext->mutex);
            if (notificationContext->generation != generation)
                return;
        }
        negotiateSecurity();
    });
}

void BlufiClient::disconnectDevice()
{
    stopBleScan();
    // Notifications are cut off before the closing exchange. The flag stays set until the next
    // session or clearAborted.
    abort();
    if (!peripheral.initialized()) {
        emit disconnected();
        return;
    }
    try {
        if (peripheral.is_connected()) {
            // The close frame is plain and empty but still takes the next sequence number.
            const QByteArray close = getPostBytes(blufi::kTypeClose, false, false, false, false,
                                                  generateSendSequence(), {});
            try {
                // Each step has its own handler, so a failed close frame still lets the
                // unsubscribe and the disconnect run.
                peripheral.write_request(blufi::kServiceUuid, blufi::kWriteUuid,
                                         close.toStdString());
            } catch (const std::exception&) {
                Logger::warn("Failed to send BluFi close packet");
            }
            // Leaves the close frame a moment to go out before the link drops.
            pace(20);
            try {
                peripheral.unsubscribe(blufi::kServiceUuid, blufi::kNotifyUuid);
            } catch (const std::exception&) {
            }
            try {
                peripheral.disconnect();
            } catch (const std::exception&) {
                Logger::warn("Failed to disconnect bluetooth device");
            }
        }
    } catch (const std::exception&) {
        Logger::warn("Unexpected error while disconnecting bluetooth device");
    }
    // Sent even if nothing was connected, so receivers must tolerate it more than once.
    emit disconnected();
}
