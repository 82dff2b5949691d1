// A test program with an application object on the offscreen platform
// forks the same with a display as without one: the platform never opens
// the display, so no GL driver threads run beside the test.
#include "tests/support/ChildProcess.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(ChildProcessOffscreen, ForksWithTheApplicationObjectUnderADisplay)
{
    ASSERT_NE(qApp, nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    const std::string result = brenwick::test::runInChildProcess(
        [] { return true; }, "not prepared", [] { return std::string("ran"); },
        std::chrono::milliseconds(0));
    EXPECT_EQ(result, "ran");
}

} // namespace
