#pragma once

#include "libusbport/LibUsbPortGlobal.h"

#include <QIODevice>

class QUsbDevice;
class QUsbEndpointPrivate;

// A sequential QIODevice over one endpoint of an open QUsbDevice. Transfers
// are submitted on the caller's thread (or, while polling, on the event
// thread) and complete on the device's event thread, which emits readyRead,
// bytesWritten and error from there. The status text of a transfer reaches
// errorString() on the endpoint's own thread: set at once when the transfer
// ends there, otherwise once that thread's event loop has run.
class LIBUSBPORT_EXPORT QUsbEndpoint : public QIODevice
{
    Q_OBJECT
    Q_PROPERTY(Type type READ type)
    Q_PROPERTY(quint8 endpoint READ endpoint)
    Q_PROPERTY(bool polling READ polling WRITE setPolling)

public:
    enum Type : quint8 {
        controlEndpoint = 0,
        isochronousEndpoint = 1,
        bulkEndpoint = 2,
        interruptEndpoint = 3,
        streamEndpoint = 4
    };
    Q_ENUM(Type)

    enum Status : quint8 {
        transferCompleted = 0,
        transferError = 1,
        transferTimeout = 2,
        transferCanceled = 3,
        transferStall = 4,
        transferNoDevice = 5,
        transferOverflow = 6
    };
    Q_ENUM(Status)

    enum bmRequestType : quint8 {
        requestStandard = 0,
        requestClass = 32,
        requestVendor = 64,
        requestReserved = 96,
        recipientDevice = 0,
        recipientInterface = 1,
        recipientEndpoint = 2,
        recipientOther = 3
    };
    Q_ENUM(bmRequestType)

    enum bRequest : quint8 {
        requestGetStatus = 0,
        requestClearFeature = 1,
        requestSetFeature = 3,
        requestSetAddress = 5,
        requestGetDescriptor = 6,
        requestSetDescriptor = 7,
        requestGetConfiguration = 8,
        requestSetConfiguration = 9,
        requestGetInterface = 10,
        requestSetInterface = 11,
        requestSynchFrame = 12,
        requestSetSel = 48,
        requestIsochDelay = 49
    };
    Q_ENUM(bRequest)

    QUsbEndpoint(QUsbDevice* device, Type type, quint8 endpoint);
    ~QUsbEndpoint() override;

    bool isSequential() const override;
    bool open(QIODevice::OpenMode mode) override;
    void close() override;
    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    bool waitForReadyRead(int msecs) override;
    bool waitForBytesWritten(int msecs) override;

    Type type() const;
    quint8 endpoint() const;
    Status status() const;
    bool polling() const;
    void setPolling(bool enable);
    bool poll();

    // Writes the 8-byte setup packet of a control transfer at buffer.
    void makeControlPacket(char* buffer, bmRequestType requestType, bRequest request, quint16 value,
                           quint16 index, quint16 length) const;

signals:
    void error(QUsbEndpoint::Status error);

public slots:
    void cancelTransfer();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private slots:
    // Copies the status text last recorded into QIODevice's error string, on
    // the endpoint's own thread: QIODevice's text is not safe to write from
    // the event thread while the owner reads it.
    void sltApplyStatusText();

private:
    friend class QUsbEndpointPrivate;
    QUsbEndpointPrivate* d;
    QUsbDevice* m_device;
    Type m_type;
    quint8 m_endpoint;
};

Q_DECLARE_METATYPE(QUsbEndpoint::Status)
