#pragma once

#include "machine/transport/ConnectionType.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The byte pipe to a machine, whatever the link. Opened at an address,
// written, read and polled on the ordinary path; for the length of a block
// transfer reserved with pauseOtherOperations and driven through the
// thread-safe byte operations. Nothing throws across this interface:
// failures come back as false or an empty vector with one log line, later
// trouble as the concrete class's signals.
//
// Threads: the connection manager's thread calls open and close; the machine
// input/output thread calls send, recv and waitingForRecv; one transfer
// thread calls pauseOtherOperations, threadSafeGetc, threadSafePutc and
// resumeOtherOperations. Time-outs are seconds; a stream that waits
// truncates them to whole milliseconds.
class BaseStream : public QObject
{
    Q_OBJECT

public:
    using Bytes = std::vector<uint8_t>;
    // (block size, sequence number, number of blocks, 0), as the engine reports.
    using Progress = std::function<void(int, int, int, int)>;

    explicit BaseStream(QObject* parent = nullptr);
    ~BaseStream() override;

    virtual bool open(const std::string& address) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool send(const Bytes& bytes) = 0;
    virtual Bytes recv() = 0;
    virtual bool waitingForSend() const = 0;
    virtual bool waitingForRecv() const = 0;
    virtual Bytes getc(size_t count, double timeout);
    virtual void putc(const Bytes& bytes, double timeout);
    virtual Bytes threadSafeGetc(size_t count, double timeout);
    virtual void threadSafePutc(const Bytes& bytes);
    // Runs one block transfer's exchange (the engine driven over
    // threadSafeGetc and threadSafePutc) and returns once it has run; what it
    // throws reaches the caller. Here on the calling thread; a stream whose
    // bytes arrive on a thread of its own may run it there instead, so that
    // no request or block waits for a hand-over between threads.
    virtual void runTransfer(const std::function<void()>& exchange);
    virtual bool upload(const std::string& filePath, const std::string& md5, Progress progress);
    virtual bool download(const std::string& filePath, const std::string& md5, Progress progress);
    virtual void cancelProcess();
    virtual ConnectionType getConnectionType() const = 0;
    virtual std::string getConnectionInfo() const = 0;
    virtual void pauseOtherOperations() = 0;
    virtual void resumeOtherOperations() = 0;

signals:
    void connected();
    void disconnected();
    void errorOccurred(QString error);
    void dataReceived(QByteArray data);
};
