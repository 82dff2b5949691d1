#pragma once

#include "machine/transport/BaseStream.h"

#include <QAbstractSocket>
#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <mutex>

class QTcpSocket;
class QThread;
class QTimer;
class ThreadCallRelay;

// The stream of a machine reached over the network: one plain TCP
// connection, port 2222 unless the address names another. The link is
// unauthenticated because the machine's firmware speaks nothing else.
//
// The stream and its socket live on the thread "WifiSocketThread"; every
// operation may be called from any thread and does its socket work there
// through a blocking call relay. Received bytes wait in a buffer under a
// mutex until recv or getc takes them; the stream announces no data.
//
// A block transfer's exchange runs on the socket's thread (runTransfer):
// a request read there is answered there, without two hand-overs between
// threads per block. On that thread getc waits by running the thread's
// events, so the bytes it waits for, and every call relayed to the stream
// meanwhile (a close, a reconnect), are still handled; threadSafePutc
// writes at once, in the order of the exchange.
class WIFIStream : public BaseStream
{
    Q_OBJECT

public:
    static constexpr int kDefaultPort = 2222;
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    static constexpr int kRecvChunk = 1024;

    explicit WIFIStream(QObject* parent = nullptr);
    ~WIFIStream() override;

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
    void runTransfer(const std::function<void()>& exchange) override;
    ConnectionType getConnectionType() const override;
    std::string getConnectionInfo() const override;
    void pauseOtherOperations() override;
    void resumeOtherOperations() override;

    // Host, then optionally ":" and a decimal port of 1 to 65535 (2222
    // without one); an IPv6 host in brackets ("[fe80::1]:2222").
    static bool parseAddress(const std::string& address, QString& host, int& port);
    bool threadSafeSend(const Bytes& bytes);
    // Nothing while a transfer owns the stream: its bytes stay for getc.
    Bytes threadSafeRecv();
    // Only on the socket's thread.
    bool writeDirect(const QByteArray& data);

    // Limit of a connection attempt (5000 ms); tests shorten it.
    void setConnectTimeoutMs(int milliseconds) { m_connectTimeoutMs = milliseconds; }
    // Received bytes that no read has taken yet.
    int bufferedBytes() const;
    // How many getc calls have gone to sleep waiting for bytes, counted under
    // the buffer's lock just before the sleep: once a test sees it move, that
    // reader waits, and whatever wakes readers reaches it.
    uint64_t readWaits() const { return m_readWaits; }

private slots:
    void onConnected();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void onReadyRead();

private:
    bool openOnSocketThread(const std::string& address);
    bool writeOnSocketThread(const QByteArray& data);
    bool onSocketThread() const;
    Bytes getcOnSocketThread(size_t count, double timeout);
    // Takes `count` bytes from the front of the buffer; under the mutex.
    Bytes takeBuffered(size_t count);
    bool writeDirect(const char* data, qint64 size);
    void wakeReaders();

    QTcpSocket* m_socket = nullptr;
    QThread* m_socketThread = nullptr;
    ThreadCallRelay* m_relay = nullptr;
    // Ends a wait of getc on the socket's thread at its deadline.
    QTimer* m_waitTimer = nullptr;
    QByteArray m_readBuffer;
    mutable std::mutex m_bufferMutex;
    std::condition_variable m_dataReady;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_paused{false};
    std::atomic<int> m_connectTimeoutMs{kDefaultConnectTimeoutMs};
    std::atomic<uint64_t> m_readWaits{0};
};
