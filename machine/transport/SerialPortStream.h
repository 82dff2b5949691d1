#pragma once

#include "machine/transport/BaseStream.h"

#include <atomic>
#include <memory>
#include <mutex>

class QThread;
class SerialPort;
class XMODEM;

// The stream of a machine on a serial line (115200 baud, 8N1, no flow
// control, DTR pulsed on every open). It owns a serial port worker on the
// thread "SerialPortIO" and a block transfer engine for its own upload and
// download. While paused, the ordinary path (send, recv, waitingForRecv)
// holds back; getc and putc keep working for the transfer.
class SerialPortStream : public BaseStream
{
    Q_OBJECT

public:
    static constexpr int kBaudRate = 115200;
    static constexpr int kClosePauseMs = 500;
    static constexpr unsigned long kThreadQuitWaitMs = 3000;

    explicit SerialPortStream(QObject* parent = nullptr);
    ~SerialPortStream() override;

    bool open(const std::string& address) override;
    void close() override;
    bool isOpen() const override;
    bool send(const Bytes& bytes) override;
    Bytes recv() override;
    bool waitingForSend() const override;
    bool waitingForRecv() const override;
    Bytes getc(size_t count, double timeout) override;
    void putc(const Bytes& bytes, double timeout) override;
    Bytes threadSafeGetc(size_t count, double timeout) override;
    void threadSafePutc(const Bytes& bytes) override;
    // The download is written beside filePath and replaces it only when every
    // block arrived, so an existing file survives an MD5 match and every failure.
    bool upload(const std::string& filePath, const std::string& md5, Progress progress) override;
    bool download(const std::string& filePath, const std::string& md5, Progress progress) override;
    void cancelProcess() override;
    ConnectionType getConnectionType() const override;
    std::string getConnectionInfo() const override;
    void pauseOtherOperations() override;
    void resumeOtherOperations() override;

    bool performDTRReset();
    std::string getPortName() const;
    // Reads that have gone to sleep waiting for bytes (SerialPort::readWaits).
    uint64_t readWaits() const;
    // The stream's own engine, for tests that shorten its limits.
    XMODEM* engine() const { return m_xmodem.get(); }

signals:
    void portOpened();
    void portClosed();
    void deviceRemoved(QString reason);

private slots:
    void onPortOpened();
    void onPortClosed();
    void onSerialError(QString error);
    void onSerialDeviceRemoved(QString reason);

private:
    void initializeModem();

    QThread* m_thread = nullptr;
    SerialPort* m_serialPort = nullptr;
    std::unique_ptr<XMODEM> m_xmodem;
    std::mutex m_mutex;
    std::atomic<bool> m_paused{false};
};
