// The recorded-video player against the fake playback server on loopback:
// the commands it writes, the frame count and progress it derives, jumps
// with the frames of the old place dropped, the ways a pending jump ends,
// preemption and the resumed place, pause and start, the reconnection and
// its cancelling, error replies, and the bounds on what arrives. The
// player runs on this thread here; the dialog's tests run it on its own.

#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeCameraServer.h"
#include "tests/support/fakemachine/FakePlaybackServer.h"
#include "tests/ui/device/storage/VideoTestKit.h"
#include "ui/device/storage/VideoPreviewManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using fakemachine::FakePlaybackServer;
using testwait::pumpUntil;
using videotest::HeldCalls;

namespace {

const QString kVideo = QStringLiteral("/sd/videos/t1.mp4");

// Builds a message as the server would send it, so that a test can play the machine's part by hand
// with sendText.
QString replyText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson());
}

// The player lives on the test's thread, so its signals run the recording lambdas directly and the
// vectors need no lock. It also means that the player advances only while events are pumped.
class VideoPlaybackClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.addVideo(kVideo, 3000, 33333, 100000);
        server.addVideo(QStringLiteral("/sd/videos/long.mp4"), 6000, 33333, 200000);
        player = std::make_unique<VideoPreviewManager>();
        // Set before any start, so a reconnection is held in `calls` and never waits on a real
        // timer.
        player->setDelayedCall(calls.delayedCall());
        QObject::connect(player.get(), &VideoPreviewManager::frameReady, [this] {
            // The signal carries no picture; the frame is fetched from the player. A null one is
            // skipped, so `frames` lists just the pictures really handed over, by their index.
            const QImage frame = player->takeFrame();
            if (!frame.isNull())
                frames.push_back(FakePlaybackServer::indexOf(frame));
        });
        QObject::connect(player.get(), &VideoPreviewManager::progressChanged,
                         [this](float p) { progress.push_back(p); });
        QObject::connect(player.get(), &VideoPreviewManager::playStateChanged,
                         [this](VideoPreviewManager::PlayState s) { states.push_back(s); });
    }

    // Opens the file and waits for the machine's play reply.
    void open(const QString& path = kVideo)
    {
        // The spy exists before the start, so the one duration report cannot be missed. Being
        // local, it begins at zero again when a test opens a second time.
        QSignalSpy durations(player.get(), &VideoPreviewManager::durationChanged);
        player->setVideoPath(path);
        player->start(server.url());
        ASSERT_TRUE(pumpUntil("playing", [&] {
            return player->state() == VideoPreviewManager::Playing && durations.count() == 1;
        }));
    }
    void jumpAndWait(float percent)
    {
        // Taken before the jump, so the helper works however many play commands went before.
        const int plays = server.commandCount(QStringLiteral("play"));
        player->seekToPercent(percent);
        // The count shows only that the command reached the server. The second condition waits
        // until the player has handled the reply and takes frames again.
        ASSERT_TRUE(pumpUntil("the jump acknowledged", [&] {
            return server.commandCount(QStringLiteral("play")) == plays + 1 &&
                   !player->waitingForPlayResponse();
        }));
    }

    FakePlaybackServer server;
    HeldCalls calls;
    std::unique_ptr<VideoPreviewManager> player;
    std::vector<int> frames;
    std::vector<float> progress;
    std::vector<VideoPreviewManager::PlayState> states;
};

} // namespace

// The command text is built by a static function, so no connection is needed.
TEST(VideoPlaybackClientCommands, EachCommandCarriesItsNamespaceNameAndSequence)
{
    struct Case
    {
        const char* cmd;
        int seq;
        // Open is the one command here without a session id, even though one is passed in, because
        // the session only begins with it.
        bool session;
    };
    // The sequence number is fixed per command and does not count messages: resume is 4 however
    // many commands went before it.
    const Case cases[] = {{"open", 1, false},
                          {"play", 2, true},
                          {"pause", 3, true},
                          {"resume", 4, true},
                          {"stop", 6, true}};
    for (const Case& c : cases) {
        // `x` stands for a command's own fields, which must end up beside the common ones.
        const QByteArray text = VideoPreviewManager::command(
            QString::fromLatin1(c.cmd), QStringLiteral("s7"), QJsonObject{{"x", 1}});
        const QJsonObject object = QJsonDocument::fromJson(text).object();
        EXPECT_EQ(object.value("ns").toString(), QStringLiteral("vpreview")) << c.cmd;
        EXPECT_EQ(object.value("cmd").toString(), QString::fromLatin1(c.cmd));
        EXPECT_EQ(object.value("seq").toInt(), c.seq) << c.cmd;
        EXPECT_EQ(object.contains("session_id"), c.session) << c.cmd;
        EXPECT_EQ(object.value("x").toInt(), 1);
        // Indented text, as the machine reads it.
        EXPECT_TRUE(text.contains("\n    \"")) << c.cmd;
    }
}

TEST_F(VideoPlaybackClient, OpensTheFileAndDerivesProgressFromTheMeta)
{
    QSignalSpy durations(player.get(), &VideoPreviewManager::durationChanged);
    open();
    const QJsonObject opened = server.lastCommand(QStringLiteral("open"));
    EXPECT_EQ(opened.value("path").toString(), kVideo);
    EXPECT_EQ(opened.value("seq").toInt(), 1);
    ASSERT_EQ(durations.count(), 1);
    EXPECT_EQ(durations.at(0).at(0).toInt(), 100000);
    // Connecting is the first state reported, ahead of anything the server answers.
    EXPECT_EQ(states.front(), VideoPreviewManager::Connecting);

    server.sendFrames(1);
    ASSERT_TRUE(pumpUntil("the first frame", [&] { return frames.size() == 1; }));
    EXPECT_EQ(frames[0], 0);
    // After the picture with index 0 one frame counts as played: 1 * 33.333 ms of 100000 ms is
    // 0.00033333.
    EXPECT_NEAR(progress.back(), 0.00033333, 1e-8);

    jumpAndWait(0.99f);
    // 0.99 * 3000 = 2970, so the 30 frames sent next bring the count to 3000.
    EXPECT_EQ(server.lastCommand(QStringLiteral("play")).value("from_frame").toInt(), 2970);
    server.sendFrames(30);
    ASSERT_TRUE(pumpUntil("frame 3000", [&] { return player->currentFrame() == 3000; }));
    // 3000 * 33.333 ms is 99999 ms of 100000, so progress ends just short of 1. The end of the
    // video cannot be recognised by progress reaching 1.
    EXPECT_NEAR(progress.back(), 0.99999, 1e-6);
    server.sendFrames(1);
    ASSERT_TRUE(
        pumpUntil("the end", [&] { return player->state() == VideoPreviewManager::Stopped; }));
    // Reaching the end also forgets the session, so nothing later can refer to it.
    EXPECT_TRUE(player->sessionId().isEmpty());
}

TEST_F(VideoPlaybackClient, JumpDropsFramesUntilThePlayReply)
{
    open();
    // The machine is slow to confirm: frames of the old place come first.
    server.scriptReply(QStringLiteral("play"), QJsonObject{{"rsp", "busy"}, {"session_id", "s1"}});
    player->seekToPercent(0.5f);
    ASSERT_TRUE(pumpUntil("the jump sent",
                          [&] { return server.commandCount(QStringLiteral("play")) == 1; }));
    EXPECT_EQ(server.lastCommand(QStringLiteral("play")).value("from_frame").toInt(), 1500);
    EXPECT_EQ(server.lastCommand(QStringLiteral("play")).value("session_id").toString(),
              QStringLiteral("s1"));
    // These five arrive while the jump is pending and must not reach `frames`.
    server.sendFrames(5);
    server.sendText(replyText({{"rsp", "play"}, {"session_id", "s1"}, {"from_frame", 1500}}));
    // The spy may be created after the send, because the player on this thread reads the reply
    // only once events are pumped.
    QSignalSpy acks(player.get(), &VideoPreviewManager::seekAcknowledged);
    ASSERT_TRUE(pumpUntil("acknowledged", [&] { return acks.count() == 1; }));
    EXPECT_TRUE(frames.empty());
    // The place comes from the reply's from_frame; the dropped frames do not add to it.
    EXPECT_EQ(player->currentFrame(), 1500);

    jumpAndWait(1.0f);
    EXPECT_EQ(server.lastCommand(QStringLiteral("play")).value("from_frame").toInt(), 3000);
}

TEST_F(VideoPlaybackClient, WithoutASessionAJumpSendsNothingAndEachEventEndsAPendingJump)
{
    open();
    // A meta reply without a session_id clears the session the player had.
    server.sendText(replyText({{"rsp", "meta"}, {"total_frames", 3000}, {"duration_ms", 100000}}));
    ASSERT_TRUE(pumpUntil("the session forgotten", [&] { return player->sessionId().isEmpty(); }));
    // prepareSeek alone already makes the player wait and drop frames. With no session the seek
    // that follows sends nothing, so no reply will come to end the wait.
    player->prepareSeek();
    player->seekToPercent(0.5f);
    server.sendFrames(3);
    // The pause reply serves as a marker: it follows the three frames on the same connection, so
    // once the player is Paused they have been dealt with.
    server.sendText(replyText({{"rsp", "pause"}}));
    ASSERT_TRUE(
        pumpUntil("paused", [&] { return player->state() == VideoPreviewManager::Paused; }));
    EXPECT_EQ(server.commandCount(QStringLiteral("play")), 0);
    EXPECT_TRUE(frames.empty());
    // A pause reply is not among the events that end a pending jump.
    EXPECT_TRUE(player->waitingForPlayResponse());

    // One event that must end a pending jump; `name` labels the wait if it fails.
    struct Ending
    {
        const char* name;
        std::function<void()> happen;
    };
    const Ending endings[] = {
        {"a play reply",
         [&] {
             server.sendText(replyText({{"rsp", "play"}, {"session_id", "s1"}}));
         }},
        {"a disconnection", [&] { server.dropClients(); }},
        {"a socket error", [&] { player->onError(QAbstractSocket::RemoteHostClosedError); }},
        {"a start", [&] { player->start(server.url()); }},
        {"a stop", [&] { player->stop(); }},
    };
    for (const Ending& ending : endings) {
        // Some endings leave the player Stopped, and the next case then needs a fresh connection.
        // A reconnection armed by the disconnection stays held in `calls` and does not interfere.
        if (player->state() == VideoPreviewManager::Stopped)
            open();
        player->prepareSeek();
        // Checked first, so that the wait below cannot succeed merely because nothing was pending.
        ASSERT_TRUE(player->waitingForPlayResponse());
        ending.happen();
        ASSERT_TRUE(pumpUntil(ending.name, [&] { return !player->waitingForPlayResponse(); }));
    }
}

TEST_F(VideoPlaybackClient, PreemptedPlayerResumesAtItsClampedPlace)
{
    // The server now sends no play reply of its own after an open. The test sends it instead and
    // so decides when playing begins and under which session.
    server.setAutoPlay(false);
    QSignalSpy durations(player.get(), &VideoPreviewManager::durationChanged);
    player->setVideoPath(kVideo);
    player->start(server.url());
    ASSERT_TRUE(pumpUntil("the meta", [&] { return durations.count() == 1; }));
    server.sendText(replyText({{"rsp", "play"}, {"session_id", "s1"}}));
    ASSERT_TRUE(
        pumpUntil("playing", [&] { return player->state() == VideoPreviewManager::Playing; }));
    // 0.4 * 3000 = frame 1200, the place that must survive the preemption.
    jumpAndWait(0.4f);
    EXPECT_EQ(player->currentFrame(), 1200);

    // Another client takes the channel.
    VideoPreviewManager other;
    other.setVideoPath(kVideo);
    other.start(server.url());
    ASSERT_TRUE(
        pumpUntil("preempted", [&] { return player->state() == VideoPreviewManager::Preempted; }));
    // Losing the channel keeps the place, which the next start depends on.
    EXPECT_EQ(player->currentFrame(), 1200);
    other.stop();

    player->start(server.url());
    ASSERT_TRUE(
        pumpUntil("resumed", [&] { return server.commandCount(QStringLiteral("play")) == 2; }));
    // Starting again opens the file anew and then asks for the remembered frame. This is the
    // second play command; the first was the jump.
    EXPECT_EQ(server.lastCommand(QStringLiteral("play")).value("from_frame").toInt(), 1200);

    // Preempted further on than the next file is long: its last frame.
    server.sendText(replyText({{"rsp", "play"}, {"session_id", "s3"}, {"from_frame", 5000}}));
    ASSERT_TRUE(pumpUntil("at 5000", [&] { return player->currentFrame() == 5000; }));
    VideoPreviewManager third;
    third.setVideoPath(kVideo);
    third.start(server.url());
    ASSERT_TRUE(pumpUntil("preempted again",
                          [&] { return player->state() == VideoPreviewManager::Preempted; }));
    third.stop();
    player->start(server.url());
    ASSERT_TRUE(pumpUntil("resumed again",
                          [&] { return server.commandCount(QStringLiteral("play")) == 3; }));
    // The remembered 5000 is limited once the file is opened again: with 3000 frames counted from
    // 0 the last is 2999.
    EXPECT_EQ(server.lastCommand(QStringLiteral("play")).value("from_frame").toInt(), 2999);
}

TEST_F(VideoPlaybackClient, StartWhilePausedResumesWithoutAStateReport)
{
    open();
    player->pause();
    ASSERT_TRUE(
        pumpUntil("pause sent", [&] { return server.commandCount(QStringLiteral("pause")) == 1; }));
    // Both counts are taken before the start, to show that it adds neither a state report nor a
    // connection.
    const size_t reports = states.size();
    const int connections = server.connections();
    player->start(server.url());
    // Read without pumping events: start() sets the state itself and does not wait for the
    // machine's answer.
    EXPECT_EQ(player->state(), VideoPreviewManager::Playing);
    EXPECT_EQ(states.size(), reports);
    ASSERT_TRUE(pumpUntil("resume sent",
                          [&] { return server.commandCount(QStringLiteral("resume")) == 1; }));
    EXPECT_EQ(server.lastCommand(QStringLiteral("resume")).value("seq").toInt(), 4);
    // Resuming uses the connection already open; a new one would begin a new session.
    EXPECT_EQ(server.connections(), connections);
}

TEST_F(VideoPlaybackClient, ReconnectsAfterADropUnlessStoppedMeanwhile)
{
    open();
    server.dropClients();
    // The reconnection is only held, so the test reads its 2000 ms delay without waiting for it.
    ASSERT_TRUE(pumpUntil("the reconnection armed", [&] { return calls.size() == 1; }));
    EXPECT_EQ(calls.delayOf(0), 2000);
    EXPECT_EQ(player->state(), VideoPreviewManager::Stopped);
    calls.fire(0);
    ASSERT_TRUE(pumpUntil("opened again",
                          [&] { return server.commandCount(QStringLiteral("open")) == 2; }));

    server.dropClients();
    // Two held calls, because the one already fired stays in the list; the new one has index 1.
    ASSERT_TRUE(pumpUntil("armed again", [&] { return calls.size() == 2; }));
    player->stop();
    const int connections = server.connections();
    // Stopping does not take the call out of the holder. The task still runs, and must find that
    // the player was stopped and do nothing.
    calls.fire(1);
    // The first pass runs the queued task; the second gives a connection it might have started the
    // chance to show.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections(), connections);
    EXPECT_EQ(player->state(), VideoPreviewManager::Stopped);
}

TEST_F(VideoPlaybackClient, ErrorRepliesReportTheMachinesText)
{
    open();
    QSignalSpy errors(player.get(), &VideoPreviewManager::serverErrorReceived);
    // `message` goes before `msg`, an empty `message` counts as absent, and with neither a fixed
    // text stands in.
    const struct
    {
        QJsonObject reply;
        const char* text;
    } cases[] = {
        {{{"err", 1}, {"msg", "channel busy"}}, "channel busy"},
        {{{"err", 2}, {"message", "bad path"}, {"msg", "other"}}, "bad path"},
        {{{"err", 3}, {"message", ""}, {"msg", "fallback"}}, "fallback"},
        {{{"err", 4}}, "Unknown server error"},
    };
    int expected = 0;
    for (const auto& c : cases) {
        server.sendText(replyText(c.reply));
        // The spy keeps the errors of earlier cases, so each case waits for one more than the
        // last.
        ++expected;
        ASSERT_TRUE(pumpUntil(c.text, [&] { return errors.count() == expected; }));
        EXPECT_EQ(errors.last().at(0).toString(), QString::fromLatin1(c.text));
    }
    // The session and the state stay.
    EXPECT_EQ(player->state(), VideoPreviewManager::Playing);
    // An error reply is only reported; the player goes on playing in the same session.
    EXPECT_EQ(player->sessionId(), QStringLiteral("s1"));
    // Not a JSON object: nothing at all.
    server.sendText(QStringLiteral("[1, 2]"));
    server.sendText(QStringLiteral("not json"));
    // The frame is a marker sent after both texts: once it is shown they have been handled, and
    // the error count can be compared.
    server.sendFrames(1);
    ASSERT_TRUE(pumpUntil("a frame after them", [&] { return frames.size() == 1; }));
    EXPECT_EQ(errors.count(), expected);
}

TEST_F(VideoPlaybackClient, UndecodableAndHugeFramesAreDroppedWithoutAdvancing)
{
    open();
    server.sendBinary(QByteArray("no picture at all"));
    // A PNG header announcing 100000 x 100000 pixels, which at 4 bytes each would take 40 GB. Such
    // a size must be refused before memory is set aside for the picture.
    server.sendBinary(fakemachine::FakeCameraServer::pngHeaderOnly(QSize(100000, 100000)));
    server.sendFrames(1);
    ASSERT_TRUE(pumpUntil("the real frame", [&] { return frames.size() == 1; }));
    EXPECT_EQ(player->undecodableFrames(), 2);
    // Only the real frame moves the place. Had the two dropped ones counted, this would be 3 and
    // progress would run ahead of the picture.
    EXPECT_EQ(player->currentFrame(), 1);
}
