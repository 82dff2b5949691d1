// What an accepted login code does to the main window: the cloud only asks,
// the window wiring brings it back from the task bar or a full screen.
#include "app/window/WebHandoffWiring.h"
#include "tests/support/WaitFor.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(WindowToFront, AMinimisedOrMaximisedWindowComesBackNormalAndShown)
{
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        QWidget window;
        window.show();
        window.setWindowState(state);
        ASSERT_TRUE(window.windowState() & state);
        WebHandoffWiring::bringToFront(&window);
        ASSERT_TRUE(testwait::pumpUntil("the window in its normal state", [&] {
            return !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
                   window.isVisible();
        })) << int(state);
    }
}

TEST(WindowToFront, NoWindowIsNoFault)
{
    WebHandoffWiring::bringToFront(nullptr);
}

} // namespace
