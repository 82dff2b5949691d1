#pragma once
// The cryptographic state of one BluFi session: the Diffie-Hellman key
// agreement the machines' firmware answers, a seeded random generator, the
// 16-byte session key, the payload cipher and the frame checksum.
//
// The 1024-bit group, the MD5 derivation and the sequence-number IV are
// BluFi's own and kept because the machines require them. The prime comes
// from the settings (default: the second Oakley group) and so does the key
// salt, which has no default: without it no key is ever derived, and no
// payload is ever marked encrypted.
//
// Not thread-safe: each client owns one and uses it on the BLE thread.

#include "machine/ble/BlufiKeySettings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class BlufiSecurity
{
public:
    // RFC 2409's second Oakley group, 128 bytes.
    static const char* const kDefaultPrimeHex;

    explicit BlufiSecurity(const BlufiKeySettings& settings = {});
    ~BlufiSecurity();
    BlufiSecurity(const BlufiSecurity&) = delete;
    BlufiSecurity& operator=(const BlufiSecurity&) = delete;

    // Reads P and G again; the length of P in bytes (0 when the prime
    // setting is not usable).
    int initDH();
    // False when the prime setting is refused: it must be a hexadecimal
    // prime of at least 1024 bits (a smaller group is broken in hours).
    bool primeValid() const;
    // Why it is refused, to follow the setting's name in a message ("is not
    // a prime"); empty when it is usable.
    QString primeRefusal() const;
    // False when "Blufi/keySalt" is empty or not 64 hexadecimal digits.
    bool hasSalt() const;

    QByteArray getPBytes() const;
    QByteArray getGBytes() const;
    // A fresh key pair; y gets the public value, padded to the length of P.
    bool GetYBytesChecked(QByteArray& y);
    // The same; empty on failure.
    QByteArray getYBytes();

    // Derives the session key from the machine's public value; false (and
    // no key) when the value or the state does not allow it.
    bool ComputeSharedKeyChecked(const QByteArray& peerY);
    // Kept for its callers' names: the same derivation and its real result.
    bool computeSharedKey(const QByteArray& peerY);

    bool hasKey() const { return !key.isEmpty(); }
    // Tests compare it with the peer's; never logged.
    const QByteArray& sessionKey() const { return key; }

    // With no key both return their input unchanged; callers that must not
    // send in the clear check hasKey() first.
    QByteArray encrypt(const QByteArray& data, uint8_t sequence) const;
    QByteArray decrypt(const QByteArray& data, uint8_t sequence) const;

    // CRC-16 of polynomial 0x1021, complemented on entry and exit, so that
    // two calls chain as one.
    static uint16_t calcCRC(uint16_t crc, const uint8_t* data, int length);

private:
    struct State;
    std::unique_ptr<State> state;
    QByteArray key;
};
