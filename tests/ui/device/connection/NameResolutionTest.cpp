// Finding a machine by name and asking a host for its name, against the
// fake machine's UDP side on loopback: the sender's address wins over the
// reply's own field, only full replies naming the machine exactly count,
// the first of two same-named machines wins, a time-out or a closing owner
// leaves the address empty, and every listener of the shared socket sees
// each datagram.

#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/MachineQueryReply.h"
#include "machine/protocol/Logger.h"
#include "tests/base/LogCollector.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachineUdp.h"
#include "ui/device/connection/MachineNameQuery.h"

#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Two loopback hosts on one port. The settings aim the broadcast at kFirst, so kSecond hears a
// query only when its address is the stored one.
const QHostAddress kFirst(QStringLiteral("127.0.0.1"));
const QHostAddress kSecond(QStringLiteral("127.0.0.2"));

// Needs no socket. A reply counts from four fields on, and a fifth field is the state: "Shop,,,,"
// splits into five fields, so it counts and has a state, though an empty one.
TEST(NameResolution, RepliesAreCutAtZeroAndSplitKeepingEmptyFields)
{
    const struct
    {
        const char* what;
        // Cases with a zero byte give their length by hand, because building from a plain literal
        // would stop at that byte: 4 letters, the zero and ",1,2,0" make 11.
        QByteArray datagram;
        bool counts;
        const char* name;
        bool hasState;
        const char* state;
    } cases[] = {
        {"four fields", "Shop,192.168.1.40,8080,0", true, "Shop", false, ""},
        {"with state", "Shop,192.168.1.40,8080,1,Alarm", true, "Shop", true, "Alarm"},
        {"three fields", "Shop,192.168.1.40,8080", false, "Shop", false, ""},
        {"empty fields kept", "Shop,,,,", true, "Shop", true, ""},
        {"zero byte cuts", QByteArray("Shop\0,1,2,0", 11), false, "Shop", false, ""},
        {"zero byte after", QByteArray("Shop,1,2,0\0,x", 13), true, "Shop", false, ""},
        {"utf-8 name", "Fr\xc3\xa4se,1,2,0", true, "Fr\xc3\xa4se", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MachineQueryReply reply = MachineQueryReply::parse(c.datagram);
        EXPECT_EQ(reply.counts(), c.counts);
        EXPECT_EQ(reply.name(), QString::fromUtf8(c.name));
        // An absent and an empty state both compare equal to "", so this flag is what tells "four
        // fields" from "empty fields kept".
        EXPECT_EQ(reply.hasState(), c.hasState);
        EXPECT_EQ(reply.state(), QString::fromUtf8(c.state));
    }

    // A dual-stack socket reports an IPv4 sender in the mapped form "::ffff:a.b.c.d". The text
    // must be the plain dotted form, or it would not match a stored address; a real IPv6 address
    // stays as it is.
    const struct
    {
        const char* address;
        const char* text;
    } senders[] = {
        {"::ffff:192.168.1.23", "192.168.1.23"}, {"192.168.1.23", "192.168.1.23"}, {"::1", "::1"}};
    for (const auto& s : senders)
        EXPECT_EQ(MachineDetector::senderText(QHostAddress(QString::fromLatin1(s.address))),
                  QString::fromLatin1(s.text));
}

class NameResolutionTest : public ::testing::Test
{
protected:
    // The order matters: the first machine's port must be known before the second can join it and
    // before the settings can name it, and the detector is built from the finished settings.
    void SetUp() override
    {
        ASSERT_TRUE(machine.listen(kFirst));
        // A second host on the same port, which only a unicast query reaches.
        ASSERT_TRUE(other.listen(kSecond, machine.port()));
        // Port 0 lets the system pick a free port, so the tests do not depend on a fixed one being
        // available.
        settings.localPort = 0;
        settings.queryPort = machine.port();
        settings.broadcastAddress = kFirst;
        // Short enough for a 200 ms wait to hold several re-sends, about ten on an idle machine.
        settings.queryResendMs = 20;
        settings.closingPollMs = 10;
        detector = std::make_unique<MachineDetector>(settings);
    }

    // Builds a new query for each call on the shared detector. The default limit of 30 s is far
    // more than a loopback answer needs; tests that expect a time-out pass their own short one.
    bool resolve(const QString& name, const QString& oldIP, QString& newIP, int timeoutMs = 30000)
    {
        MachineNameQuery query(*detector, closing);
        return query.resolveDeviceIPByName(name, oldIP, newIP, timeoutMs);
    }

    FakeMachineUdp machine;
    FakeMachineUdp other;
    DeviceLinkSettings settings;
    // A pointer, because the detector can be built only after SetUp has learned the port.
    std::unique_ptr<MachineDetector> detector;
    // Handed to each query as its owner's closing flag; a test sets it to end a wait early.
    std::atomic<bool> closing{false};
};

TEST_F(NameResolutionTest, ResolvesToTheSenderAndSaysWhetherTheAddressMoved)
{
    // The address field of the reply is stale on purpose: only the sender counts.
    machine.setReplies({{FakeMachineUdp::fields("Shop", "10.9.9.9", 8080, false), {}}});
    const struct
    {
        const char* oldIP;
        const char* suffix;
    } cases[] = {{"127.0.0.3", "(changed)"}, {"127.0.0.1", "(unchanged)"}, {"", "(changed)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldIP);
        // One collector per case, so the "(changed)" line of the first case cannot satisfy the
        // third.
        LogCollector log;
        QString newIP = QStringLiteral("stale");
        ASSERT_TRUE(resolve("Shop", c.oldIP, newIP));
        EXPECT_EQ(newIP, "127.0.0.1");
        EXPECT_TRUE(log.contains(
            QStringLiteral("resolveDeviceIPByName resolved Shop -> 127.0.0.1 ") + c.suffix))
            << log.text().toStdString();
    }
}

// Each reply misses in one way: too few fields, a name in other case, another name, or a name
// whose zero byte cuts off the remaining fields.
TEST_F(NameResolutionTest, RepliesThatDoNotNameTheMachineRunIntoTheLimit)
{
    const struct
    {
        const char* what;
        QByteArray reply;
    } cases[] = {
        {"three fields", "Shop,127.0.0.1,8080"},
        {"other case", "shop,127.0.0.1,8080,0"},
        {"other name", "Mill,127.0.0.1,8080,0"},
        {"zero byte inside the name", QByteArray("Shop\0,127.0.0.1,8080,0", 22)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        machine.setReplies({{c.reply, {}}});
        LogCollector log;
        // Starts out equal to the stored address, so a time-out that fell back to the old address
        // would show up as a non-empty result.
        QString newIP = QStringLiteral("127.0.0.9");
        EXPECT_FALSE(resolve("Shop", "127.0.0.9", newIP, 150));
        EXPECT_TRUE(newIP.isEmpty());
        // The same timeout a fourth time in a row is counted, not written,
        // until the run ends: end it, as the next line of the log would.
        Logger::flushRepeats();
        EXPECT_TRUE(log.contains("resolveDeviceIPByName timeout for Shop"));
    }
}

TEST_F(NameResolutionTest, TheFirstOfTwoSameNamedMachinesWins)
{
    machine.setReplies({{FakeMachineUdp::fields("Shop", "x", 1, false), kSecond},
                        {FakeMachineUdp::fields("Shop", "x", 1, false), {}}});
    QString newIP;
    ASSERT_TRUE(resolve("Shop", "", newIP));
    EXPECT_EQ(newIP, "127.0.0.2");
}

// No replies are set, so the machine stays silent and the query keeps repeating until its limit.
TEST_F(NameResolutionTest, WithoutAStoredAddressOnlyTheBroadcastIsAskedAgainAndAgain)
{
    QString newIP;
    EXPECT_FALSE(resolve("Shop", "", newIP, 200));
    // Datagrams may still be unread when the wait ends, so the count is pumped for. Two are enough
    // to prove a re-send without relying on exact timing.
    ASSERT_TRUE(
        testwait::pumpUntil("queries re-sent", [&] { return machine.queriesReceived() >= 2; }));
    // Must come before the next call, which stores kSecond's address and so does query that host.
    EXPECT_EQ(other.queriesReceived(), 0);

    EXPECT_FALSE(resolve("Shop", "127.0.0.2", newIP, 100));
    ASSERT_TRUE(testwait::pumpUntil("unicast query", [&] { return other.queriesReceived() >= 1; }));
}

TEST_F(NameResolutionTest, AClosingOwnerEndsTheWaitWithoutAnAddress)
{
    closing = true;
    QString newIP = QStringLiteral("stale");
    EXPECT_FALSE(resolve("Shop", "127.0.0.1", newIP));
    EXPECT_TRUE(newIP.isEmpty());

    // Closed while waiting on a silent machine: no limit runs out here.
    closing = false;
    // A zero timer fires once events are processed, which first happens inside the wait below; the
    // flag is therefore still false when the query starts.
    QTimer::singleShot(0, [this] { closing = true; });
    EXPECT_FALSE(resolve("Shop", "", newIP));
    EXPECT_TRUE(newIP.isEmpty());
}

// The socket takes its port exclusively, so the detector cannot bind it. The result is cleared as
// on a time-out, and the log line is what tells the two failures apart.
TEST_F(NameResolutionTest, APortHeldWithoutSharingFailsTheResolution)
{
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
    // Only the local port differs from the fixture's settings, and it needs a detector of its own
    // because the shared one uses port 0.
    DeviceLinkSettings held = settings;
    held.localPort = holder.localPort();
    MachineDetector blocked(held);
    MachineNameQuery query(blocked, closing);
    LogCollector log;
    QString newIP = QStringLiteral("stale");
    EXPECT_FALSE(query.resolveDeviceIPByName("Shop", "", newIP, 30000));
    EXPECT_TRUE(newIP.isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("resolveDeviceIPByName: failed to bind UDP port ") +
                             QString::number(held.localPort)));
}

TEST_F(NameResolutionTest, EveryListenerOfTheSharedSocketReceivesTheReply)
{
    machine.setReplies({{FakeMachineUdp::fields("Shop", "x", 1, true, "Idle"), {}}});
    int heardElsewhere = 0;
    QObject::connect(detector.get(), &MachineDetector::datagramReceived,
                     [&](const QByteArray& data, const QString&) {
                         if (MachineQueryReply::parse(data).name() == "Shop")
                             ++heardElsewhere;
                     });
    QString newIP;
    ASSERT_TRUE(resolve("Shop", "", newIP));
    // At least one, not exactly one: a re-sent query may be answered again before the wait ends.
    EXPECT_GE(heardElsewhere, 1);
}

// Unlike the address lookup, this query leaves its outputs untouched when it learns nothing. A
// reply without a state field sets the name and keeps the old state, and a full reply from a host
// other than the asked one is ignored.
TEST_F(NameResolutionTest, TheNameQueryTakesOnlyTheAskedHostsFullReply)
{
    const struct
    {
        const char* what;
        QList<FakeMachineUdp::Reply> replies;
        const char* name;
        const char* state;
        // Picks the limit as well as the expected log: 150 ms where the wait must run out, 30 s
        // where a reply should end it.
        bool timesOut;
    } cases[] = {
        {"name and state",
         {{FakeMachineUdp::fields("Shop", "x", 1, false, "Idle"), {}}},
         "Shop",
         "Idle",
         false},
        {"no state field",
         {{FakeMachineUdp::fields("Shop", "x", 1, false), {}}},
         "Shop",
         "before",
         false},
        {"three fields", {{"Shop,x,1", {}}}, "before", "before", true},
        {"another host",
         {{FakeMachineUdp::fields("Shop", "x", 1, false, "Idle"), kSecond}},
         "before",
         "before",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        machine.setReplies(c.replies);
        MachineNameQuery query(*detector, closing);
        QString name = QStringLiteral("before");
        QString state = QStringLiteral("before");
        LogCollector log;
        query.queryMachineName("127.0.0.1", name, state, c.timesOut ? 150 : 30000);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(log.contains(QStringLiteral("Query timeout for 127.0.0.1:") +
                               QString::number(settings.queryPort)),
                  c.timesOut);
    }
}

} // namespace
