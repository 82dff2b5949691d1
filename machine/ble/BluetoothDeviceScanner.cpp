/*
 * Runs scans in slots on the BLE thread and turns the adapter's reports into cache entries and
 * signals. A start is queued to that thread and a stop waits for it; both end in slots that drive
 * the adapter, the stop timer and the shared owner record. Before a scan, doInit settles who may
 * use the adapter and installs callbacks, which pass through a guard to processScanResult, where
 * names are filtered. A start that gets through empties its profile's cache, and every stop gives
 * the adapter back, so the next start claims it afresh.
 */
#include "machine/ble/BluetoothDeviceScanner.h"

#include "machine/ble/BleAdapterOwners.h"

#include "machine/ble/BleContext.h"
#include "machine/ble/BleWorker.h"
#include "machine/protocol/Logger.h"
#include "machine/protocol/ThreadCallRelay.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <exception>

// Guards all three maps. They are static, so a peripheral found by one scanner can still be
// fetched by address once that scanner is gone.
std::mutex BluetoothDeviceScanner::s_cacheMutex;
std::map<std::string, SimpleBLE::Peripheral> BluetoothDeviceScanner::s_peripheralCache;
std::map<std::string, BluetoothDeviceScanner::DeviceInfo> BluetoothDeviceScanner::s_deviceInfoCache;
std::map<std::string, SimpleBLE::Peripheral> BluetoothDeviceScanner::tms_cache_;

// Scan callbacks handed to the adapter outlive the scanner that installed
// them; they run only while the guard still points at a live scanner.
struct BluetoothDeviceScanner::CallbackGuard
{
    // Held for the whole of processScanResult, signals included, so the destructor waits for a
    // report in progress before it clears the pointer. A receiver connected directly must not
    // destroy the scanner from its slot.
    std::mutex mutex;
    BluetoothDeviceScanner* scanner = nullptr;
};

namespace {

bool acceptsControllerName(const std::string& name)
{
    // Matches anywhere in the name and respects case: "My Orvik 2" passes, "orvik" does not.
    return name.find("Orvik") != std::string::npos || name.find("TV_") != std::string::npos;
}

bool acceptsTmsName(const std::string& name)
{
    // Searching backwards from position 0 can match only at the start: "TMS_01" passes, "X_TMS_01"
    // does not.
    return name.rfind("TMS_", 0) == 0;
}

} // namespace

QString BluetoothDeviceScanner::tmsRefusedText()
{
    return QStringLiteral("控制器蓝牙发现正在占用适配器，请关闭其设备选择窗口后再扫描 TMS。");
}

QString BluetoothDeviceScanner::tmsStoppedForDiscoveryText()
{
    return QStringLiteral("TMS 扫描已停止，优先执行控制器设备发现。");
}

QString BluetoothDeviceScanner::tmsStoppedForProvisioningText()
{
    return QStringLiteral("TMS 扫描已停止，优先执行控制器蓝牙配网发现。");
}

BluetoothDeviceScanner::BluetoothDeviceScanner(QObject* parent)
    : BluetoothDeviceScanner(Profile::Controller, parent)
{
}

BluetoothDeviceScanner::BluetoothDeviceScanner(Profile profile, QObject* parent)
    : QObject(parent), callRelay(new ThreadCallRelay(this)), scanProfile(profile),
      guard(std::make_shared<CallbackGuard>()), owners(BleAdapterOwners::shared())
{
    guard->scanner = this;
}

BluetoothDeviceScanner::~BluetoothDeviceScanner()
{
    // Set before the stop, so a start still queued ahead of it is refused when it runs.
    closing = true;
    stopScanning();
    {
        std::lock_guard<std::mutex> lock(guard->mutex);
        guard->scanner = nullptr;
    }
    // Needed although a stop releases ownership too: stopScanning returns early when the worker is
    // not running, and the record must not keep a pointer to a dead scanner.
    owners->remove(this);
}

void BluetoothDeviceScanner::setScanning(bool value)
{
    // The plain flag serves the scanner's own thread, the mirror the others. Both change only
    // here, so they cannot drift apart.
    scanning = value;
    scanningMirror = value;
}

void BluetoothDeviceScanner::setupOnBleThread()
{
    // A repeated call keeps the first timer. The timer is made here and not in the constructor
    // because a QTimer has to be started on the thread it lives in; until it exists, a scan's
    // duration has no effect.
    if (stopTimer)
        return;
    stopTimer = new QTimer(this);
    stopTimer->setSingleShot(true);
    connect(stopTimer, &QTimer::timeout, this, &BluetoothDeviceScanner::doStopScanning);
}

void BluetoothDeviceScanner::startScanning(int durationMs)
{
    if (closing)
        return;
    BleWorker::instance()->ensureStarted();
    // The call goes by name, so doStartScanning must stay invokable with one int; a mismatch would
    // show only at run time.
    if (QThread::currentThread() == thread())
        doStartScanning(durationMs);
    else
        QMetaObject::invokeMethod(this, "doStartScanning", Qt::QueuedConnection,
                                  Q_ARG(int, durationMs));
}

void BluetoothDeviceScanner::stopScanning()
{
    if (!BleWorker::instance()->isRunning())
        return;
    // Through the relay rather than a blocking queued call, so that what the
    // stop wrote (the flags, what its scanCompleted receivers recorded)
    // reaches the caller under a mutex the thread sanitizer sees. On the
    // scanner's own thread it runs at once.
    callRelay->call([this] { doStopScanning(); });
}

void BluetoothDeviceScanner::shutdown()
{
    closing = true;
    // The stop runs on the BLE thread after every call queued before it, so
    // once it returns no start of this scanner is left to run.
    stopScanning();
}

bool BluetoothDeviceScanner::isScanning() const
{
    // Hides a mirror left true by a worker that ended during a scan.
    if (!BleWorker::instance()->isRunning())
        return false;
    return scanningMirror.load();
}

bool BluetoothDeviceScanner::doIsScanning()
{
    return scanning;
}

bool BluetoothDeviceScanner::doInit()
{
    // Arbitration comes before the already-initialised shortcut, so it is repeated on each start.
    // A TMS scanner yields to any holder; a controller scanner evicts the TMS one.
    if (scanProfile == Profile::Tms) {
        if (owners->hasControllerOrCallbackOwner()) {
            emit ScanBlocked(tmsRefusedText());
            return false;
        }
    } else if (BluetoothDeviceScanner* tms = owners->tms()) {
        // Called directly, as scanners share the BLE thread. It also takes the TMS scanner out of
        // the owner record. Its receivers get scanCompleted first, if it was scanning, and then
        // the reason.
        tms->doStopScanning();
        emit tms->ScanBlocked(tmsStoppedForDiscoveryText());
    }
    try {
        if (initialised && adapter.initialized())
            return true;
        std::vector<SimpleBLE::Adapter> adapters = SimpleBLE::Adapter::get_adapters();
        if (adapters.empty()) {
            Logger::warn("No Bluetooth adapters found.");
            return false;
        }
        adapter = adapters.front();
        if (scanProfile == Profile::Tms) {
            adapter.set_callback_on_scan_start([] {});
            adapter.set_callback_on_scan_stop([] {});
        }
        // The adapter keeps only a weak reference, so its callbacks do not prolong the guard's
        // life. A late report finds either no guard or a null scanner and is dropped.
        std::weak_ptr<CallbackGuard> weak = guard;
        auto deliver = [weak](SimpleBLE::Peripheral peripheral, bool updated) {
            const std::shared_ptr<CallbackGuard> alive = weak.lock();
            if (!alive)
                return;
            std::lock_guard<std::mutex> lock(alive->mutex);
            if (alive->scanner)
                alive->scanner->processScanResult(std::move(peripheral), updated);
        };
        adapter.set_callback_on_scan_found(
            [deliver](SimpleBLE::Peripheral peripheral) { deliver(std::move(peripheral), false); });
        adapter.set_callback_on_scan_updated(
            [deliver](SimpleBLE::Peripheral peripheral) { deliver(std::move(peripheral), true); });
        // Reached only with all callbacks installed; a throw before this goes to the handler,
        // which leaves the scanner uninitialised and out of the owner record.
        initialised = true;
        if (scanProfile == Profile::Tms)
            owners->setTms(this);
        else
            owners->addController(this);
        return true;
    } catch (const std::exception&) {
        ReleaseScanOwnership();
        Logger::warn("Bluetooth adapter initialization failed.");
        return false;
    }
}

void BluetoothDeviceScanner::doStartScanning(int duration_ms)
{
    // Checked again here because the start may have been queued before closing was set.
    if (closing)
        return;
    bool usable = false;
    try {
        usable = doInit() && adapter.initialized() && SimpleBLE::Adapter::bluetooth_enabled();
    } catch (const std::exception&) {
        usable = false;
    }
    // Every cause ends here, not just a switched-off radio: a refused TMS scan, no adapter, or an
    // exception from the layer. Only this profile's cache is emptied.
    if (!usable) {
        Logger::warn("Bluetooth is disabled, clearing cache...");
        clearProfileCache();
        ReleaseScanOwnership();
        return;
    }
    // A start during a scan keeps both the results and the running timer: with 10000 ms asked
    // first and 30000 ms four seconds later, the scan still ends after ten seconds.
    if (scanning)
        return;
    clearProfileCache();
    // Set before the scan begins, so reports never arrive while the scanner claims to be idle; a
    // failed start takes it back and emits no scanCompleted.
    setScanning(true);
    try {
        adapter.scan_start();
    } catch (const std::exception&) {
        setScanning(false);
        ReleaseScanOwnership();
        return;
    }
    if (duration_ms >= 1 && stopTimer)
        stopTimer->start(duration_ms);
}

void BluetoothDeviceScanner::doStopScanning()
{
    // A timeout left over from this scan would otherwise cut short a following scan that has no
    // duration.
    if (stopTimer && stopTimer->isActive())
        stopTimer->stop();
    // Ownership is released even without a scan, since doInit alone can claim it. No scanCompleted
    // follows, so stopping twice reports once.
    if (!scanning) {
        setScanning(false);
        ReleaseScanOwnership();
        return;
    }
    try {
        if (adapter.initialized())
            adapter.scan_stop();
    } catch (const std::exception&) {
        Logger::warn("Failed to stop Bluetooth scan; releasing scan ownership.");
    }
    // State and ownership are settled before the signal, even when the adapter failed to stop, so
    // a directly connected receiver sees an idle scanner and may start again.
    setScanning(false);
    ReleaseScanOwnership();
    emit scanCompleted(profileCacheSize());
}

void BluetoothDeviceScanner::doClearCache()
{
    clearProfileCache();
}

void BluetoothDeviceScanner::clearProfileCache()
{
    std::lock_guard<std::mutex> lock(s_cacheMutex);
    if (scanProfile == Profile::Tms) {
        tms_cache_.clear();
    } else {
        s_peripheralCache.clear();
        s_deviceInfoCache.clear();
    }
}

int BluetoothDeviceScanner::profileCacheSize() const
{
    std::lock_guard<std::mutex> lock(s_cacheMutex);
    return static_cast<int>(scanProfile == Profile::Tms ? tms_cache_.size()
                                                        : s_peripheralCache.size());
}

void BluetoothDeviceScanner::ReleaseScanOwnership()
{
    owners->remove(this);
    // Makes the next doInit choose an adapter, install the callbacks and register again.
    initialised = false;
}

void BluetoothDeviceScanner::processScanResult(SimpleBLE::Peripheral peripheral, bool updated)
{
    std::string address;
    std::string name;
    int rssi = 0;
    try {
        address = peripheral.address();
        name = peripheral.identifier();
        rssi = static_cast<int>(peripheral.rssi());
    } catch (const std::exception&) {
        return; // a device gone between its report and the read
    }
    const QString qAddress = QString::fromStdString(address);
    const QString qName = QString::fromStdString(name);
    if (scanProfile == Profile::Tms) {
        if (!acceptsTmsName(name))
            return;
        {
            std::lock_guard<std::mutex> lock(s_cacheMutex);
            // A newer report replaces the stored handle. The lock ends before the signal, so a
            // direct receiver can call the cache getters without locking the mutex twice.
            tms_cache_[address] = peripheral;
        }
        // Found and updated reports both come out as deviceDiscovered here, so receivers see the
        // same address repeatedly.
        emit deviceDiscovered(qAddress, qName, rssi);
        return;
    }
    if (!acceptsControllerName(name))
        return;
    // Only limits the log to one line per address until the cache is cleared; it does not choose
    // the signal.
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(s_cacheMutex);
        known = s_peripheralCache.count(address) > 0;
        s_peripheralCache[address] = peripheral;
        s_deviceInfoCache[address] = DeviceInfo{address, name, rssi};
    }
    if (!known)
        Logger::debug("Blufi device:" + name + ", rssi:" + std::to_string(rssi));
    // The adapter's own distinction decides. A device first reported without a name is dropped
    // above; if an update then brings "TV_12", deviceUpdated is the first signal for it, so
    // receivers must accept unknown addresses.
    if (updated)
        emit deviceUpdated(qAddress, qName, rssi);
    else
        emit deviceDiscovered(qAddress, qName, rssi);
}

void BluetoothDeviceScanner::clearCache()
{
    // Empties the controller caches only; TMS entries stay, and a running scan fills the maps
    // again.
    std::lock_guard<std::mutex> lock(s_cacheMutex);
    s_peripheralCache.clear();
    s_deviceInfoCache.clear();
}

std::optional<SimpleBLE::Peripheral>
BluetoothDeviceScanner::getCachedPeripheral(const std::string& address)
{
    return GetCachedPeripheral(address, Profile::Controller);
}

std::optional<SimpleBLE::Peripheral>
BluetoothDeviceScanner::GetCachedPeripheral(const std::string& address, Profile profile)
{
    std::lock_guard<std::mutex> lock(s_cacheMutex);
    const auto& cache = profile == Profile::Tms ? tms_cache_ : s_peripheralCache;
    const auto found = cache.find(address);
    if (found == cache.end())
        return std::nullopt;
    // Returned as a copy, because the entry may be replaced or erased once the lock is released.
    return found->second;
}

std::vector<BluetoothDeviceScanner::DeviceInfo> BluetoothDeviceScanner::getDiscoveredDeviceInfos()
{
    std::lock_guard<std::mutex> lock(s_cacheMutex);
    std::vector<DeviceInfo> infos;
    infos.reserve(s_deviceInfoCache.size());
    for (const auto& entry : s_deviceInfoCache)
        infos.push_back(entry.second);
    return infos;
}

std::map<std::string, SimpleBLE::Peripheral> BluetoothDeviceScanner::getDiscoveredDevices()
{
    std::lock_guard<std::mutex> lock(s_cacheMutex);
    return s_peripheralCache;
}

bool BluetoothDeviceScanner::isBluetoothHardwareEnabled()
{
    if (BleWorker::instance()->isBleThread())
        return queryBluetoothHardwareEnabledSync();
    return BleWorker::instance()->queryBluetoothHardwareEnabled();
}

void BluetoothDeviceScanner::RegisterControllerCallbackOwner(BleAdapterOwners& owners,
                                                             const void* owner)
{
    if (BluetoothDeviceScanner* tms = owners.tms()) {
        // The stop precedes the registration, so the TMS scanner has left the record before the
        // new owner enters it. Unlike a TMS start, this request is never refused.
        tms->doStopScanning();
        emit tms->ScanBlocked(tmsStoppedForProvisioningText());
    }
    owners.addCallbackOwner(owner);
}

void BluetoothDeviceScanner::UnregisterControllerCallbackOwner(BleAdapterOwners& owners,
                                                               const void* owner)
{
    owners.remove(owner);
}
