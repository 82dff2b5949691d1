/*
 * These tests run a ViewInputState without a window: hand-built Qt events and direct calls go in,
 * and the fake host records the menus, workspace calls and counters that come out. Time stands
 * still until a test advances the fake clock, and queued callbacks run at that point, so a menu
 * that was scheduled stays invisible until the queue is processed. The earlier tests follow the
 * right button and the context menu through scheduling, waiting, echo and focus changes; the later
 * ones check how buttons, keys, double clicks and the wheel are translated for the workspace. A
 * fresh FakeView per test, and per case in the loops, keeps pending callbacks and button state
 * from leaking across.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "tests/workspace/ViewInputFakes.h"

namespace {

// Widget points map to the screen shifted by (100, 200) in the fake.
const QPoint kScreenOffset(100, 200);

// Calls the handler directly, so no Qt event delivery takes part and the returned route is exactly
// what the input state decided. Set view.host.held before the call: it supplies the event's
// modifiers as well as the host's answer. A type other than press, release or double click goes to
// the move handler.
InputRoute sendMouse(FakeView& view, QEvent::Type type, Qt::MouseButton button,
                     const QPointF& local)
{
    // Qt leaves the button that has just gone up out of buttons(), while a press includes it. One
    // button at a time can be expressed this way, not a chord.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    // The local point also serves as the window position, since the view has no parent here.
    QMouseEvent event(type, local, local, local + kScreenOffset, button, buttons, view.host.held);
    switch (type) {
    case QEvent::MouseButtonPress:
        return view.input.mousePressEvent(&event);
    case QEvent::MouseButtonRelease:
        return view.input.mouseReleaseEvent(&event);
    case QEvent::MouseButtonDblClick:
        return view.input.mouseDoubleClickEvent(&event);
    default:
        return view.input.mouseMoveEvent(&event);
    }
}

// A right click as the system delivers it on a mouse: press, release, then
// the native context-menu event at the same place.
struct RightClickRoutes
{
    InputRoute press, release;
};
// The native event is sent even when press and release were consumed, so the menu count shows
// separately whether that event got through. The clock does not move between the three steps.
RightClickRoutes rightClick(FakeView& view, const QPoint& local)
{
    RightClickRoutes routes{};
    routes.press = sendMouse(view, QEvent::MouseButtonPress, Qt::RightButton, local);
    routes.release = sendMouse(view, QEvent::MouseButtonRelease, Qt::RightButton, local);
    view.host.nativeContextMenu(local, local + kScreenOffset);
    return routes;
}

// A menu the view itself scheduled at `local`, shown through the event loop.
void showViewMenu(FakeView& view, const QPoint& local)
{
    // Running the queue leaves the clock where it was, so a later advanceBy(n) puts a test exactly
    // n ms after this menu.
    view.input.scheduleDeferredContextMenu(local, local + kScreenOffset, Qt::NoModifier);
    view.host.processEvents();
}

} // namespace

TEST(ViewInput, PlainRightClickReachesThePageOnce)
{
    FakeView view;
    const RightClickRoutes routes = rightClick(view, QPoint(40, 50));
    EXPECT_EQ(routes.press, InputRoute::PassOn);
    EXPECT_EQ(routes.release, InputRoute::PassOn);
    ASSERT_EQ(view.host.menus.size(), 1u);
    EXPECT_EQ(view.host.menus[0].pos, QPoint(40, 50));
    // The right button never reaches the workspace, and nothing was queued.
    EXPECT_TRUE(view.host.mouseCalls.empty());
    EXPECT_EQ(view.host.pendingCallbacks(), 0u);
}

TEST(ViewInput, ViewMenuOpensOnceFromTheEventLoop)
{
    FakeView view;
    view.input.scheduleDeferredContextMenu(QPoint(10, 20), QPoint(110, 220), Qt::ShiftModifier);
    // A second request while one is scheduled changes nothing.
    view.input.scheduleDeferredContextMenu(QPoint(70, 70), QPoint(170, 270), Qt::NoModifier);
    // Scheduling must not open the menu from inside the caller; it appears once the event loop
    // runs.
    EXPECT_TRUE(view.host.menus.empty());
    view.host.processEvents();
    ASSERT_EQ(view.host.menus.size(), 1u);
    EXPECT_EQ(view.host.menus[0].pos, QPoint(10, 20));
    EXPECT_FALSE(view.input.contextMenuOpen);
    EXPECT_FALSE(view.input.dispatchingContextMenu);
    // Gives any leftover callback, such as one from the refused second request, time to show
    // itself.
    view.host.advanceBy(2000);
    EXPECT_EQ(view.host.menus.size(), 1u);
}

// Both limits are inclusive: 12 px and 500 ms still count as the echo. The distance is a straight
// line and is not rounded: 8 by 8 gives 128, within 12 squared = 144, while 9 by 9 gives 162 and
// is outside, though 12.7 cut to 12 would pass.
TEST(ViewInput, NativeRightClickNearAFreshViewMenuIsItsEcho)
{
    struct EchoCase
    {
        const char* name;
        QPoint offset;
        // Milliseconds between the view's menu being shown and the right click.
        qint64 after;
        bool swallowed;
    } const cases[] = {
        {"same place at once", {0, 0}, 0, true},
        {"12 px away", {12, 0}, 100, true},
        {"12 px diagonally rounded down", {8, 8}, 100, true}, // 11.3 px
        {"13 px away", {13, 0}, 100, false},
        {"9 by 9 is beyond 12 px", {9, 9}, 100, false}, // 12.7 px
        {"500 ms later", {0, 0}, 500, true},
        {"501 ms later", {0, 0}, 501, false},
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        showViewMenu(view, QPoint(40, 50));
        ASSERT_EQ(view.host.menus.size(), 1u);
        view.host.advanceBy(c.after);
        const RightClickRoutes routes = rightClick(view, QPoint(40, 50) + c.offset);
        // One menu is the view's own; a second is the native one that got through.
        EXPECT_EQ(view.host.menus.size(), c.swallowed ? 1u : 2u);
        // The whole click shares one fate: press and release are held back together with the menu
        // event, so the page does not see half a click.
        const InputRoute expected = c.swallowed ? InputRoute::Consumed : InputRoute::PassOn;
        EXPECT_EQ(routes.press, expected);
        EXPECT_EQ(routes.release, expected);
    }
}

TEST(ViewInput, RightClickNearTheScreenOriginBeforeAnyMenuIsNotSwallowed)
{
    FakeView view;
    // At time 0 and 5 px from the origin, a "last menu" left at zero position and zero time would
    // match as an echo. The default clock of 1000 would hide that, being past the 500 ms window.
    view.host.now = 0;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(0, 0), QPoint(3, 4));
    EXPECT_EQ(view.input.contextMenuEvent(&event), InputRoute::PassOn);
}

TEST(ViewInput, RightPressWhileAMenuWaitsMovesItAndTheReleaseOpensIt)
{
    FakeView view;
    view.host.held = Qt::NoModifier;
    view.input.deferContextMenuUntilRightRelease(QPoint(5, 5), QPoint(105, 205), Qt::NoModifier);
    // Changed after the menu was deferred, so the check on the modifiers below shows that the
    // press replaces them along with the position.
    view.host.held = Qt::ControlModifier;
    EXPECT_EQ(sendMouse(view, QEvent::MouseButtonPress, Qt::RightButton, QPointF(30.6, 40.2)),
              InputRoute::Consumed);
    // Still waiting: the button is down, the poll finds it so.
    view.host.advanceBy(300);
    EXPECT_TRUE(view.host.menus.empty());
    EXPECT_TRUE(view.input.rightReleasePending);

    // Released at a different point on purpose: the menu must open where the press was, not here.
    EXPECT_EQ(sendMouse(view, QEvent::MouseButtonRelease, Qt::RightButton, QPointF(60, 60)),
              InputRoute::Consumed);
    view.host.processEvents();
    ASSERT_EQ(view.host.menus.size(), 1u);
    // The press at (30.6, 40.2) is rounded to the nearest pixel, giving (31, 40), unlike workspace
    // mouse coordinates, which are cut toward zero.
    EXPECT_EQ(view.host.menus[0].pos, QPoint(31, 40));
    EXPECT_EQ(view.host.menus[0].globalPos, QPoint(131, 240));
    EXPECT_EQ(view.input.contextMenuModifiers, Qt::ControlModifier);
    view.host.advanceBy(2000);
    EXPECT_EQ(view.host.menus.size(), 1u);
}

TEST(ViewInput, WaitingMenuOpensWhenTheReleaseNeverComes)
{
    FakeView view;
    EXPECT_EQ(sendMouse(view, QEvent::MouseButtonPress, Qt::RightButton, QPointF(5, 5)),
              InputRoute::PassOn);
    const qint64 start = view.host.now;
    view.input.deferContextMenuUntilRightRelease(QPoint(5, 5), QPoint(105, 205), Qt::NoModifier);
    // Exactly 1000 ms still counts as waiting; the menu opens one millisecond later.
    view.host.advanceTo(start + 1000);
    EXPECT_TRUE(view.host.menus.empty());
    view.host.advanceTo(start + 1001);
    ASSERT_EQ(view.host.menus.size(), 1u);
    // Giving up on the release also forgets the held button, so later input does not start from a
    // stale press.
    EXPECT_FALSE(view.input.rightButtonDown);
}

TEST(ViewInput, WaitingMenuWithTheButtonUpOpensAtTheFirstLook)
{
    FakeView view;
    const qint64 start = view.host.now;
    // No press was sent, so the button counts as up; even then the menu waits for the first check
    // at 250 ms.
    view.input.deferContextMenuUntilRightRelease(QPoint(5, 5), QPoint(105, 205), Qt::NoModifier);
    view.host.advanceTo(start + 249);
    EXPECT_TRUE(view.host.menus.empty());
    view.host.advanceTo(start + 250);
    EXPECT_EQ(view.host.menus.size(), 1u);
}

TEST(ViewInput, DeactivationDropsAWaitingOrScheduledMenu)
{
    for (const bool scheduled : {false, true}) {
        SCOPED_TRACE(scheduled ? "scheduled" : "waiting for the release");
        FakeView view;
        sendMouse(view, QEvent::MouseButtonPress, Qt::RightButton, QPointF(5, 5));
        if (scheduled)
            view.input.scheduleDeferredContextMenu(QPoint(5, 5), QPoint(105, 205), Qt::NoModifier);
        else
            view.input.deferContextMenuUntilRightRelease(QPoint(5, 5), QPoint(105, 205),
                                                         Qt::NoModifier);
        EXPECT_EQ(view.input.windowDeactivateEvent(), InputRoute::PassOn);
        // The fake host cannot take back a queued callback, so it still runs here and must find
        // nothing to open. Three seconds also outlasts the 1000 ms wait for a release.
        view.host.advanceBy(3000);
        EXPECT_TRUE(view.host.menus.empty());
        // The release that follows in another window is a plain release again.
        EXPECT_EQ(sendMouse(view, QEvent::MouseButtonRelease, Qt::RightButton, QPointF(5, 5)),
                  InputRoute::PassOn);
    }
}

TEST(ViewInput, MenuWaitsWhileAnotherPopupShows)
{
    FakeView view;
    view.host.qtPopup = true;
    view.input.scheduleDeferredContextMenu(QPoint(5, 5), QPoint(105, 205), Qt::NoModifier);
    view.host.advanceBy(100);
    EXPECT_TRUE(view.host.menus.empty());
    view.host.qtPopup = false;
    // A retry has to fall due within 25 ms of the popup closing.
    view.host.advanceBy(25);
    EXPECT_EQ(view.host.menus.size(), 1u);
}

TEST(ViewInput, FocusLossWithACapturedMenuShowsItAfterTheRelease)
{
    struct FocusCase
    {
        const char* name;
        bool releasedBefore;
        // Menus shown after the queue is run without moving the clock.
        size_t menusAtOnce;
    } const cases[] = {
        {"released before the focus left", true, 1},
        {"still held", false, 0},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        sendMouse(view, QEvent::MouseButtonPress, Qt::RightButton, QPointF(5, 5));
        if (c.releasedBefore)
            sendMouse(view, QEvent::MouseButtonRelease, Qt::RightButton, QPointF(5, 5));
        view.input.captureContextMenuEvent(QPoint(7, 8), QPoint(107, 208), Qt::NoModifier);
        EXPECT_EQ(view.input.focusOutEvent(), InputRoute::PassOn);
        view.host.processEvents();
        EXPECT_EQ(view.host.menus.size(), c.menusAtOnce);
        // In the held case no release is ever sent, so the menu comes from the wait running out
        // just after 1000 ms. In the other case the extra time shows that no second menu follows.
        view.host.advanceBy(1100);
        ASSERT_EQ(view.host.menus.size(), 1u);
        // The captured position wins over the press at (5, 5).
        EXPECT_EQ(view.host.menus[0].pos, QPoint(7, 8));
    }
}

TEST(ViewInput, MouseAndKeysReachTheWorkspace)
{
    FakeView view;
    view.host.mode = 5;
    view.host.held = Qt::ShiftModifier | Qt::AltModifier;
    sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(10.9, -3.7));
    sendMouse(view, QEvent::MouseMove, Qt::NoButton, QPointF(11.5, 4.2));
    sendMouse(view, QEvent::MouseButtonRelease, Qt::MiddleButton, QPointF(12, 5));
    sendMouse(view, QEvent::MouseButtonPress, Qt::BackButton, QPointF(1, 1));
    ASSERT_EQ(view.host.mouseCalls.size(), 4u);
    // Fields are x, y, button, action. Coordinates are cut toward zero, so -3.7 becomes -3. The
    // left button is sent as the current mode, here 5, the middle one as 1, the back button as 0
    // and a move as -1. Action is 1 for press, 0 for release and -1 for a move.
    const FakeViewInputHost::MouseCall expected[] = {
        {10, -3, 5, 1}, {11, 4, -1, -1}, {12, 5, 1, 0}, {1, 1, 0, 1}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.host.mouseCalls[i].x, expected[i].x);
        EXPECT_EQ(view.host.mouseCalls[i].y, expected[i].y);
        EXPECT_EQ(view.host.mouseCalls[i].button, expected[i].button);
        EXPECT_EQ(view.host.mouseCalls[i].action, expected[i].action);
    }
    EXPECT_EQ(view.host.selectAxisUpdates, 1);
    EXPECT_TRUE(view.host.appShift);
    EXPECT_TRUE(view.host.appAlt);
    EXPECT_FALSE(view.host.appControl);
    // Moves, presses and releases switch the render rate; not in mode 6, so
    // the zoom cursor stays.
    EXPECT_EQ(view.host.renderRateUpdates, 4);
    EXPECT_TRUE(view.host.zoomCursor.empty());

    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    // The key events themselves carry no modifiers, so the Control flag checked below can only
    // come from the host's keyboard state. The Shift left over from the mouse events must be
    // cleared as well.
    view.host.held = Qt::ControlModifier;
    EXPECT_EQ(view.input.keyPressEvent(&press), InputRoute::Consumed);
    EXPECT_EQ(view.input.keyReleaseEvent(&release), InputRoute::Consumed);
    ASSERT_EQ(view.host.keyCalls.size(), 2u);
    EXPECT_EQ(view.host.keyCalls[0], std::make_pair(int(Qt::Key_A), 1));
    EXPECT_EQ(view.host.keyCalls[1], std::make_pair(int(Qt::Key_A), 0));
    EXPECT_TRUE(view.host.appControl);
    EXPECT_FALSE(view.host.appShift);
}

TEST(ViewInput, ZoomModeReportsTheAltStateToTheCursor)
{
    FakeView view;
    view.host.mode = 6;
    view.host.held = Qt::AltModifier;
    sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(1, 1));
    view.host.held = Qt::NoModifier;
    sendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(1, 1));
    QKeyEvent altPress(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    view.host.held = Qt::AltModifier;
    view.input.keyPressEvent(&altPress);
    // A key released while Alt is still held says nothing.
    QKeyEvent otherRelease(QEvent::KeyRelease, Qt::Key_B, Qt::AltModifier);
    view.input.keyReleaseEvent(&otherRelease);
    QKeyEvent altRelease(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    view.host.held = Qt::NoModifier;
    view.input.keyReleaseEvent(&altRelease);
    // In order: left press with Alt, left release without it, Alt pressed, Alt released. The B
    // release adds no entry.
    EXPECT_EQ(view.host.zoomCursor, (std::vector<int>{1, 0, 1, 0}));
    // The right button leaves the zoom cursor alone.
    rightClick(view, QPoint(3, 3));
    EXPECT_EQ(view.host.zoomCursor.size(), 4u);
}

TEST(ViewInput, DoubleClicks)
{
    FakeView view;
    EXPECT_EQ(sendMouse(view, QEvent::MouseButtonDblClick, Qt::MiddleButton, QPointF(1, 1)),
              InputRoute::Consumed);
    EXPECT_EQ(sendMouse(view, QEvent::MouseButtonDblClick, Qt::LeftButton, QPointF(1, 1)),
              InputRoute::Consumed);
    // Both double clicks are consumed, yet just one of them goes home.
    EXPECT_EQ(view.host.homeCalls, 1);
    // The second press of a double click is not passed on.
    EXPECT_TRUE(view.host.mouseCalls.empty());
    EXPECT_EQ(view.host.renderRateUpdates, 0);
}

TEST(ViewInput, BeforeTheWorkspaceExistsInputGoesToTheWidget)
{
    FakeView view;
    // In the fake this also makes hasCamera() false.
    view.host.application = false;
    // Mode 6 would report to the zoom cursor, so the empty list below shows that the missing
    // application is checked first.
    view.host.mode = 6;
    EXPECT_EQ(sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(1, 1)),
              InputRoute::PassOn);
    EXPECT_EQ(sendMouse(view, QEvent::MouseMove, Qt::NoButton, QPointF(1, 1)), InputRoute::PassOn);
    EXPECT_EQ(sendMouse(view, QEvent::MouseButtonDblClick, Qt::MiddleButton, QPointF(1, 1)),
              InputRoute::PassOn);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(view.input.keyPressEvent(&press), InputRoute::PassOn);
    QWheelEvent wheel(QPointF(1, 1), QPointF(101, 201), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The wheel handler answers with a bool: false leaves the event to the widget, true means it
    // was taken.
    EXPECT_FALSE(view.input.wheelEvent(&wheel));
    EXPECT_TRUE(view.host.mouseCalls.empty());
    EXPECT_TRUE(view.host.scrollCalls.empty());
    EXPECT_TRUE(view.host.zoomCursor.empty());
    EXPECT_EQ(view.host.homeCalls, 0);

    view.host.application = true;
    EXPECT_TRUE(view.input.wheelEvent(&wheel));
    QWheelEvent sideways(QPointF(1, 1), QPointF(101, 201), QPoint(), QPoint(-240, 0), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_TRUE(view.input.wheelEvent(&sideways));
    // The angle delta arrives unscaled with its sign, and the horizontal value is used when the
    // vertical one is zero. The first 120 comes from the second sending of the same event, after
    // the application appeared.
    EXPECT_EQ(view.host.scrollCalls, (std::vector<int>{120, -240}));
}
