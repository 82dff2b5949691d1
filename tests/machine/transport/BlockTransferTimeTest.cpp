// The block transfer engine in virtual time: every wait and pause goes
// through the clock and the pause it is given, so a silent line costs no
// real time and its time-outs add up exactly.
#include "TransState.h"
#include "XMODEM.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A line that never answers: each read waits out its whole time-out.
struct SilentLine
{
    double now = 100.0;
    double paused = 0;
    int reads = 0;
    std::vector<uint8_t> frameTypes; // type byte of each frame the engine sent

    void attach(XMODEM& engine)
    {
        engine.setClock([this] { return now; });
        engine.setPause([this](double seconds) {
            paused += seconds;
            now += seconds;
        });
    }
    XMODEM::GetcFunction getc()
    {
        return [this](size_t, double timeout) {
            ++reads;
            now += timeout;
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
        EXPECT_NEAR(line.now, 100.0 + 4 * 5.0 + c.paused, 1e-9) << c.mode;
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
