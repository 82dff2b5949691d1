/*
 * Keeps one mutex-guarded record of which objects use the Bluetooth adapter and in which role;
 * owners add themselves by address and one remove call clears them from every role.
 */
#include "machine/ble/BleAdapterOwners.h"

std::shared_ptr<BleAdapterOwners> BleAdapterOwners::shared()
{
    // Destroyed at exit like any static; the holders' references keep the
    // record itself until the last of them is gone.
    static const std::shared_ptr<BleAdapterOwners> process = std::make_shared<BleAdapterOwners>();
    return process;
}

// Held in a set, so adding the same scanner twice leaves one entry, and one remove is enough.
void BleAdapterOwners::addController(const BluetoothDeviceScanner* scanner)
{
    std::lock_guard<std::mutex> lock(mutex);
    controllers.insert(scanner);
}

void BleAdapterOwners::addCallbackOwner(const void* owner)
{
    std::lock_guard<std::mutex> lock(mutex);
    callbackOwners.insert(owner);
}

void BleAdapterOwners::setTms(BluetoothDeviceScanner* scanner)
{
    std::lock_guard<std::mutex> lock(mutex);
    tmsOwner = scanner;
}

void BleAdapterOwners::remove(const void* owner)
{
    std::lock_guard<std::mutex> lock(mutex);
    controllers.erase(owner);
    callbackOwners.erase(owner);
    // Cleared only if it is still this owner: when a newer scanner has taken the place, removing
    // the earlier one leaves the newer in force.
    if (tmsOwner == owner)
        tmsOwner = nullptr;
}

// The TMS scanner does not count here; with it alone registered the answer is false.
bool BleAdapterOwners::hasControllerOrCallbackOwner() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return !controllers.empty() || !callbackOwners.empty();
}

bool BleAdapterOwners::hasCallbackOwner(const void* owner) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return callbackOwners.count(owner) != 0;
}

BluetoothDeviceScanner* BleAdapterOwners::tms() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return tmsOwner;
}
