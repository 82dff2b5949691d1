#pragma once
// The BluFi frame format the machines' firmware speaks: building, checking
// and reading single frames and the payloads of the messages the client
// uses. The session state (sequences, reassembly) stays with the client.

#include "machine/ble/BlufiWifiItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

class BlufiSecurity;

namespace blufi {

// GATT layout of the machines' provisioning service.
constexpr const char* kServiceUuid = "0000ffff-0000-1000-8000-00805f9b34fb";
constexpr const char* kWriteUuid = "0000ff01-0000-1000-8000-00805f9b34fb";
constexpr const char* kNotifyUuid = "0000ff02-0000-1000-8000-00805f9b34fb";

// Type bytes: kind in bits 0-1, subtype in bits 2-7.
constexpr uint8_t kTypeAck = 0x00;
constexpr uint8_t kTypeSetSecurity = 0x04;
constexpr uint8_t kTypeSetOpMode = 0x08;
constexpr uint8_t kTypeConnectSta = 0x0C;
constexpr uint8_t kTypeGetStatus = 0x14;
constexpr uint8_t kTypeClose = 0x20;
constexpr uint8_t kTypeGetWifiList = 0x24;
constexpr uint8_t kTypeNegotiate = 0x01;
constexpr uint8_t kTypeStaSsid = 0x09;
constexpr uint8_t kTypeStaPassword = 0x0D;

constexpr uint8_t kKindControl = 0;
constexpr uint8_t kKindData = 1;
constexpr uint8_t kSubtypeNegotiate = 0;
constexpr uint8_t kSubtypeWifiState = 15;
constexpr uint8_t kSubtypeWifiList = 17;
constexpr uint8_t kSubtypeError = 18;

// Frame-control bits.
constexpr uint8_t kEncrypted = 0x01;
constexpr uint8_t kChecksum = 0x02;
constexpr uint8_t kAckRequested = 0x08;
constexpr uint8_t kMoreFragments = 0x10;

// Content bytes per frame so that no frame exceeds 128 bytes.
constexpr int kChunkWithChecksum = 120;
constexpr int kChunkWithoutChecksum = 122;
// A message reassembled beyond this is dropped: no machine report is near it.
constexpr int kMaxMessageBytes = 64 * 1024;

// The frame checksum over the sequence, the length byte and the plain data.
uint16_t frameChecksum(uint8_t sequence, uint8_t length, const QByteArray& plain);

// One frame; data is ciphered with the frame's sequence when encrypt is set.
// Returns an empty array when encryption is asked for data but the security
// object holds no key: nothing marked encrypted ever leaves in the clear.
QByteArray buildFrame(const BlufiSecurity& security, uint8_t type, bool encrypt, bool checksum,
                      bool requireAck, bool hasFrag, uint8_t sequence, const QByteArray& data);

// A received frame, checked against every bound.
struct ReceivedFrame
{
    uint8_t type = 0;
    uint8_t frameControl = 0;
    uint8_t sequence = 0;
    QByteArray data; // deciphered, fragment prefix included
};

enum class ReadResult { Ok, TooShort, LengthBeyondData, MissingChecksum, ChecksumMismatch };

// Reads a frame whose header (4 bytes) is there; the sequence is read even
// when the rest fails, since the caller tracks gaps before checking.
ReadResult readFrame(const QByteArray& bytes, const BlufiSecurity& security, ReceivedFrame& out);

// UTF-8 with space ? * ! ~ mapped to 0x01..0x05, as the firmware expects.
QByteArray escapeText(const QString& text);

// Entries of length L, a signed RSSI byte and L-1 bytes of SSID; entries with
// an empty SSID are skipped; one running past the data, or of length 0,
// ends the walk.
QList<BlufiWifiItem> parseWifiList(const QByteArray& data);

} // namespace blufi
