// The message layer of BlufiClient: building, fragmenting and sending
// frames, checking and reassembling received ones, and the messages of a
// provisioning run.
#include "machine/ble/BlufiClient.h"

#include "machine/ble/BlufiFrames.h"
#include "machine/protocol/Logger.h"

#include <exception>

namespace {

void appendLength16(QByteArray& out, int length)
{
    out.append(static_cast<char>((length >> 8) & 0xFF));
    out.append(static_cast<char>(length & 0xFF));
}

QString hexByte(uint8_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}

} // namespace

uint8_t BlufiClient::generateSendSequence()
{
    return ++state.sendSequence;
}

QByteArray BlufiClient::getPostBytes(uint8_t type, bool encrypt, bool checksum, bool requireAck,
                                     bool hasFrag, uint8_t sequence, const QByteArray& data) const
{
    return blufi::buildFrame(keys, type, encrypt, checksum, requireAck, hasFrag, sequence, data);
}

bool BlufiClient::writeFrame(const QByteArray& frame)
{
    if (frame.isEmpty()) {
        // Only a frame marked encrypted without a session key is refused.
        Logger::warn("BluFi frame refused: no session key to encrypt it");
        return false;
    }
    try {
        peripheral.write_request(blufi::kServiceUuid, blufi::kWriteUuid, frame.toStdString());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void BlufiClient::post(bool encrypt, bool checksum, bool requireAck, uint8_t type,
                       const QByteArray& data)
{
    if (isAborted())
        return;
    if (!data.isEmpty()) {
        postContainData(encrypt, checksum, requireAck, type, data);
        return;
    }
    const QByteArray frame =
        getPostBytes(type, encrypt, checksum, requireAck, false, generateSendSequence(), data);
    if (isAborted())
        return;
    if (!writeFrame(frame))
        Logger::warn("Failed to post BluFi packet");
}

void BlufiClient::postContainData(bool encrypt, bool checksum, bool requireAck, uint8_t type,
                                  const QByteArray& data)
{
    if (isAborted() || data.isEmpty())
        return;
    const int chunkSize = checksum ? blufi::kChunkWithChecksum : blufi::kChunkWithoutChecksum;
    int offset = 0;
    while (!isAborted() && offset < data.size()) {
        const int remaining = data.size() - offset;
        const int length = std::min(chunkSize, remaining);
        QByteArray chunk = data.mid(offset, length);
        const uint8_t sequence = generateSendSequence();
        const bool more = remaining > length;
        if (more) {
            QByteArray prefixed;
            prefixed.append(static_cast<char>(remaining & 0xFF));
            prefixed.append(static_cast<char>((remaining >> 8) & 0xFF));
            prefixed.append(chunk);
            chunk = prefixed;
        }
        const QByteArray frame =
            getPostBytes(type, encrypt, checksum, requireAck, more, sequence, chunk);
        if (isAborted())
            return;
        offset += length;
        if (!writeFrame(frame)) {
            Logger::warn("Failed to send BluFi ContainData packet");
            continue;
        }
        pace(50);
    }
}

void BlufiClient::parseNotification(const QByteArray& frame)
{
    if (isAborted() || frame.size() <= 3)
        return;
    const auto sequence = static_cast<uint8_t>(frame[2]);
    if (state.lastReceivedSequence >= 0) {
        const int expected = (state.lastReceivedSequence + 1) % 256;
        if (sequence != expected)
            emit logMessage(
                QStringLiteral("Warning: seq %1 != expected %2").arg(sequence).arg(expected));
    }
    state.lastReceivedSequence = sequence;

    blufi::ReceivedFrame received;
    switch (blufi::readFrame(frame, keys, received)) {
    case blufi::ReadResult::Ok:
        break;
    case blufi::ReadResult::TooShort:
        return;
    case blufi::ReadResult::LengthBeyondData:
        emit logMessage(
            QStringLiteral("Error: BluFi frame shorter than its length byte; dropped."));
        return;
    case blufi::ReadResult::MissingChecksum:
        emit logMessage(QStringLiteral("Error: BluFi frame without its checksum; dropped."));
        return;
    case blufi::ReadResult::ChecksumMismatch:
        emit logMessage(QStringLiteral("CRC Check Failed!"));
        return;
    }

    const bool more = received.frameControl & blufi::kMoreFragments;
    if (more && received.data.size() < 2) {
        emit logMessage(QStringLiteral("Error: BluFi fragment shorter than its prefix; dropped."));
        return;
    }
    const QByteArray content = more ? received.data.mid(2) : received.data;
    if (state.reassembly.size() + content.size() > blufi::kMaxMessageBytes) {
        emit logMessage(QStringLiteral("Error: BluFi message longer than 64 KiB; dropped."));
        state.reassembly.clear();
        return;
    }
    state.reassembly.append(content);
    if (more)
        return;
    const QByteArray message = state.reassembly;
    state.reassembly.clear();
    dispatchDecryptedPacket(received.type & 0x03, received.type >> 2, message);
}

void BlufiClient::dispatchDecryptedPacket(uint8_t kind, uint8_t subtype, const QByteArray& data)
{
    if (kind == blufi::kKindData) {
        switch (subtype) {
        case blufi::kSubtypeNegotiate:
            if (!keys.ComputeSharedKeyChecked(data))
                return;
            emit logMessage(QStringLiteral("DH Negotiation successful. Shared key generated."));
            post(false, true, state.requireAck, blufi::kTypeSetSecurity, QByteArray(1, '\x03'));
            state.encrypt = true;
            state.checksum = true;
            emit logMessage(QStringLiteral("Security Mode Set (Encrypted + Checksum)."));
            emit securityNegotiated(true);
            return;
        case blufi::kSubtypeWifiState:
            parseWifiState(data);
            return;
        case blufi::kSubtypeWifiList:
            emit logMessage(QStringLiteral("Received WiFi List packet."));
            parseWifiListPacket(data);
            return;
        case blufi::kSubtypeError:
            if (!data.isEmpty())
                emit logMessage(QStringLiteral("Blufi error data, error code: 0x%1")
                                    .arg(hexByte(static_cast<uint8_t>(data[0]))));
            return;
        default:
            emit logMessage(QStringLiteral("Unknown Data SubType: 0x%1").arg(hexByte(subtype)));
            return;
        }
    }
    if (kind == blufi::kKindControl && subtype == 0 && !data.isEmpty())
        emit logMessage(
            QStringLiteral("Received ACK for seq: %1").arg(static_cast<uint8_t>(data[0])));
}

void BlufiClient::parseWifiState(const QByteArray& data)
{
    if (data.size() < 3) {
        emit logMessage(QStringLiteral("Error: Invalid wifi state data length."));
        return;
    }
    const auto station = static_cast<uint8_t>(data[1]);
    {
        std::lock_guard<std::mutex> lock(wifiMutex);
        wifiState[QStringLiteral("opMode")] = static_cast<int>(static_cast<uint8_t>(data[0]));
        wifiState[QStringLiteral("staConn")] = static_cast<int>(station);
        wifiState[QStringLiteral("softAPConn")] = static_cast<int>(static_cast<uint8_t>(data[2]));
    }
    // The Wi-Fi setup page polls the state; the step-by-step tool window
    // follows this signal instead.
    emit wifiConnectionResult(station);
}

void BlufiClient::parseWifiListPacket(const QByteArray& data)
{
    const QList<BlufiWifiItem> items = blufi::parseWifiList(data);
    emit logMessage(QStringLiteral("Parsed %1 WiFi networks.").arg(items.size()));
    emit wifiListReceived(items);
}

bool BlufiClient::negotiateSecurity()
{
    if (isAborted())
        return false;
    // The key material is the settings'; without it no key can match the
    // machine's, so nothing is sent.
    if (!keys.primeValid()) {
        emit logMessage(
            QStringLiteral("Error: Security negotiation refused: the setting \"%1\" %2; it must "
                           "be a hexadecimal prime of at least 1024 bits.")
                .arg(QLatin1String(BlufiKeySettings::kPrimeKey), keys.primeRefusal()));
        return false;
    }
    if (!keys.hasSalt()) {
        emit logMessage(QStringLiteral(
            "Error: Security negotiation refused: the setting \"Blufi/keySalt\" does not hold 64 "
            "hexadecimal digits."));
        return false;
    }
    const QByteArray p = keys.getPBytes();
    const QByteArray g = keys.getGBytes();
    QByteArray y;
    if (!keys.GetYBytesChecked(y)) {
        emit logMessage(QStringLiteral("Error: Failed to get Y bytes for security negotiation."));
        return false;
    }
    QByteArray announce(1, '\x00');
    appendLength16(announce, p.size() + g.size() + y.size() + 6);
    post(false, false, state.requireAck, blufi::kTypeNegotiate, announce);
    pace(100);
    QByteArray values(1, '\x01');
    const QByteArray* parts[] = {&p, &g, &y};
    for (const QByteArray* part : parts) {
        appendLength16(values, part->size());
        values.append(*part);
    }
    post(false, false, state.requireAck, blufi::kTypeNegotiate, values);
    return true;
}

void BlufiClient::postStaWifiInfo(QString ssid, QString pwd)
{
    if (!keys.hasKey() || !state.encrypt) {
        emit logMessage(
            QStringLiteral("Error: Cannot send WiFi settings before security negotiation."));
        return;
    }
    const QByteArray escapedSsid = blufi::escapeText(ssid);
    const QByteArray escapedPassword = blufi::escapeText(pwd);
    emit logMessage(QStringLiteral("正在发送无线网络名称..."));
    post(state.encrypt, state.checksum, state.requireAck, blufi::kTypeStaSsid, escapedSsid);
    emit logMessage(QStringLiteral("Sending Password..."));
    post(state.encrypt, state.checksum, state.requireAck, blufi::kTypeStaPassword, escapedPassword);
    post(false, false, state.requireAck, blufi::kTypeConnectSta, {});
    pace(1000);
    emit logMessage(QStringLiteral("Setting Operation Mode to STA..."));
    post(state.encrypt, state.checksum, state.requireAck, blufi::kTypeSetOpMode,
         QByteArray(1, '\x01'));
    pace(1000);
}

void BlufiClient::requestWifiScan()
{
    if (!state.encrypt) {
        emit logMessage(QStringLiteral("Error: Cannot scan WiFi before security negotiation."));
        return;
    }
    emit logMessage(QStringLiteral("Requesting device to scan WiFi networks..."));
    post(false, state.checksum, state.requireAck, blufi::kTypeGetWifiList, {});
}

void BlufiClient::checkWifiStatus()
{
    emit logMessage(QStringLiteral("Querying WiFi Status..."));
    post(state.encrypt, state.checksum, state.requireAck, blufi::kTypeGetStatus, {});
}
