#include "machine/ble/BlufiFrames.h"

#include "machine/ble/BlufiSecurity.h"

namespace blufi {

uint16_t frameChecksum(uint8_t sequence, uint8_t length, const QByteArray& plain)
{
    const uint8_t header[2] = {sequence, length};
    const uint16_t crc = BlufiSecurity::calcCRC(0, header, 2);
    return BlufiSecurity::calcCRC(crc, reinterpret_cast<const uint8_t*>(plain.constData()),
                                  plain.size());
}

QByteArray buildFrame(const BlufiSecurity& security, uint8_t type, bool encrypt, bool checksum,
                      bool requireAck, bool hasFrag, uint8_t sequence, const QByteArray& data)
{
    if (encrypt && !data.isEmpty() && !security.hasKey())
        return {};
    uint8_t control = 0;
    if (encrypt)
        control |= kEncrypted;
    if (checksum)
        control |= kChecksum;
    if (requireAck)
        control |= kAckRequested;
    if (hasFrag)
        control |= kMoreFragments;
    const auto length = static_cast<uint8_t>(data.size() & 0xFF);
    QByteArray frame;
    frame.reserve(data.size() + 6);
    frame.append(static_cast<char>(type));
    frame.append(static_cast<char>(control));
    frame.append(static_cast<char>(sequence));
    frame.append(static_cast<char>(length));
    frame.append(encrypt && !data.isEmpty() ? security.encrypt(data, sequence) : data);
    if (checksum) {
        const uint16_t crc = frameChecksum(sequence, length, data);
        frame.append(static_cast<char>(crc & 0xFF));
        frame.append(static_cast<char>(crc >> 8));
    }
    return frame;
}

ReadResult readFrame(const QByteArray& bytes, const BlufiSecurity& security, ReceivedFrame& out)
{
    if (bytes.size() < 4)
        return ReadResult::TooShort;
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.constData());
    out.type = raw[0];
    out.frameControl = raw[1];
    out.sequence = raw[2];
    const int length = raw[3];
    if (bytes.size() < 4 + length)
        return ReadResult::LengthBeyondData;
    const bool hasChecksum = out.frameControl & kChecksum;
    if (hasChecksum && bytes.size() < 4 + length + 2)
        return ReadResult::MissingChecksum;
    out.data = bytes.mid(4, length);
    if (out.frameControl & kEncrypted)
        out.data = security.decrypt(out.data, out.sequence);
    if (hasChecksum) {
        const uint16_t expected =
            static_cast<uint16_t>(raw[4 + length] | (raw[4 + length + 1] << 8));
        if (frameChecksum(out.sequence, static_cast<uint8_t>(length), out.data) != expected)
            return ReadResult::ChecksumMismatch;
    }
    return ReadResult::Ok;
}

QByteArray escapeText(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    for (char& c : bytes) {
        switch (c) {
        case ' ':
            c = 0x01;
            break;
        case '?':
            c = 0x02;
            break;
        case '*':
            c = 0x03;
            break;
        case '!':
            c = 0x04;
            break;
        case '~':
            c = 0x05;
            break;
        default:
            break;
        }
    }
    return bytes;
}

QList<BlufiWifiItem> parseWifiList(const QByteArray& data)
{
    QList<BlufiWifiItem> items;
    const auto* raw = reinterpret_cast<const uint8_t*>(data.constData());
    int offset = 0;
    while (data.size() - offset >= 2) {
        const int length = raw[offset];
        // A zero length cannot hold its RSSI byte: the list is malformed from
        // here on, and what came before is kept.
        if (length == 0)
            break;
        const int end = offset + 1 + length;
        if (end > data.size())
            break;
        BlufiWifiItem item;
        item.rssi = static_cast<int8_t>(raw[offset + 1]);
        QByteArray ssid = data.mid(offset + 2, length - 1);
        const int zero = ssid.indexOf('\0');
        if (zero >= 0)
            ssid.truncate(zero);
        item.ssid = QString::fromUtf8(ssid);
        if (!item.ssid.isEmpty())
            items.append(item);
        offset = end;
    }
    return items;
}

} // namespace blufi
