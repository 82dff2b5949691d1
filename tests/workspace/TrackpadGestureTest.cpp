/*
 * Feeds hand-built Qt touch, wheel, native-gesture and mouse events straight into a FakeView's
 * input object and compares what its host recorded: context menus, zooms, pans and rotations. Time
 * is the host's own clock, which the tests move between events, so tap limits and waits are part
 * of what is checked. The first test plays a table of timed steps; the others send events one by
 * one and check numbers along the way. The input object keeps state from event to event, so the
 * order of sends and clock moves matters.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <vector>

#include "tests/workspace/ViewInputFakes.h"

namespace {

// Screen positions are local ones plus this offset, so a menu that mixed up its local and global
// position would fail. The wheel and zoom senders spell the same shift out as (50, 50) and (150,
// 250).
const QPoint kTrackpadScreenOffset(100, 200);

QTouchDevice* trackpad()
{
    static QTouchDevice* device = QTest::createTouchDevice(QTouchDevice::TouchPad);
    return device;
}

struct Finger
{
    int id;
    QPointF pos;
    Qt::TouchPointState state = Qt::TouchPointMoved;
};

// Hands the event straight to touchEvent, without Qt's own delivery, and returns the route it
// chose. The event's overall states are the union of the fingers' states, so a list that mixes
// pressed and moved fingers stays consistent.
InputRoute sendTouch(FakeView& view, QEvent::Type type, const std::vector<Finger>& fingers,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QList<QTouchEvent::TouchPoint> points;
    Qt::TouchPointStates states;
    for (const Finger& f : fingers) {
        QTouchEvent::TouchPoint p(f.id);
        p.setState(f.state);
        p.setPos(f.pos);
        p.setScreenPos(f.pos + kTrackpadScreenOffset);
        points.append(p);
        states |= f.state;
    }
    QTouchEvent event(type, trackpad(), modifiers, states, points);
    return view.input.touchEvent(&event);
}

InputRoute sendSynthesizedWheel(FakeView& view, Qt::ScrollPhase phase, QPoint pixels,
                                bool inverted = false,
                                Qt::MouseEventSource source = Qt::MouseEventSynthesizedBySystem)
{
    // The angle delta is the pixel delta times 8, so both point the same way. Modifiers come from
    // the host's held keys, so a test sets the keyboard there and not per event.
    QWheelEvent event(QPointF(50, 50), QPointF(150, 250), pixels, pixels * 8, Qt::NoButton,
                      view.host.held, phase, inverted, source);
    return view.input.routeWheelEvent(&event);
}

InputRoute sendNativeZoom(FakeView& view, Qt::NativeGestureType type, double value)
{
    QNativeGestureEvent event(type, trackpad(), QPointF(50, 50), QPointF(50, 50), QPointF(150, 250),
                              value, 0, 0);
    return view.input.nativeGestureEvent(&event);
}

void sendRightButton(FakeView& view, QEvent::Type type, const QPointF& local)
{
    // Qt's buttons argument holds what is still down after the event: the right button on a press,
    // nothing on its release.
    QMouseEvent event(type, local, local, local + kTrackpadScreenOffset, Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                      Qt::NoModifier);
    if (type == QEvent::MouseButtonPress)
        view.input.mousePressEvent(&event);
    else
        view.input.mouseReleaseEvent(&event);
}

// One step of a scripted gesture, at a time in milliseconds from its start.
struct Step
{
    enum Kind { Begin, Update, End, Cancel, RightPress, RightRelease, NativeMenu };
    qint64 at;
    Kind kind;
    std::vector<Finger> fingers;
    QPoint where{};
};

void play(FakeView& view, qint64 start, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        view.host.advanceTo(start + s.at);
        switch (s.kind) {
        case Step::Begin:
            sendTouch(view, QEvent::TouchBegin, s.fingers);
            break;
        case Step::Update:
            sendTouch(view, QEvent::TouchUpdate, s.fingers);
            break;
        case Step::End:
            sendTouch(view, QEvent::TouchEnd, s.fingers);
            break;
        case Step::Cancel:
            sendTouch(view, QEvent::TouchCancel, s.fingers);
            break;
        case Step::RightPress:
            sendRightButton(view, QEvent::MouseButtonPress, s.where);
            break;
        case Step::RightRelease:
            sendRightButton(view, QEvent::MouseButtonRelease, s.where);
            break;
        case Step::NativeMenu:
            view.host.nativeContextMenu(s.where, s.where + kTrackpadScreenOffset);
            break;
        }
    }
}

Finger down(int id, QPointF pos)
{
    return {id, pos, Qt::TouchPointPressed};
}
Finger at(int id, QPointF pos)
{
    return {id, pos, Qt::TouchPointMoved};
}
Finger up(int id, QPointF pos)
{
    return {id, pos, Qt::TouchPointReleased};
}

// x is the new finger distance as a ratio of the old one. Spreading gives a factor below 1 and
// pinching one above it: x = 1.12 gives about 0.844, x = 0.9 about 1.171.
double expectedZoomFactor(double x)
{
    return std::pow(1.0 / x, 1.5);
}

} // namespace

TEST(TrackpadGestures, ScriptedSequencesOpenMenusAndMoveTheCamera)
{
    struct Script
    {
        const char* name;
        std::vector<Step> steps;
        // When the menu must not have opened yet, and when it must have.
        qint64 noMenuUntil;
        qint64 menuBy;
        int menus;
        QPoint menuAt;
        size_t cameraMoves;
    };
    // The midpoint starts at (120, 100). In the first script both fingers drift by (2, 1), so the
    // menu is expected at (122, 101), although the lift-off event carries the starting positions
    // again. Where a right press or native click comes during the tap, its own position wins over
    // the midpoint.
    const QPointF a(100, 100), b(140, 100);
    const std::vector<Script> scripts = {
        // The menu opens where the fingers were last, after the landing
        // jitter was absorbed.
        {"two-finger tap opens the menu at the midpoint",
         {{0, Step::Begin, {down(1, a), down(2, b)}},
          {60, Step::Update, {at(1, a + QPointF(2, 1)), at(2, b + QPointF(2, 1))}},
          {150, Step::End, {up(1, a), up(2, b)}}},
         149,
         150,
         1,
         QPoint(122, 101),
         0},
        {"native click during the tap places the menu",
         {{0, Step::Begin, {down(1, a), down(2, b)}},
          {40, Step::NativeMenu, {}, QPoint(131, 97)},
          {100, Step::End, {up(1, a), up(2, b)}}},
         100,
         2000,
         1,
         QPoint(131, 97),
         0},
        {"right release 300 ms after lift-off opens the menu then",
         {{0, Step::Begin, {down(1, a), down(2, b)}},
          {30, Step::RightPress, {}, QPoint(118, 99)},
          {100, Step::End, {up(1, a), up(2, b)}},
          {400, Step::RightRelease, {}, QPoint(118, 99)}},
         399,
         400,
         1,
         QPoint(118, 99),
         0},
        {"no right release: the menu opens after the 1000 ms wait",
         {{0, Step::Begin, {down(1, a), down(2, b)}},
          {30, Step::RightPress, {}, QPoint(118, 99)},
          {100, Step::End, {up(1, a), up(2, b)}}},
         1100,
         1101,
         1,
         QPoint(118, 99),
         0},
        {"fingers resting 400 ms are no tap",
         {{0, Step::Begin, {down(1, a), down(2, b)}}, {400, Step::End, {up(1, a), up(2, b)}}},
         5000,
         5000,
         0,
         QPoint(),
         0},
        {"cancelled sequence is no tap",
         {{0, Step::Begin, {down(1, a), down(2, b)}}, {100, Step::Cancel, {up(1, a), up(2, b)}}},
         5000,
         5000,
         0,
         QPoint(),
         0},
        {"fingers that moved 7 px pan and open no menu",
         {{0, Step::Begin, {down(1, a), down(2, b)}},
          {50, Step::Update, {at(1, a + QPointF(0, 7)), at(2, b + QPointF(0, 7))}},
          {150, Step::End, {up(1, a), up(2, b)}}},
         5000,
         5000,
         0,
         QPoint(),
         1},
        {"three fingers do nothing",
         {{0, Step::Begin, {down(1, a), down(2, b), down(3, QPointF(180, 100))}},
          {50,
           Step::Update,
           {at(1, a + QPointF(20, 0)), at(2, b + QPointF(20, 0)), at(3, QPointF(200, 100))}},
          {100, Step::Update, {at(1, a), at(2, b + QPointF(40, 0)), at(3, QPointF(200, 100))}},
          {150, Step::End, {up(1, a), up(2, b), up(3, QPointF(200, 100))}}},
         5000,
         5000,
         0,
         QPoint(),
         0},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        FakeView view;
        const qint64 start = view.host.now;
        play(view, start, s.steps);
        // The whole script has been played by now. Where the menu belongs to the last step, as in
        // the first script with its lift-off at 150, the list must still be empty once that event
        // has returned; the menu comes as the clock is moved on.
        view.host.advanceTo(start + s.noMenuUntil);
        EXPECT_TRUE(view.host.menus.empty());
        view.host.advanceTo(start + s.menuBy);
        // Going 3000 ms further gives a second, unwanted menu time to show up in the count.
        view.host.advanceBy(3000);
        ASSERT_EQ(view.host.menus.size(), size_t(s.menus));
        if (s.menus == 1) {
            EXPECT_EQ(view.host.menus[0].pos, s.menuAt);
            EXPECT_EQ(view.host.menus[0].globalPos, s.menuAt + kTrackpadScreenOffset);
        }
        EXPECT_EQ(view.host.zooms.size() + view.host.pans.size() + view.host.rotations.size(),
                  s.cameraMoves);
    }
}

TEST(TrackpadGestures, SpreadingFingersZoomsPastTheThreshold)
{
    FakeView view;
    sendTouch(view, QEvent::TouchBegin, {down(1, {100, 100}), down(2, {200, 100})});
    view.host.advanceBy(20);
    // 100 to 120 px apart: 20 px of pinch, 8 px of it the threshold.
    sendTouch(view, QEvent::TouchUpdate, {at(1, {90, 100}), at(2, {210, 100})});
    ASSERT_EQ(view.host.zooms.size(), 1u);
    // 20 px less the 8 px threshold leaves 12 px on a starting distance of 100, hence 1.12.
    EXPECT_NEAR(view.host.zooms[0], expectedZoomFactor(1.12), 1e-6);
    EXPECT_EQ(view.input.twoFingerMode, 2);
    view.host.advanceBy(20);
    sendTouch(view, QEvent::TouchUpdate, {at(1, {85, 100}), at(2, {215, 100})});
    ASSERT_EQ(view.host.zooms.size(), 2u);
    // With the threshold passed, the whole step counts, measured against the previous sample: 130
    // px over 120 px, a factor of about 0.887.
    EXPECT_NEAR(view.host.zooms[1], expectedZoomFactor(130.0 / 120.0), 1e-6);
    // Pinching in moves the other way; fingers at rest move nothing.
    view.host.advanceBy(20);
    sendTouch(view, QEvent::TouchUpdate, {at(1, {95, 100}), at(2, {205, 100})});
    view.host.advanceBy(20);
    sendTouch(view, QEvent::TouchUpdate, {at(1, {95, 100}), at(2, {205, 100})});
    ASSERT_EQ(view.host.zooms.size(), 3u);
    EXPECT_GT(view.host.zooms[2], 1.0f);
    EXPECT_TRUE(view.host.pans.empty());
}

TEST(TrackpadGestures, TwoFingersTogetherPanOrRotateWithShift)
{
    struct MotionCase
    {
        const char* name;
        Qt::KeyboardModifiers eventModifiers;
        Qt::KeyboardModifiers keyboard;
        int pixelRatio;
        bool rotates;
        // 10 px of finger travel pans by 10 * 1.35 = 13.5, doubled to 27 at pixel ratio 2;
        // rotation takes the 10 px unscaled. The travel counts in full, with no threshold taken
        // off as there is for pinching.
        QPointF firstMove;
    } const cases[] = {
        {"pan", Qt::NoModifier, Qt::NoModifier, 1, false, {13.5, 0}},
        {"pan on a double-density screen", Qt::NoModifier, Qt::NoModifier, 2, false, {27, 0}},
        {"Shift in the event rotates", Qt::ShiftModifier, Qt::NoModifier, 1, true, {10, 0}},
        {"Shift on the keyboard rotates", Qt::NoModifier, Qt::ShiftModifier, 1, true, {10, 0}},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        // Shift can reach the input through the event or through the host's keyboard state; the
        // cases set one of them at a time so that each has to work alone.
        view.host.held = c.keyboard;
        view.host.pixelRatio = c.pixelRatio;
        sendTouch(view, QEvent::TouchBegin, {down(1, {100, 100}), down(2, {140, 100})});
        view.host.advanceBy(20);
        sendTouch(view, QEvent::TouchUpdate, {at(1, {110, 100}), at(2, {150, 100})},
                  c.eventModifiers);
        view.host.advanceBy(20);
        sendTouch(view, QEvent::TouchUpdate, {at(1, {110, 104}), at(2, {150, 104})},
                  c.eventModifiers);
        const auto& moves = c.rotates ? view.host.rotations : view.host.pans;
        const auto& others = c.rotates ? view.host.pans : view.host.rotations;
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_TRUE(others.empty());
        EXPECT_FLOAT_EQ(moves[0].first, float(c.firstMove.x()));
        EXPECT_FLOAT_EQ(moves[0].second, float(c.firstMove.y()));
        // Later samples move by the step since the last one.
        const float scale = c.rotates ? 1.0f : 1.35f * float(c.pixelRatio);
        EXPECT_FLOAT_EQ(moves[1].first, 0.0f);
        // The second step is 4 px down: 5.4 for a pan, 10.8 at pixel ratio 2, and 4 for a
        // rotation.
        EXPECT_FLOAT_EQ(moves[1].second, 4.0f * scale);
        EXPECT_EQ(view.host.appShift, c.rotates);
        EXPECT_TRUE(view.host.zooms.empty());
    }
}

TEST(TrackpadGestures, InvertedScrollingPansAgainstTheDeltaUntilTheFingersTeachTheSign)
{
    struct CalibrationCase
    {
        const char* name;
        // The finger vector is (0, 10). A delta of (0, 10) has cosine 1 with it and teaches a
        // positive sign, (0, -10) has -1 and teaches a negative one; (10, 10) gives 100 / (14.14 *
        // 10) = 0.71, which teaches nothing, so the untaught result of -13.5 stays.
        QPoint observedDelta; // while the fingers move 10 px down
        float panAfter;       // y of a (0, 10) scroll after the gesture
    } const cases[] = {
        {"deltas agree with the fingers", {0, 10}, 13.5f},
        {"deltas oppose the fingers", {0, -10}, -13.5f},
        {"too oblique to judge (cos 0.71)", {10, 10}, -13.5f},
    };
    for (const CalibrationCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        EXPECT_EQ(sendSynthesizedWheel(view, Qt::ScrollBegin, {0, 10}, true), InputRoute::Consumed);
        ASSERT_EQ(view.host.pans.size(), 1u);
        EXPECT_FLOAT_EQ(view.host.pans[0].second, -13.5f);
        view.host.advanceBy(20);
        sendSynthesizedWheel(view, Qt::ScrollEnd, {0, 0}, true);

        view.host.advanceBy(500);
        sendTouch(view, QEvent::TouchBegin, {down(1, {100, 100}), down(2, {140, 100})});
        view.host.advanceBy(20);
        sendSynthesizedWheel(view, Qt::ScrollUpdate, c.observedDelta, true);
        sendTouch(view, QEvent::TouchUpdate, {at(1, {100, 110}), at(2, {140, 110})});
        sendTouch(view, QEvent::TouchEnd, {up(1, {100, 110}), up(2, {140, 110})});
        // The touch itself panned by its 10 px, so that entry is dropped to leave the scroll below
        // as the first one.
        view.host.pans.clear();

        // Long enough after lift-off for the scroll to count as a new gesture and not as the tail
        // of the touch.
        view.host.advanceBy(400);
        EXPECT_EQ(sendSynthesizedWheel(view, Qt::ScrollBegin, {0, 10}, true), InputRoute::Consumed);
        ASSERT_EQ(view.host.pans.size(), 1u);
        EXPECT_FLOAT_EQ(view.host.pans[0].second, c.panAfter);

        // Switching the scrolling preference forgets what was learned.
        view.host.advanceBy(20);
        // With the flag off, (0, 10) pans by +13.5 in every row, including the one that had just
        // learned a negative sign.
        sendSynthesizedWheel(view, Qt::ScrollUpdate, {0, 10}, false);
        ASSERT_EQ(view.host.pans.size(), 2u);
        EXPECT_FLOAT_EQ(view.host.pans[1].second, 13.5f);
    }
}

TEST(TrackpadGestures, LateAndMomentumScrollingNeverMovesTheCamera)
{
    FakeView view;
    sendTouch(view, QEvent::TouchBegin, {down(1, {100, 100}), down(2, {140, 100})});
    view.host.advanceBy(20);
    // Scrolling during the touch only teaches the direction.
    EXPECT_EQ(sendSynthesizedWheel(view, Qt::ScrollUpdate, {0, 5}), InputRoute::Consumed);
    sendTouch(view, QEvent::TouchEnd, {up(1, {100, 100}), up(2, {140, 100})});
    const qint64 lifted = view.host.now;
    view.host.advanceTo(lifted + 200);
    EXPECT_EQ(sendSynthesizedWheel(view, Qt::ScrollBegin, {0, 5}), InputRoute::Consumed);
    view.host.advanceTo(lifted + 350);
    // The gesture began 200 ms after lift-off and is ignored as a whole: its update at 350 ms is
    // swallowed too, until ScrollEnd closes it.
    sendSynthesizedWheel(view, Qt::ScrollUpdate, {0, 5});
    EXPECT_TRUE(view.host.pans.empty());
    // The late gesture ends, a new one after the quiet period moves.
    sendSynthesizedWheel(view, Qt::ScrollEnd, {0, 0});
    view.host.advanceTo(lifted + 600);
    sendSynthesizedWheel(view, Qt::ScrollBegin, {0, 5});
    sendSynthesizedWheel(view, Qt::ScrollUpdate, {0, 5});
    EXPECT_EQ(view.host.pans.size(), 2u);
    // A fling's momentum is swallowed.
    sendSynthesizedWheel(view, Qt::ScrollEnd, {0, 0});
    for (int i = 0; i < 5; ++i) {
        view.host.advanceBy(16);
        EXPECT_EQ(sendSynthesizedWheel(view, Qt::ScrollMomentum, {0, 20}), InputRoute::Consumed);
    }
    EXPECT_EQ(view.host.pans.size(), 2u);
    // A real wheel goes on to the wheel handler.
    EXPECT_EQ(
        sendSynthesizedWheel(view, Qt::NoScrollPhase, {0, 15}, false, Qt::MouseEventNotSynthesized),
        InputRoute::PassOn);
}

TEST(TrackpadGestures, NativeZoomHasADeadZone)
{
    FakeView view;
    EXPECT_EQ(sendNativeZoom(view, Qt::BeginNativeGesture, 0), InputRoute::PassOn);
    sendNativeZoom(view, Qt::ZoomNativeGesture, 0.02);
    view.host.advanceBy(16);
    sendNativeZoom(view, Qt::ZoomNativeGesture, 0.02);
    EXPECT_TRUE(view.host.zooms.empty());
    view.host.advanceBy(16);
    // The values add up: 0.02 + 0.02 stays inside the dead zone, and 0.03 more makes 0.07. The
    // expected 1.02 shows that 0.05 is taken off before the rest is applied.
    sendNativeZoom(view, Qt::ZoomNativeGesture, 0.03);
    ASSERT_EQ(view.host.zooms.size(), 1u);
    EXPECT_NEAR(view.host.zooms[0], expectedZoomFactor(1.02), 1e-6);
    view.host.advanceBy(16);
    // Once out of the dead zone a value applies in full: 1 - 0.1 = 0.9, which gives a factor of
    // about 1.171.
    sendNativeZoom(view, Qt::ZoomNativeGesture, -0.1);
    ASSERT_EQ(view.host.zooms.size(), 2u);
    EXPECT_NEAR(view.host.zooms[1], expectedZoomFactor(0.9), 1e-6);
    EXPECT_EQ(sendNativeZoom(view, Qt::EndNativeGesture, 0), InputRoute::Consumed);

    // A gesture that never left the dead zone passes its end on.
    sendNativeZoom(view, Qt::BeginNativeGesture, 0);
    // Begin has to clear the earlier gesture's total and its zooming state; otherwise this 0.01
    // would zoom at once and the end would be consumed.
    sendNativeZoom(view, Qt::ZoomNativeGesture, 0.01);
    EXPECT_EQ(sendNativeZoom(view, Qt::EndNativeGesture, 0), InputRoute::PassOn);

    // Fingers on the pad own the camera.
    sendTouch(view, QEvent::TouchBegin, {down(1, {100, 100}), down(2, {140, 100})});
    sendNativeZoom(view, Qt::ZoomNativeGesture, 0.5);
    // 0.5 is far beyond the dead zone, so the unchanged count is due to the two fingers on the
    // pad.
    EXPECT_EQ(view.host.zooms.size(), 2u);
}
