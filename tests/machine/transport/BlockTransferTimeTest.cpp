// The block transfer engine in virtual time: every wait and pause goes
// through the clock and the pause it is given, so a silent line costs no
// real time and its time-outs add up exactly.
#include "machine/transport/TransState.h"
#include "machine/transport/XMODEM.h"
#include "tests/support/ManualClock.h"

#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A line that never answers: each read waits out its whole time-out.
struct SilentLine
{
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(100000);
    double paused = 0;
    int reads = 0;
    std::vector<uint8_t> frameTypes; // type byte of each frame the engine sent

    void attach(XMODEM& engine)
    {
        engine.setClock(clock);
        engine.setPause([this](double seconds) {
            paused += seconds;
            clock->advance(std::llround(seconds * 1000.0));
        });
    }
    XMODEM::GetcFunction getc()
    {
        return [this](size_t, double timeout) {
            ++reads;
            clock->advance(std::llround(timeout * 1000.0));
            return XMODEM::Bytes();
        };
    }
    XMODEM::PutcFunction putc()
    {
        return [this](XMODEM::Bytes& frame) { frameTypes.push_back(frame.at(4)); };
    }
};

} // namespace

TEST(BlockTransferTime, SilentDownloadGivesUpAfterItsRetries)
{
    // Four silent waits of 5 s, each answered with a retry request, then a
    // cancel; the 0.1 s delay after the first three failures, and on USB the
    // 50 ms breath after each of the five frames sent.
    const struct
    {
        const char* mode;
        double paused;
    } cases[] = {{"wifiMode", 0.3}, {"USBMode", 0.3 + 5 * 0.05}};
    for (const auto& c : cases) {
        SilentLine line;
        XMODEM engine(line.getc(), line.putc(), c.mode, 26);
        line.attach(engine);
        std::ostringstream output;
        EXPECT_EQ(engine.recv(output, "", 1, 4, 5.0, 0.1, false, {}), DownloadFailed) << c.mode;
        EXPECT_EQ(line.reads, 4) << c.mode;
        EXPECT_NEAR(line.paused, c.paused, 1e-9) << c.mode;
        EXPECT_EQ(line.clock->now(), std::llround((100.0 + 4 * 5.0 + c.paused) * 1000.0)) << c.mode;
        EXPECT_EQ(line.frameTypes,
                  (std::vector<uint8_t>{XMODEM::FILE_RETRY, XMODEM::FILE_RETRY, XMODEM::FILE_RETRY,
                                        XMODEM::FILE_RETRY, XMODEM::FILE_CANCEL}))
            << c.mode;
        EXPECT_TRUE(output.str().empty());
    }
}

TEST(BlockTransferTime, SilentUploadGivesUpOnceTheSilenceLimitIsPassed)
{
    // Waits of 8 x 0.05 s: the 23rd ends 9.2 s after the request, the first
    // past the 9 s limit.
    SilentLine line;
    XMODEM engine(line.getc(), line.putc(), "wifiMode", 26);
    line.attach(engine);
    std::istringstream input("abc");
    EXPECT_EQ(engine.send(input, "900150983cd24fb0d6963f7d28e17f72", 10, 0.05, false, {}),
              UploadFailed);
    EXPECT_EQ(line.reads, 23);
    EXPECT_EQ(line.paused, 0.0);
    EXPECT_EQ(line.frameTypes, (std::vector<uint8_t>{XMODEM::FILE_MD5, XMODEM::FILE_CANCEL}));
}

TEST(BlockTransferTime, ALinkThatGoesInsideAFrameIsNotAskedAgainAndAgain)
{
    // The magic, a length of 16, the type and three payload bytes; then the
    // link answers every read at once with nothing, as a closed one does,
    // and no time passes. Should the engine keep asking, the test gives up
    // after a thousand reads by moving the clock past the time-out.
    const XMODEM::Bytes start = {0x86, 0x68, 0x00, 0x10, XMODEM::FILE_DATA, 1, 2, 3};
    size_t at = 0;
    int emptyReads = 0;
    const auto clock = std::make_shared<ManualClock>(0);
    XMODEM::GetcFunction getc = [&](size_t count, double) {
        if (at < start.size()) {
            const size_t taken = std::min(count, start.size() - at);
            XMODEM::Bytes bytes(start.begin() + std::ptrdiff_t(at),
                                start.begin() + std::ptrdiff_t(at + taken));
            at += taken;
            return bytes;
        }
        if (++emptyReads == 1000)
            clock->advance(10000);
        return XMODEM::Bytes();
    };
    XMODEM engine(
        getc, [](XMODEM::Bytes&) {}, "wifiMode", 26);
    engine.setClock(clock);
    EXPECT_FALSE(engine.recvPacket(5.0));
    EXPECT_EQ(emptyReads, 1);
}

// A link that answers every read at once with nothing, as a closed socket
// does, and no time passes unless the engine waits: gone, the transfer
// ends at its first empty read and says why; still said to be there, the
// engine waits a little between reads instead of asking again at once.
TEST(BlockTransferTime, AnEmptyReadThatDoesNotWaitIsNeverAskedAgainAtOnce)
{
    struct Case
    {
        const char* name;
        bool linkUp;
        bool upload;
        int result;
        bool linkLost;
    };
    const Case cases[] = {
        {"upload, link gone", false, true, UploadFailed, true},
        {"download, link gone", false, false, DownloadFailed, true},
        {"upload, link still there", true, true, UploadFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clock = std::make_shared<ManualClock>(0);
        int reads = 0;
        double paused = 0;
        std::vector<uint8_t> sent;
        XMODEM engine(
            [&](size_t, double) {
                // A run that never ends would end the test here.
                if (++reads == 100000)
                    clock->advance(3600000);
                return XMODEM::Bytes();
            },
            [&](XMODEM::Bytes& frame) { sent.push_back(frame.at(4)); }, "wifiMode", 26);
        engine.setClock(clock);
        engine.setPause([&](double seconds) {
            paused += seconds;
            clock->advance(std::llround(seconds * 1000.0));
        });
        engine.setLinkProbe([&] { return c.linkUp; });
        int result = 0;
        if (c.upload) {
            std::istringstream input("abc");
            result = engine.send(input, "900150983cd24fb0d6963f7d28e17f72", 10, 3.0, false, {});
        } else {
            std::ostringstream output;
            result = engine.recv(output, "", 1, 5, 5.0, 0.1, false, {});
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(engine.linkLost(), c.linkLost);
        if (c.linkLost) {
            EXPECT_EQ(reads, 1);
            EXPECT_EQ(paused, 0.0);
            // Nothing goes out on a link that has gone: the upload's MD5
            // went before the first read, a download starts by reading.
            EXPECT_EQ(sent.size(), c.upload ? 1u : 0u);
        } else {
            // The 9 s silence limit, passed in breaths of 10 ms.
            EXPECT_LT(reads, 1000);
            EXPECT_GE(paused, 9.0);
        }
    }
}
