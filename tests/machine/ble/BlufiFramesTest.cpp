// The BluFi message layer: the frames the client writes, byte for byte, and
// what it makes of the frames it receives, including the malformed ones.
#include "machine/ble/BlufiFrames.h"
#include "machine/ble/BlufiSecurity.h"
#include "tests/machine/ble/BleTestRig.h"

#include <gtest/gtest.h>

namespace {

using ble_test::LoggedClient;
using ble_test::Rig;

// Takes ints so that bytes above 0x7F can be written as they are, without a narrowing error; the
// cast keeps the low eight bits.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

QByteArray toBytes(const std::string& s)
{
    // The size is passed because frames contain zero bytes, at which a plain C string would end.
    return QByteArray(s.data(), static_cast<int>(s.size()));
}

// A received frame as the machine would send it, unencrypted.
QByteArray machineFrame(uint8_t type, uint8_t control, uint8_t sequence, const QByteArray& data,
                        bool withChecksum = false)
{
    // The length byte counts the data alone, not the two checksum bytes. Type 0x3D, sequence 5 and
    // data 01 00 give 3D 00 05 02 01 00.
    QByteArray frame = bytesOf({type, control, sequence, static_cast<int>(data.size())}) + data;
    if (withChecksum) {
        // The checksum covers sequence, length and data but not type or control, and goes out low
        // byte first.
        const uint16_t crc =
            blufi::frameChecksum(sequence, static_cast<uint8_t>(data.size()), data);
        frame.append(static_cast<char>(crc & 0xFF));
        frame.append(static_cast<char>(crc >> 8));
    }
    return frame;
}

// A client on the scripted rig in one of two states. connect() leaves the negotiation waiting in
// the event loop, so a test that pumps no events stays before it; negotiate() pumps until it is
// done.
class BlufiFrames : public ::testing::Test
{
protected:
    // Connected and subscribed, the negotiation not yet run.
    void connect()
    {
        // The helper returns void because the ASSERT macros compile only in such functions.
        ASSERT_TRUE(rig.cacheMachine());
        QMetaObject::invokeMethod(&logged.client, "connectToDevice", Qt::DirectConnection,
                                  Q_ARG(QString, QString::fromLatin1(ble_test::kMachineAddress)));
        ASSERT_EQ(logged.ups, 1);
    }
    void negotiate()
    {
        connect();
        ASSERT_TRUE(
            testwait::pumpUntil("security negotiated", [this] { return logged.negotiated == 1; }));
    }
    // Holds all writes since the rig was made, the negotiation's among them, so tests count from
    // the back or compare sizes.
    std::vector<QByteArray> written() const
    {
        std::vector<QByteArray> frames;
        for (const auto& w : rig.machine->writes())
            frames.push_back(toBytes(w.second));
        return frames;
    }

    Rig rig;
    LoggedClient logged;
};

TEST_F(BlufiFrames, SequenceStartsAtZeroAfterAResetAndWrapsAfter256)
{
    connect();
    BlufiClient& client = logged.client;
    client.resetForConnection();
    EXPECT_EQ(client.generateSendSequence(), 0);
    // Resets a counter that has already been used, so the loop has to start at 0 again. It takes
    // the 256 values 0 to 255 and the next call wraps to 0.
    client.resetForConnection();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(client.generateSendSequence(), i);
    EXPECT_EQ(client.generateSendSequence(), 0);
}

TEST_F(BlufiFrames, NegotiationGoesOutAsOneAnnouncementAndThreeFragments)
{
    connect();
    // Called directly instead of waiting for the scheduled run, so the frames can be read on the
    // next line.
    logged.client.negotiateSecurity();
    const std::vector<QByteArray> frames = written();
    ASSERT_GE(frames.size(), 4u);
    // The last two data bytes, 0x0107, are 263: the 264 bytes that follow less their leading type
    // byte.
    EXPECT_EQ(frames[0], bytesOf({0x01, 0x00, 0x00, 0x03, 0x00, 0x01, 0x07}));
    // 264 bytes: 124 and 124 with the fragment bit and the remaining count,
    // then 20 without.
    const QByteArray& a = frames[1];
    const QByteArray& b = frames[2];
    const QByteArray& c = frames[3];
    // The length 124 is a 2-byte prefix plus 122 bytes of content. The prefix gives what remains,
    // this fragment included, low byte first: 0x0108 is 264, then 264 - 122 = 142 is 0x008E, which
    // leaves 20 for the last frame.
    EXPECT_EQ(a.left(4), bytesOf({0x01, 0x10, 0x01, 124}));
    EXPECT_EQ(a.mid(4, 2), bytesOf({0x08, 0x01}));
    EXPECT_EQ(b.left(4), bytesOf({0x01, 0x10, 0x02, 124}));
    EXPECT_EQ(b.mid(4, 2), bytesOf({0x8E, 0x00}));
    EXPECT_EQ(c.left(4), bytesOf({0x01, 0x00, 0x03, 20}));
    EXPECT_EQ(a.size(), 128);
    EXPECT_EQ(c.size(), 24);
    // Skips header and prefix in the first two frames but only the header in the last, which has
    // no prefix: 122 + 122 + 20 = 264.
    const QByteArray content = a.mid(6) + b.mid(6) + c.mid(4);
    ASSERT_EQ(content.size(), 264);
    // Inside the content the lengths are high byte first, unlike the prefixes: 0x0080 announces
    // the 128 bytes of the prime at offset 3, and 0x0001 at offset 131 the single generator byte
    // 2.
    EXPECT_EQ(content.left(3), bytesOf({0x01, 0x00, 0x80}));
    EXPECT_EQ(content.mid(3, 128), logged.client.security().getPBytes());
    EXPECT_EQ(content.mid(131, 3), bytesOf({0x00, 0x01, 0x02}));
}

TEST_F(BlufiFrames, AfterNegotiationControlAndDataFramesCarryTheirSettings)
{
    negotiate();
    ASSERT_TRUE(logged.client.security().hasKey());
    EXPECT_EQ(logged.client.security().sessionKey(), rig.device->key());
    EXPECT_EQ(logged.count("DH Negotiation successful. Shared key generated."), 1);
    EXPECT_EQ(logged.count("Security Mode Set (Encrypted + Checksum)."), 1);

    std::vector<QByteArray> frames = written();
    // The last frame of the negotiation: four header bytes, one data byte and two of checksum. Its
    // sequence is compared with itself, as only the other bytes are fixed here.
    const QByteArray setSecurity = frames.back();
    ASSERT_EQ(setSecurity.size(), 7);
    EXPECT_EQ(setSecurity.left(5), bytesOf({0x04, 0x02, setSecurity[2], 0x01, 0x03}));
    const uint16_t crc =
        blufi::frameChecksum(static_cast<uint8_t>(setSecurity[2]), 1, bytesOf({3}));
    EXPECT_EQ(setSecurity.mid(5), bytesOf({crc & 0xFF, crc >> 8}));

    logged.client.checkWifiStatus();
    logged.client.requestWifiScan();
    logged.client.post(true, true, false, blufi::kTypeStaSsid, "ab");
    frames = written();
    // Each of the three calls writes one frame, so they are the last three in call order.
    const QByteArray status = frames[frames.size() - 3];
    const QByteArray list = frames[frames.size() - 2];
    const QByteArray data = frames.back();
    // Header and checksum only. The frame is marked encrypted, but with no data the checksum
    // covers just the sequence and a length of 0.
    EXPECT_EQ(status.size(), 6);
    EXPECT_EQ(status[0], 0x14);
    EXPECT_EQ(status[1], 0x03);
    EXPECT_EQ(status[3], 0x00);
    const uint16_t statusCrc = blufi::frameChecksum(static_cast<uint8_t>(status[2]), 0, {});
    EXPECT_EQ(status.mid(4), bytesOf({statusCrc & 0xFF, statusCrc >> 8}));
    // The list request is checked but not encrypted, control 0x02, while the status request and
    // the data frame set both bits, 0x03.
    EXPECT_EQ(list[0], 0x24);
    EXPECT_EQ(list[1], 0x02);
    EXPECT_EQ(data[1], 0x03);
    // The data left encrypted: not the plain bytes.
    EXPECT_NE(data.mid(4, 2), QByteArray("ab"));
    EXPECT_EQ(rig.device->checksumFailures(), 0);
}

TEST_F(BlufiFrames, StationSettingsAreEscapedEncryptedAndTheMachineReadsThem)
{
    negotiate();
    EXPECT_EQ(blufi::escapeText(QStringLiteral("ab cde?")),
              bytesOf({0x61, 0x62, 1, 0x63, 0x64, 0x65, 2}));
    EXPECT_EQ(blufi::escapeText(QStringLiteral("*!~")), bytesOf({3, 4, 5}));
    // One call sends the op mode, the name, the password and the connect message. The fake machine
    // takes each write at once, so its fields can be read without pumping.
    logged.client.postStaWifiInfo(QStringLiteral("ab cde?"), QStringLiteral("pa ss*!~w"));
    EXPECT_EQ(rig.device->ssid(), QStringLiteral("ab cde?"));
    EXPECT_EQ(rig.device->password(), QStringLiteral("pa ss*!~w"));
    EXPECT_EQ(rig.device->opMode(), 1);
    EXPECT_TRUE(rig.device->joined());
    for (const QString& line : logged.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("pa ss"))) << line.toStdString();
    // The connect message is control, unencrypted, unchecked.
    bool sawConnect = false;
    for (const QByteArray& frame : written())
        if (frame[0] == 0x0C) {
            // Without this flag the loop would pass even if no connect message had been written.
            sawConnect = true;
            EXPECT_EQ(frame[1], 0x00);
        }
    EXPECT_TRUE(sawConnect);
}

TEST_F(BlufiFrames, NothingSecretLeavesBeforeNegotiation)
{
    connect();
    // Taken before the refused calls; an equal size afterwards shows that they wrote nothing at
    // all.
    const size_t before = written().size();
    logged.client.postStaWifiInfo(QStringLiteral("Shop"), QStringLiteral("secret"));
    logged.client.requestWifiScan();
    EXPECT_EQ(written().size(), before);
    EXPECT_EQ(logged.count("Error: Cannot send WiFi settings before security negotiation."), 1);
    EXPECT_EQ(logged.count("Error: Cannot scan WiFi before security negotiation."), 1);
    // A frame marked encrypted without a key is refused, not sent in clear.
    logged.client.post(true, true, false, blufi::kTypeStaPassword, "secret");
    EXPECT_EQ(written().size(), before);
    // The same refusal one layer down: asked for encryption without a key, buildFrame() returns an
    // empty frame.
    BlufiSecurity keyless(blufi_test::testKeys());
    EXPECT_TRUE(blufi::buildFrame(keyless, 0x0D, true, false, false, false, 0, "secret").isEmpty());
}

TEST_F(BlufiFrames, ReceivedFramesAreCheckedReassembledAndDispatched)
{
    connect();
    BlufiClient& client = logged.client;
    client.resetForConnection();
    // A checksum that does not match drops the frame.
    QByteArray bad = machineFrame(0x3D, 0x02, 0, bytesOf({1, 0, 0}), true);
    // Flips one bit in the high checksum byte and leaves the data intact.
    bad[bad.size() - 1] = static_cast<char>(bad[bad.size() - 1] ^ 0x40);
    client.parseNotification(bad);
    EXPECT_EQ(logged.count("CRC Check Failed!"), 1);
    EXPECT_TRUE(client.getWifiState().isEmpty());
    // A gap is logged and the frame used.
    client.parseNotification(machineFrame(0x3D, 0x02, 2, bytesOf({1, 0, 0}), true));
    // The warning expects 1 although frame 0 was dropped, so a frame with a bad checksum still
    // uses up its number.
    EXPECT_EQ(logged.count("Warning: seq 2 != expected 1"), 1);
    EXPECT_EQ(client.getWifiState().value("opMode").toInt(), 1);
    EXPECT_EQ(client.getWifiState().value("staConn").toInt(), 0);
    EXPECT_EQ(client.getWifiState().value("softAPConn").toInt(), 0);
    // Fragments: prefixes are not content; dispatched on the last one.
    const QByteArray listData = bytesOf({5, 0xC4, 'S', 'h', 'o', 'p', 1, 0xD0});
    // The split falls inside the name, after 05 C4 'S', so neither part is a list by itself. The
    // prefix 8 is the length of the whole list.
    client.parseNotification(machineFrame(0x45, 0x10, 3, bytesOf({8, 0}) + listData.left(3)));
    EXPECT_TRUE(logged.lists.isEmpty());
    client.parseNotification(machineFrame(0x45, 0x00, 4, listData.mid(3)));
    ASSERT_EQ(logged.lists.size(), 1);
    ASSERT_EQ(logged.lists[0].size(), 1);
    EXPECT_EQ(logged.lists[0][0].ssid, QStringLiteral("Shop"));
    // 0xC4 read as a signed byte is 196 - 256 = -60. The second entry has length 1, a signal
    // strength without a name, and is left out, hence one network.
    EXPECT_EQ(logged.lists[0][0].rssi, -60);
    EXPECT_EQ(logged.count("Received WiFi List packet."), 1);
    EXPECT_EQ(logged.count("Parsed 1 WiFi networks."), 1);
    // Short state, machine error, unknown subtype, acknowledgement.
    client.parseNotification(machineFrame(0x3D, 0x00, 5, bytesOf({1, 0})));
    client.parseNotification(machineFrame(0x49, 0x00, 6, bytesOf({0x0a})));
    // The low two bits of a type say control or data and the rest is the subtype: 0x7D is data
    // with 0x7D >> 2 = 0x1F.
    client.parseNotification(machineFrame(0x7D, 0x00, 7, bytesOf({1})));
    client.parseNotification(machineFrame(0x00, 0x00, 8, bytesOf({42})));
    EXPECT_EQ(logged.count("Error: Invalid wifi state data length."), 1);
    EXPECT_EQ(logged.count("Blufi error data, error code: 0x0a"), 1);
    EXPECT_EQ(logged.count("Unknown Data SubType: 0x1f"), 1);
    EXPECT_EQ(logged.count("Received ACK for seq: 42"), 1);
}

TEST_F(BlufiFrames, MalformedFramesAreDroppedWithoutReadingPastThem)
{
    connect();
    BlufiClient& client = logged.client;
    // The first row claims nine data bytes and has three. The next two need two checksum bytes
    // after the data and have none or one. The last has one data byte where the fragment prefix
    // takes two.
    const struct
    {
        const char* what;
        QByteArray frame;
        const char* line;
    } cases[] = {
        {"length beyond data", bytesOf({0x3D, 0x00, 0, 9, 1, 0, 0}),
         "Error: BluFi frame shorter than its length byte; dropped."},
        {"no checksum bytes", bytesOf({0x3D, 0x02, 0, 3, 1, 0, 0}),
         "Error: BluFi frame without its checksum; dropped."},
        {"one checksum byte", bytesOf({0x3D, 0x02, 0, 3, 1, 0, 0, 0x12}),
         "Error: BluFi frame without its checksum; dropped."},
        {"fragment without prefix", bytesOf({0x45, 0x10, 0, 1, 7}),
         "Error: BluFi fragment shorter than its prefix; dropped."},
    };
    for (const auto& c : cases) {
        // All four frames are numbered 0, so the sequence is restarted for each and no gap warning
        // gets mixed in.
        client.resetForConnection();
        logged.lines.clear();
        client.parseNotification(c.frame);
        EXPECT_EQ(logged.count(QString::fromUtf8(c.line)), 1) << c.what;
        EXPECT_TRUE(client.getWifiState().isEmpty()) << c.what;
    }
    // Three bytes or fewer are ignored silently.
    logged.lines.clear();
    // One byte short of a header, so there is not even a length to check.
    client.parseNotification(bytesOf({0x3D, 0x00, 0}));
    EXPECT_TRUE(logged.lines.isEmpty());

    // Reassembly beyond 64 KiB is dropped and the buffer emptied.
    client.resetForConnection();
    // 560 pieces of 120 bytes are 67200, past the limit of 65536. It is crossed at piece 547
    // (65640 bytes); the 13 that follow start an empty buffer and stay far below it, so the line
    // is logged once.
    const QByteArray piece(120, 'x');
    for (int i = 0; i < 560; ++i)
        client.parseNotification(
            machineFrame(0x45, 0x10, static_cast<uint8_t>(i), bytesOf({0xff, 0xff}) + piece));
    EXPECT_EQ(logged.count("Error: BluFi message longer than 64 KiB; dropped."), 1);
    EXPECT_LT(client.session().reassembly.size(), blufi::kMaxMessageBytes);
    // A message after it arrives whole.
    client.resetForConnection();
    client.parseNotification(machineFrame(0x3D, 0x00, 0, bytesOf({1, 2, 0})));
    EXPECT_EQ(client.getWifiState().value("staConn").toInt(), 2);
}

TEST_F(BlufiFrames, WifiListWalkStopsAtABadOrZeroLengthEntry)
{
    // An entry is a length byte, the signal strength and the name, where the length counts the
    // last two: 5 for "Shop". The walk keeps what it has read before a bad entry and does not look
    // for another one behind it.
    const struct
    {
        const char* what;
        // The UTF-8 row is joined from two literals because "Caf" begins with hex digits, which
        // would otherwise be read as part of the \xb0 escape.
        QByteArray data;
        QStringList ssids;
    } cases[] = {
        {"four letters and an empty one",
         bytesOf({5, 0xC4, 'S', 'h', 'o', 'p', 1, 0xD0}),
         {"Shop"}},
        {"zero length ends the walk",
         bytesOf({3, 0xC4, 'A', 'b', 0, 0xD0, 3, 0xC0, 'C', 'd'}),
         {"Ab"}},
        {"entry beyond the data", bytesOf({3, 0xC4, 'A', 'b', 9, 0xC0, 'C'}), {"Ab"}},
        {"ssid cut at a zero byte", bytesOf({5, 0xC4, 'N', 'e', 0, 't'}), {"Ne"}},
        {"utf-8 ssid",
         QByteArray("\x07\xb0") + QByteArray("Caf\xc3\xa9!"),
         {QString::fromUtf8("Caf\xc3\xa9!")}},
        {"a single byte", bytesOf({1}), {}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const BlufiWifiItem& item : blufi::parseWifiList(c.data))
            got << item.ssid;
        EXPECT_EQ(got, c.ssids) << c.what;
    }
    // The strength is a signed byte here as well: 0xC4 gives -60.
    EXPECT_EQ(blufi::parseWifiList(bytesOf({5, 0xC4, 'S', 'h', 'o', 'p'}))[0].rssi, -60);
}

} // namespace
