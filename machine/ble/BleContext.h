#pragma once
// Answers on the BLE thread whether Bluetooth can be used, for callers on
// other threads (through a blocking queued call).

#include <QObject>

// Lists the adapters: none, or any failure, reads as switched off. Any thread.
bool queryBluetoothHardwareEnabledSync();

class BleContext : public QObject
{
    Q_OBJECT
public:
    explicit BleContext(QObject* parent = nullptr);

public slots:
    bool queryBluetoothHardwareEnabled();
};
