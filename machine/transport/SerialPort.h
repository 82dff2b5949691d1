#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class ThreadCallRelay;

// Blocking, thread-safe reads and writes on one serial line. The object
// lives on a worker thread made by its owner; its QSerialPort is only
// touched there. A call from another thread runs on the worker through a
// blocking call relay (a child, so it moves with the object); received bytes
// collect in a buffer from which readers on any thread take them with a
// bounded wait.
//
// Device loss (not found, permission, resource, unsupported operation) is
// reported once per open with deviceRemoved and closes the port. Two things a
// pseudo terminal does are not device loss: it refuses modem-line and line
// settings (so a failed setter call of ours, DTR/RTS/break included, is a
// warning and the setter returns false), and when the far end goes away Qt
// reports read errors in a tight loop on a port that stays open, of which
// three in a row without a byte read between count as device loss.
class SerialPort : public QObject
{
    Q_OBJECT

public:
    using Bytes = std::vector<uint8_t>;

    static constexpr int kDtrPulseMs = 500;
    static constexpr int kReadErrorsForLoss = 3;

    SerialPort();
    ~SerialPort() override;

    bool open(const std::string& name, int baudRate);
    void close();
    // Ends the event loop of the worker's thread from the worker, after the
    // calls made before; the owner then waits for the thread.
    void quitThread();
    bool isOpen() const;
    Bytes read(size_t count, double timeout);
    size_t read(uint8_t* destination, size_t count, double timeout);
    long write(const uint8_t* data, size_t length);
    int inWaiting() const;
    int outWaiting() const;
    bool performDTRReset();
    void clearInput();
    std::vector<std::string> availablePorts() const;
    std::string errorString() const;
    std::string portName() const;
    // How many reads have gone to sleep waiting for bytes, counted under the
    // buffer's lock just before the first sleep: once a test sees it move,
    // that reader waits, and whatever wakes readers reaches it.
    uint64_t readWaits() const { return m_readWaits; }

    bool setBaudRate(int baudRate);
    bool setDataBits(int bits);
    bool setParity(int parity);
    bool setStopBits(int stopBits);
    bool setFlowControl(int flowControl);
    bool setDTR(bool on);
    bool setRTS(bool on);
    bool setBreak(bool on);

signals:
    void dataReceived(QByteArray data);
    void errorOccurred(QString error);
    void portOpened();
    void portClosed();
    void deviceRemoved(QString reason);

public slots:
    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);

private:
    bool doOpen(const std::string& name, int baudRate);
    bool doClose();
    long doWrite(const QByteArray& bytes);
    bool doPerformDTRReset();
    void doClearInput();
    QByteArray readData(size_t count, double timeout);
    // Runs `fn` on the worker (directly when already there); false when the
    // worker thread does not run.
    bool onWorker(const std::function<void()>& fn) const;
    // A line-setting call of ours; its failure is a warning, not device loss.
    bool ownLineCall(const char* what, const std::function<bool()>& call);
    void setLastError(const QString& text);

    QSerialPort* m_serialPort = nullptr;
    ThreadCallRelay* m_relay = nullptr;
    mutable std::mutex m_bufferMutex;
    std::condition_variable m_dataReady;
    QByteArray m_readBuffer;
    std::atomic<bool> m_isOpen{false};
    std::atomic<bool> m_removalReported{false};
    std::atomic<uint64_t> m_readWaits{0};
    mutable std::mutex m_stateMutex;
    std::string m_portName;
    std::string m_lastError;
    // Worker-thread state of the two pseudo-terminal rules above.
    bool m_inOwnLineCall = false;
    int m_readErrorRun = 0;
};
