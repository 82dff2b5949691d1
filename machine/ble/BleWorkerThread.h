#pragma once
// The BLE thread: runs its event loop and nothing else. Every Bluetooth LE
// object of the program lives on it.

#include <QThread>

class BleWorkerThread : public QThread
{
    Q_OBJECT
public:
    explicit BleWorkerThread(QObject* parent = nullptr);

protected:
    void run() override;
};
