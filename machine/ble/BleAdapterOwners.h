#pragma once
// Who holds the Bluetooth adapter: the controller-profile scanners, the
// BluFi clients that scan and connect for provisioning, and the one TMS
// scanner. The scanners and clients live on the BLE thread; the record is
// one per process.
//
// Every scanner and client holds the record from its construction to the
// end of its destructor, so that it outlives the last of them. The BLE
// thread may end after the program's static objects are gone: a quit while
// a connect holds that thread past its stop wait (BleWorker::shutdown) lets
// it go, and its clients are destroyed when it ends. Their last erase then
// meets a record they still own, not a destroyed static set. The record's
// mutex orders its uses on either thread.

#include <memory>
#include <mutex>
#include <set>

class BluetoothDeviceScanner;

class BleAdapterOwners
{
public:
    // The process's record; each holder keeps its own reference.
    static std::shared_ptr<BleAdapterOwners> shared();

    void addController(const BluetoothDeviceScanner* scanner);
    void addCallbackOwner(const void* owner);
    void setTms(BluetoothDeviceScanner* scanner);
    // Forgets `owner` in every role.
    void remove(const void* owner);

    bool hasControllerOrCallbackOwner() const;
    bool hasCallbackOwner(const void* owner) const;
    BluetoothDeviceScanner* tms() const;

private:
    mutable std::mutex mutex;
    std::set<const void*> controllers;
    std::set<const void*> callbackOwners;
    BluetoothDeviceScanner* tmsOwner = nullptr;
};
