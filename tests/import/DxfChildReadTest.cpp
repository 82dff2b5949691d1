// The DXF reading child: what it answers comes back, and every way it can
// go wrong reaches the caller as an error naming it (a child killed by a
// signal, one that ends badly, one that never ends), never as a quiet
// empty read; the fuzz targets read in their own process.

#include "import/dxf/DxfChildRead.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// What runInChildProcess said: the bytes taken, "nothing" or the error's
// text.
std::string outcome(const std::function<std::optional<std::string>()>& work,
                    std::chrono::milliseconds limit = dxfwrap::kChildReadLimit)
{
    std::string taken;
    try {
        if (!dxfwrap::runInChildProcess(
                work, [&](std::string_view bytes) { taken = std::string(bytes); }, limit))
            return "nothing";
    } catch (const std::runtime_error& error) {
        return std::string("error: ") + error.what();
    }
    return taken;
}

TEST(DxfChildFaultsSeen, EveryEndOfTheChildReachesTheCaller)
{
    struct Case
    {
        const char* what;
        std::function<std::optional<std::string>()> work;
        std::string said;
    };
    const Case cases[] = {
        {"an answer", [] { return std::optional<std::string>("records"); }, "records"},
        {"an empty answer", [] { return std::optional<std::string>(""); }, ""},
        {"no answer", [] { return std::optional<std::string>(); }, "nothing"},
        {"an exception",
         []() -> std::optional<std::string> { throw std::invalid_argument("bad group code"); },
         "error: bad group code"},
        {"killed by a signal",
         []() -> std::optional<std::string> {
             ::kill(::getpid(), SIGKILL);
             return "never";
         },
         "error: DXF file could not be read: its reader ended on signal 9"},
        // A sanitizer's report ends the child this way.
        {"a bad exit", []() -> std::optional<std::string> { ::_exit(23); },
         "error: DXF file could not be read: its reader ended with status 23"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcome(c.work), c.said) << c.what;
}

// A child that never ends is stopped at the limit, whatever the machine's
// load: the verdict does not depend on how long anything took.
TEST(DxfChildFaultsSeen, AReadThatNeverEndsIsStoppedAtTheLimit)
{
    const auto hang = []() -> std::optional<std::string> {
        for (;;)
            ::pause();
    };
    EXPECT_EQ(outcome(hang, 50ms),
              "error: DXF file could not be read: its reading was stopped after 50 ms without "
              "an end");
}

TEST(DxfChildFaultsSeen, TheFuzzTargetsReadInTheirOwnProcess)
{
    const pid_t own = ::getpid();
    const auto where = [] { return std::optional<std::string>(std::to_string(::getpid())); };
    EXPECT_NE(outcome(where), std::to_string(own));
    dxfwrap::setReadInProcess(true);
    EXPECT_TRUE(dxfwrap::readsInProcess());
    EXPECT_EQ(outcome(where), std::to_string(own));
    // A fault there is the caller's own: the exception comes straight out.
    EXPECT_EQ(outcome([]() -> std::optional<std::string> { throw std::runtime_error("here"); }),
              "error: here");
    dxfwrap::setReadInProcess(false);
}

} // namespace
