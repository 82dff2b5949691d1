// The process-wide stopwatch prints named intervals only.
#include "geometry/ElapseTime.h"

#include <gtest/gtest.h>

#include <regex>

TEST(ElapseTime, EmptyNameRestartsSilentlyNamedCallsPrintOneLine)
{
    testing::internal::CaptureStdout();
    elapse_time("");
    const std::string silent = testing::internal::GetCapturedStdout();
    EXPECT_EQ(silent, "");

    testing::internal::CaptureStdout();
    elapse_time("first");
    elapse_time("second step");
    const std::string out = testing::internal::GetCapturedStdout();
    // Seconds in the stream's default notation with a point, whatever the locale.
    const std::regex line(R"(first time:[0-9.e+-]+ s\nsecond step time:[0-9.e+-]+ s\n)");
    EXPECT_TRUE(std::regex_match(out, line)) << out;
}
