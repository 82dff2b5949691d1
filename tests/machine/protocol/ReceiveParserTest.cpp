// Cutting frames out of a received byte stream and dispatching them.
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/LanguageManager.h"
#include "machine/protocol/PacketProcessor.h"
#include "machine/protocol/StateMachineManager.h"
#include "tests/machine/support/MachineTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using machine_test::StateFixture;

Bytes receivedBytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

struct Packet
{
    // The short name handed to record() in the fixture below, not the name of the Qt signal.
    std::string signal;
    Bytes payload;
    bool operator==(const Packet& other) const
    {
        return signal == other.signal && payload == other.payload;
    }
};

// A receive parser wired to record every announcement and log line.
struct ParserFixture : StateFixture
{
    // The parser works on the manager of the base fixture, which is constructed before it and
    // destroyed after it.
    ParserFixture() : parser(nullptr, &manager)
    {
        parser.setLogCallback(
            [this](LogLevel level, const std::string& text) { logs.emplace_back(level, text); });
        // Returns a slot that keeps its own copy of the name, so one recorder serves all payload
        // signals. The bytes are copied into the packet, and the common list preserves the order
        // across different signals.
        auto record = [this](const char* name) {
            return [this, name](const QByteArray& data) {
                packets.push_back({name, Bytes(data.begin(), data.end())});
            };
        };
        QObject::connect(&parser, &StateMachineManager::statusPacketReceived, record("status"));
        QObject::connect(&parser, &StateMachineManager::diagnosePacketReceived, record("diagnose"));
        QObject::connect(&parser, &StateMachineManager::normalInfoReceived, record("info"));
        QObject::connect(&parser, &StateMachineManager::fileDataReceived, record("file"));
        QObject::connect(&parser, &StateMachineManager::loadInfoReceived, record("loadInfo"));
        QObject::connect(&parser, &StateMachineManager::loadFinished, record("loadFinished"));
        QObject::connect(&parser, &StateMachineManager::loadError, record("loadError"));
        // Alarm, suppress and query share one list because their order matters: one test below
        // requires suppress to come before the alarm.
        QObject::connect(&parser, &StateMachineManager::sigAlarmInfo, [this](const QString& text) {
            events.push_back("alarm:" + text.toStdString());
        });
        QObject::connect(&parser, &StateMachineManager::sigSuppressAutoReconnect,
                         [this] { events.push_back("suppress"); });
        QObject::connect(&parser, &StateMachineManager::sigQueryInfo, [this](const QString& text) {
            events.push_back("query:" + text.toStdString());
        });
    }

    void feed(const Bytes& bytes) { parser.processData(bytes); }

    bool logged(LogLevel level, const std::string& text) const
    {
        // Level and text must both match exactly; where in the log the line stands does not
        // matter.
        return std::find(logs.begin(), logs.end(), std::make_pair(level, text)) != logs.end();
    }

    // Declared before the parser, which still logs while it is destroyed.
    std::vector<Packet> packets;
    std::vector<std::string> events;
    std::vector<std::pair<LogLevel, std::string>> logs;
    StateMachineManager parser;
};

Bytes frame(uint8_t type, const Bytes& payload)
{
    return PacketProcessor::buildPacket(type, payload);
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Types whose only effect is their signal, with the signal's name.
const std::pair<uint8_t, const char*> kPlainTypes[] = {
    {0x83, "loadInfo"}, {0xB3, "file"}, {0xB1, "file"}, {0x42, "file"}, {0x00, "file"},
};

TEST(ReceiveParser, RandomFramesAmongGarbageInRandomChunksDispatchInOrder)
{
    for (unsigned seed = 1; seed <= 25; ++seed) {
        // The output of mt19937 for a given seed is fixed by the standard, so the seed printed
        // with a failure is enough to repeat it.
        std::mt19937 random(seed);
        // Gives 0 to n - 1, so n must not be 0. A plain remainder is used because the results of
        // the standard distributions may differ between libraries.
        auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
        ParserFixture f;
        std::vector<Packet> expected;
        Bytes stream;
        for (int n = 0; n < 60; ++n) {
            const auto& [type, signal] = kPlainTypes[below(std::size(kPlainTypes))];
            // About one payload in eight may be up to 2999 bytes long, the others up to 79, and
            // either may be empty.
            Bytes payload(below(8) == 0 ? below(3000) : below(80));
            // A third of the bytes are forced to 0x86, so the payloads themselves are full of
            // false starts of the magic pair.
            for (auto& byte : payload)
                byte = below(3) == 0 ? 0x86 : static_cast<uint8_t>(random());
            const Bytes packet = frame(type, payload);

            // Garbage: random bytes, now and then a magic pair with a random
            // length or with one that ends exactly on the frame's trailer (so
            // only the checksum rejects it), or a lone first magic byte.
            const unsigned garbage = below(4) == 0 ? 0 : below(40);
            for (unsigned i = 0; i < garbage; ++i)
                stream.push_back(static_cast<uint8_t>(random()));
            switch (below(6)) {
            case 0:
                // The high length byte can be anything, so the false frame may claim up to 65535 +
                // 6 bytes and make the parser wait across many real frames before it can reject
                // it.
                stream.insert(stream.end(), {0x86, 0x68, static_cast<uint8_t>(below(256)),
                                             static_cast<uint8_t>(random())});
                break;
            case 1: {
                // The false header adds 4 bytes in front, so its frame must span packet.size() + 4
                // bytes. As a frame is LEN + 6 long, LEN has to be packet.size() - 2.
                const size_t length = packet.size() - 2;
                stream.insert(stream.end(), {0x86, 0x68, static_cast<uint8_t>(length >> 8),
                                             static_cast<uint8_t>(length)});
                break;
            }
            case 2:
                // Directly before a real frame this gives 86 86 68: the second 0x86 must still be
                // tried as a start.
                stream.push_back(0x86);
                break;
            default:
                break;
            }
            stream.insert(stream.end(), packet.begin(), packet.end());
            expected.push_back({signal, payload});
        }
        // Zero padding lets a fake length field near the end run out.
        stream.insert(stream.end(), 65541, 0x00);

        for (size_t at = 0; at < stream.size();) {
            // A quarter of the chunks are 1 to 3 bytes, which cuts through magic and length
            // fields; the others are up to 300. The minimum keeps the last one inside the stream.
            const size_t chunk =
                std::min<size_t>(stream.size() - at, 1 + below(below(4) == 0 ? 3 : 300));
            f.parser.processData(stream.data() + at, chunk);
            at += chunk;
            // 65535 + 6 is the largest frame a length field can announce, so the parser never has
            // a reason to hold more than that.
            ASSERT_LE(f.parser.bufferedBytes(), 65541u) << "seed " << seed;
        }
        ASSERT_EQ(f.packets.size(), expected.size()) << "seed " << seed;
        // Compared inside EXPECT_TRUE, so a mismatch prints the seed instead of dumping thousands
        // of payload bytes.
        EXPECT_TRUE(f.packets == expected) << "seed " << seed;
    }
}

TEST(ReceiveParser, BufferEndingInsideMagicIsKeptForNextRead)
{
    ParserFixture f;
    const Bytes packet = frame(0xB3, receivedBytesOf("block"));
    f.feed(concat({receivedBytesOf("noise-noise"), Bytes{packet[0]}}));
    // The noise is thrown away at once, but the last byte is 0x86 and may be the first half of a
    // magic pair, so it alone is kept.
    EXPECT_EQ(f.parser.bufferedBytes(), 1u);
    EXPECT_TRUE(f.packets.empty());
    f.feed(Bytes(packet.begin() + 1, packet.end()));
    ASSERT_EQ(f.packets.size(), 1u);
    EXPECT_EQ(f.packets[0].payload, receivedBytesOf("block"));
    EXPECT_EQ(f.parser.bufferedBytes(), 0u);
}

TEST(ReceiveParser, ShortBufferWaitsUntouched)
{
    ParserFixture f;
    const Bytes packet = frame(0x83, receivedBytesOf("listing line"));
    // Eight bytes are one short of the smallest possible frame, so the parser leaves them in the
    // buffer.
    f.feed(Bytes(packet.begin(), packet.begin() + 8));
    EXPECT_EQ(f.parser.bufferedBytes(), 8u);
    // A frame split down to single bytes is dispatched once, on its last byte.
    for (size_t i = 8; i < packet.size(); ++i) {
        // Checked before each byte is fed, so the frame is known to be still undelivered when only
        // its last byte is outstanding.
        EXPECT_TRUE(f.packets.empty());
        f.feed(Bytes{packet[i]});
    }
    ASSERT_EQ(f.packets.size(), 1u);
    EXPECT_EQ(f.packets[0].signal, "loadInfo");
}

TEST(ReceiveParser, TwoFramesInOneChunkBothDispatchInOrder)
{
    ParserFixture f;
    f.feed(concat({frame(0x83, receivedBytesOf("a")), frame(0x84, receivedBytesOf("done"))}));
    ASSERT_EQ(f.packets.size(), 2u);
    EXPECT_EQ(f.packets[0].signal, "loadInfo");
    EXPECT_EQ(f.packets[1].signal, "loadFinished");
    EXPECT_TRUE(f.logged(LogLevel::Info, "Load finished packet received : done"));
}

TEST(ReceiveParser, DamagedFramesAreDroppedAndTheNextGoodOneDispatched)
{
    struct Case
    {
        const char* name;
        size_t offsetFromEnd; // byte of the first frame to damage
        LogLevel level;
        const char* log;
    };
    // Counted from the end, 3 is the low CRC byte and 1 is the final 0xAA. Magic and length stay
    // intact, so the parser finds the frame's end in both cases and the log line tells which check
    // refused it.
    const Case cases[] = {
        {"checksum", 3, LogLevel::Warn, "Packet checksum or format error, dropping header byte."},
        {"trailer", 1, LogLevel::Error, "Invalid footer, dropping packet"},
    };
    for (const auto& c : cases) {
        ParserFixture f;
        Bytes bad = frame(0xB3, receivedBytesOf("first"));
        bad[bad.size() - c.offsetFromEnd] ^= 0x01;
        f.feed(concat({bad, frame(0xB3, receivedBytesOf("second"))}));
        ASSERT_EQ(f.packets.size(), 1u) << c.name;
        EXPECT_EQ(f.packets[0].payload, receivedBytesOf("second")) << c.name;
        EXPECT_TRUE(f.logged(c.level, c.log)) << c.name;
        // The remains of the damaged frame are used up too, not left in front of the next read.
        EXPECT_EQ(f.parser.bufferedBytes(), 0u) << c.name;
    }
}

TEST(ReceiveParser, FalseHeaderEndingOnARealTrailerCostsOneByte)
{
    ParserFixture f;
    const Bytes packet = frame(0xB3, receivedBytesOf("inner"));
    // "inner" makes a packet of 14 bytes, so LEN is 12 and the false frame spans 18, the 4 extra
    // bytes and the whole packet. Its trailer is therefore right and only the CRC fails. Dropping
    // all 18 bytes would lose the real frame; dropping the first byte and searching on finds it.
    const size_t length = packet.size() - 2; // the false frame ends on the real trailer
    f.feed(concat({Bytes{0x86, 0x68, 0x00, static_cast<uint8_t>(length)}, packet}));
    ASSERT_EQ(f.packets.size(), 1u);
    EXPECT_EQ(f.packets[0].payload, receivedBytesOf("inner"));
    EXPECT_TRUE(f.logged(LogLevel::Warn, "Packet checksum or format error, dropping header byte."));
}

TEST(ReceiveParser, GarbageInFrontOfFrameIsSkipped)
{
    ParserFixture f;
    // The garbage holds a first magic byte with the wrong successor, a second one on its own, a
    // bare trailer, and at the end an 0x86 that touches the real magic pair.
    f.feed(concat(
        {Bytes{0x00, 0x86, 0x12, 0x68, 0x55, 0xAA, 0x86}, frame(0xB3, receivedBytesOf("x"))}));
    ASSERT_EQ(f.packets.size(), 1u);
    EXPECT_EQ(f.packets[0].payload, receivedBytesOf("x"));
}

TEST(ReceiveParser, ReportsReachTheMachineState)
{
    ParserFixture f;
    // Each report is both announced as a signal and applied to the state manager: the third MPos
    // value becomes machine z, the 1 after S: turns the spindle on, and the text after "ftype = "
    // is stored.
    f.feed(concat({frame(0x81, receivedBytesOf("<Run|MPos:1,2,3|WPos:0,0,0>")),
                   frame(0x82, receivedBytesOf("{S:1,8000}")),
                   frame(0x90, receivedBytesOf("ftype = lz"))}));
    const CNCStatus status = f.manager.getCurrentStatus();
    EXPECT_EQ(status.state, CNCState::Run);
    EXPECT_DOUBLE_EQ(status.machinePos.z, 3);
    EXPECT_TRUE(status.spindle.on);
    EXPECT_EQ(f.manager.getFtype(), "lz");
    ASSERT_EQ(f.packets.size(), 3u);
    EXPECT_EQ(f.packets[0].signal, "status");
    EXPECT_EQ(f.packets[1].signal, "diagnose");
    EXPECT_EQ(f.packets[2].signal, "info");
    EXPECT_TRUE(f.logged(LogLevel::Info, "Normal info: ftype = lz"));
}

TEST(ReceiveParser, MaxClientsAlarmSuppressesReconnectBeforeAlarm)
{
    const std::string maxClients = StateMachineManager::kMaxClientsMessage;
    // Pins the length of the message, as the match is exact and a small edit to the constant would
    // stop it from being recognised.
    ASSERT_EQ(maxClients.size(), 91u);
    {
        ParserFixture f;
        f.feed(frame(0x91, receivedBytesOf(maxClients)));
        EXPECT_EQ(f.events, (std::vector<std::string>{"suppress", "alarm:" + maxClients}));
        EXPECT_TRUE(
            f.logged(LogLevel::Warn, "Max client connections reached, suppressing auto reconnect"));
    }
    {
        // Same length with only the last character changed: this is an ordinary alarm and must not
        // suppress reconnecting.
        std::string changed = maxClients;
        changed.back() = '!';
        ParserFixture f;
        f.feed(frame(0x91, receivedBytesOf(changed)));
        EXPECT_EQ(f.events, (std::vector<std::string>{"alarm:" + changed}));
    }
}

TEST(ReceiveParser, AlarmTextIsTranslated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lang.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"Spindle Overheated": "Spindel zu heiß"})");
    // Closes the file so that its content is written out before the table reads it.
    file.close();
    // The parser translates through the shared instance, not through a table of its own, so the
    // test has to load its language there.
    LanguageManager::instance().loadLanguage(path);

    ParserFixture f;
    f.feed(frame(0x91, receivedBytesOf("Spindle Overheated")));
    // Loading a missing file empties the shared table, so the German text does not leak into later
    // tests. The alarm was already translated when it was recorded.
    LanguageManager::instance().loadLanguage(dir.filePath("missing.json"));
    EXPECT_EQ(f.events, (std::vector<std::string>{"alarm:Spindel zu heiß"}));
    // The log keeps the machine's English text; only the announced alarm is translated.
    EXPECT_TRUE(f.logged(LogLevel::Warn, "Alarm info received: Spindle Overheated"));
}

TEST(ReceiveParser, QueryAndUnknownTypesAreAnnounced)
{
    ParserFixture f;
    // The name ends at the first zero byte, so the 'z' behind it must not appear in the query.
    Bytes query = receivedBytesOf("a.nc");
    query.push_back(0);
    query.push_back('z');
    // Type 0xB3 is announced as file data and still logged as unknown, with its number in decimal:
    // 0xB3 is 179.
    f.feed(concat({frame(0xB7, query), frame(0xB3, Bytes{0, 0, 0, 1, 'd'})}));
    EXPECT_EQ(f.events, (std::vector<std::string>{"query:a.nc"}));
    ASSERT_EQ(f.packets.size(), 1u);
    EXPECT_EQ(f.packets[0].signal, "file");
    EXPECT_TRUE(f.logged(LogLevel::Debug, "Unknown packet type: 179"));
}

// Frames of the text packets may come without a payload at all.
TEST(ReceiveParser, EmptyTextPayloadsAreAnnouncedAsEmptyText)
{
    ParserFixture f;
    // These are the smallest frames, nine bytes each with LEN 3. The texts come out empty, and the
    // signals and log lines still appear.
    f.feed(concat({frame(0xB7, {}), frame(0x84, {}), frame(0x85, {})}));
    EXPECT_EQ(f.events, (std::vector<std::string>{"query:"}));
    ASSERT_EQ(f.packets.size(), 2u);
    EXPECT_EQ(f.packets[0], (Packet{"loadFinished", {}}));
    EXPECT_EQ(f.packets[1], (Packet{"loadError", {}}));
    EXPECT_TRUE(f.logged(LogLevel::Info, "Load finished packet received : "));
    EXPECT_TRUE(f.logged(LogLevel::Error, "Load error packet received : "));
}

TEST(ReceiveParser, ResetKeepsHalfReceivedFrame)
{
    ParserFixture f;
    const Bytes packet = frame(0x83, receivedBytesOf("half and half"));
    // The frame is 13 + 9 = 22 bytes long; the cut after 10 leaves the header, the type and five
    // characters of text in the buffer.
    f.feed(Bytes(packet.begin(), packet.begin() + 10));
    // The reset puts the state back to 0 but leaves the buffered bytes. If it cleared them, the
    // rest fed below would have no magic pair in front and the frame would be lost.
    f.parser.resetStateMachine();
    EXPECT_EQ(f.parser.currentState(), 0);
    EXPECT_FALSE(f.parser.isReceivingPacket());
    f.feed(Bytes(packet.begin() + 10, packet.end()));
    ASSERT_EQ(f.packets.size(), 1u);
    EXPECT_EQ(f.packets[0].payload, receivedBytesOf("half and half"));
}

} // namespace
