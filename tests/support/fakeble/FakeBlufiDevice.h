#pragma once
// A machine's provisioning service on a fake peripheral: service 0xFFFF,
// frames written to 0xFF01 and answers notified on 0xFF02, with a codec,
// checksum and key agreement of its own (Mbed TLS big numbers directly), so
// that it checks the client rather than mirroring it. It answers the
// negotiation with its public value in fragments, and the Wi-Fi state
// (0x3D), list (0x45) and error (0x49) messages; a fault plan bends its
// answers.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class FakeBlePeripheral;

class FakeBlufiDevice
{
public:
    // The salt tests share with their clients (64 hexadecimal digits).
    static const char* const kTestSaltHex;

    struct Network
    {
        QString ssid;
        int rssi = 0;
    };

    struct FaultPlan
    {
        bool badChecksum = false;      // every checksummed answer carries a wrong one
        bool skipSequence = false;     // the second answer skips a sequence number
        bool wrongSalt = false;        // derives its key with another salt
        bool zeroLengthEntry = false;  // the Wi-Fi list holds an entry of length 0
        bool endlessFragments = false; // the public value never ends (beyond 64 KiB)
        bool disconnect = false;       // drops the link when the values arrive
        bool errorReport = false;      // answers the list request with error 0x07
    };

    explicit FakeBlufiDevice(std::shared_ptr<FakeBlePeripheral> peripheral);
    ~FakeBlufiDevice();
    FakeBlufiDevice(const FakeBlufiDevice&) = delete;
    FakeBlufiDevice& operator=(const FakeBlufiDevice&) = delete;

    void setFaults(const FaultPlan& plan);
    void setNetworks(QList<Network> list);
    void setSalt(const QByteArray& salt32);
    // Called (on the writer's thread) once the machine was told to join.
    void setOnJoin(std::function<void(QString ssid, QString password)> callback);

    // The key agreement alone: takes the client's P, G and Y and returns the
    // device's public value, padded to the length of P.
    QByteArray agree(const QByteArray& p, const QByteArray& g, const QByteArray& y);

    QByteArray key() const;
    QString ssid() const;
    QString password() const;
    bool secured() const;
    bool closeReceived() const;
    bool joined() const;
    int checksumFailures() const;
    int framesReceived() const;
    int opMode() const;
    // Raw frames as written, for byte-level checks.
    std::vector<QByteArray> frames() const;
    void clearFrames();

    // The device's own checksum, bit by bit.
    static uint16_t checksum(const QByteArray& bytes, uint16_t start = 0);

private:
    void onWrite(const QByteArray& frame);
    void onMessage(uint8_t type, const QByteArray& data);
    void answer(uint8_t type, const QByteArray& data, bool secure);
    void answerFragmented(uint8_t type, const QByteArray& data, int chunk, bool endless);
    void send(uint8_t type, uint8_t control, const QByteArray& data);
    QByteArray cipher(const QByteArray& data, uint8_t sequence, bool encrypt) const;

    std::weak_ptr<FakeBlePeripheral> link;
    mutable std::mutex mutex;
    FaultPlan faults;
    QList<Network> networks;
    QByteArray salt;
    QByteArray sessionKey;
    QByteArray reassembly;
    uint8_t sendSequence = 0;
    bool isSecured = false;
    bool closed = false;
    bool hasJoined = false;
    bool skipped = false;
    int opModeValue = 0;
    int staConn = 1;
    int crcFailures = 0;
    int received = 0;
    QString stationSsid;
    QString stationPassword;
    std::vector<QByteArray> written;
    std::function<void(QString, QString)> onJoin;
};
