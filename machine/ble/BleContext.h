#pragma once
// Answers on the BLE thread whether Bluetooth can be used, for callers on
// other threads. Those calls block the caller until the answer is there and
// cross through the relay it derives from, whose hand-off the thread
// sanitizer follows.

#include "machine/protocol/ThreadCallRelay.h"

// Lists the adapters: none, or any failure, reads as switched off. Any thread.
bool queryBluetoothHardwareEnabledSync();

class BleContext : public ThreadCallRelay
{
    Q_OBJECT
public:
    explicit BleContext(QObject* parent = nullptr);

public slots:
    bool queryBluetoothHardwareEnabled();
};
