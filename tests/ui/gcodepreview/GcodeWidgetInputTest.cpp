// The preview's camera, fit and gesture rules without a display: the pure
// camera and gesture steps, and the widget fed synthesised mouse, wheel and
// touch events (never shown, so no GL context is made).
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/gcodepreview/PreviewCamera.h"
#include "ui/gcodepreview/TouchGesture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTouchEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Sends one vertical wheel event at a fixed point. An angle of 120 is one notch, and the source
// tells a real wheel from a trackpad scroll. Delivery is immediate, so the camera can be checked
// right after the call.
void sendWheel(QWidget& widget, int angleY, Qt::MouseEventSource source)
{
    const QPointF at(50, 50);
    QWheelEvent wheel(at, widget.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, angleY),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false, source);
    QApplication::sendEvent(&widget, &wheel);
}

// As in Qt's own events, the button is the one that changed and the held set is the state
// afterwards. A move therefore carries no button but a held one, and a release carries a button
// but nothing held.
void sendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// A middle-button drag from `from` by `delta`, in `steps` moves.
void middleDrag(QWidget& widget, QPoint from, QPoint delta, int steps,
                Qt::KeyboardModifiers modifiers)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton,
              modifiers);
    // Each position is worked out from the start point, so rounding does not add up. A delta of
    // (20, 10) in four steps has y offsets 3, 5, 8 and 10, and the last move lands exactly on the
    // end point.
    for (int i = 1; i <= steps; ++i)
        sendMouse(widget, QEvent::MouseMove, from + delta * i / steps, Qt::NoButton,
                  Qt::MiddleButton, modifiers);
    sendMouse(widget, QEvent::MouseButtonRelease, from + delta, Qt::MiddleButton, Qt::NoButton,
              modifiers);
}

QTouchDevice* touchScreen()
{
    // One device is made at the first touch and used for all later events, so that they appear to
    // come from the same screen.
    static QTouchDevice* device = QTest::createTouchDevice();
    return device;
}

// One touch event with the given finger positions (released fingers are
// given with `released` set).
bool sendTouch(QWidget& widget, QEvent::Type type, const QList<QPointF>& fingers,
               int releasedFrom = -1)
{
    QList<QTouchEvent::TouchPoint> points;
    Qt::TouchPointStates states;
    for (int i = 0; i < fingers.size(); ++i) {
        // The place in the list serves as the finger's id, so a finger must keep its place from
        // one event to the next to be taken for the same one.
        QTouchEvent::TouchPoint point(i);
        // Fingers from this index on are marked as lifted while those before it stay down. The
        // default of -1 lifts none, and a TouchEnd lifts all of them whatever the index says.
        const bool released = releasedFrom >= 0 && i >= releasedFrom;
        const Qt::TouchPointState state = type == QEvent::TouchBegin ? Qt::TouchPointPressed
                                          : released || type == QEvent::TouchEnd
                                              ? Qt::TouchPointReleased
                                              : Qt::TouchPointMoved;
        point.setState(state);
        point.setPos(fingers.at(i));
        point.setScreenPos(fingers.at(i));
        points.append(point);
        states |= state;
    }
    QTouchEvent event(type, touchScreen(), Qt::NoModifier, states, points);
    // Cleared before sending, so a true result means that the receiver accepted the event and not
    // that it started out accepted.
    event.setAccepted(false);
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

} // namespace

TEST(GcodeWidgetInput, WheelNotchesZoomWithinLimitsAndTrackpadScrollDoesNot)
{
    GCodeGLWidget widget;
    widget.resize(400, 300);
    for (int i = 0; i < 10; ++i)
        sendWheel(widget, 120, Qt::MouseEventNotSynthesized);
    // Each notch multiplies the scale by 1.1 and does not add a fixed amount, so ten notches from
    // 1 give about 2.594.
    EXPECT_NEAR(widget.camera().modelScale, std::pow(1.1f, 10.0f), 1e-4);
    EXPECT_NEAR(widget.camera().modelScale, 2.594f, 1e-3);

    const float before = widget.camera().modelScale;
    for (int i = 0; i < 5; ++i)
        sendWheel(widget, 120, Qt::MouseEventSynthesizedBySystem);
    EXPECT_EQ(widget.camera().modelScale, before) << "a trackpad scroll zooms nothing";

    // Far more notches than the limit needs, to show that the scale stops there. The way down
    // takes more of them because it starts from the upper limit.
    for (int i = 0; i < 200; ++i)
        sendWheel(widget, 120, Qt::MouseEventNotSynthesized);
    EXPECT_FLOAT_EQ(widget.camera().modelScale, PreviewCamera::kMaxScale);
    for (int i = 0; i < 400; ++i)
        sendWheel(widget, -120, Qt::MouseEventNotSynthesized);
    EXPECT_FLOAT_EQ(widget.camera().modelScale, PreviewCamera::kMinScale);
    // A half notch is a fraction of a step; no vertical delta is nothing.
    widget.resetView();
    sendWheel(widget, 60, Qt::MouseEventNotSynthesized);
    // The step is 1.1 to the power of angle / 120, so 60 gives the square root of 1.1, about
    // 1.049.
    EXPECT_NEAR(widget.camera().modelScale, std::sqrt(1.1f), 1e-5);
    sendWheel(widget, 0, Qt::MouseEventNotSynthesized);
    EXPECT_NEAR(widget.camera().modelScale, std::sqrt(1.1f), 1e-5);
}

TEST(GcodeWidgetInput, ShiftMiddleDragOrbitsWithPitchStoppingAtEightyNine)
{
    GCodeGLWidget widget;
    widget.resize(400, 300);
    // The starting angles are read from the camera, so the checks hold whatever view the widget
    // begins with.
    const float yaw = widget.camera().yaw;
    const float pitch = widget.camera().pitch;
    middleDrag(widget, QPoint(100, 100), QPoint(20, 10), 4, Qt::ShiftModifier);
    // A pixel turns the camera by 0.8 degrees: 20 px across add 16 to the yaw and 10 px down add 8
    // to the pitch.
    EXPECT_NEAR(widget.camera().yaw, yaw + 0.8f * 20.0f, 1e-4);
    EXPECT_NEAR(widget.camera().pitch, pitch + 0.8f * 10.0f, 1e-4);
    EXPECT_EQ(widget.camera().target, glm::vec3(0.0f)) << "an orbit does not pan";

    // 400 px would add 320 degrees, so the pitch has to stop at 89 and must not wrap round. The
    // 800 px back the other way are enough to reach the opposite stop.
    middleDrag(widget, QPoint(100, 100), QPoint(0, 400), 8, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(widget.camera().pitch, 89.0f);
    middleDrag(widget, QPoint(100, 100), QPoint(0, -800), 8, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(widget.camera().pitch, -89.0f);
    // While Z is locked, a Shift drag turns the camera alone. The model keeps the identity
    // rotation.
    EXPECT_EQ(widget.camera().modelRotation, glm::quat(1, 0, 0, 0)) << "lock Z keeps the model";

    widget.setViewTop();
    // The top view uses the same 89 degrees at which dragging stops, so a drag from there starts
    // within the allowed range.
    EXPECT_FLOAT_EQ(widget.camera().pitch, 89.0f);
    EXPECT_FLOAT_EQ(widget.camera().yaw, 180.0f);
}

TEST(GcodeWidgetInput, MiddleDragPansAndFreeRotationTurnsTheModel)
{
    GCodeGLWidget widget;
    widget.resize(400, 300);
    widget.updateViewMatrix();
    middleDrag(widget, QPoint(100, 100), QPoint(30, 0), 3, Qt::NoModifier);
    const glm::vec3 moved = widget.camera().target;
    // The drawing follows the pointer: the target goes against camera right.
    EXPECT_LT(glm::dot(moved, widget.getCameraRight()), 0.0f);
    // The drag of 30 px is a tenth of the 300 px height, which makes 2.5 * 100 / 10 = 25 units.
    // The distance depends on the height and not on the width.
    EXPECT_NEAR(glm::length(moved), 2.5f * 100.0f / 300.0f * 30.0f, 1e-3);

    // With the lock off, the same Shift drag goes to the model's rotation, and the camera's yaw
    // must stay exactly as it was.
    widget.setLockZ(false);
    const float yaw = widget.camera().yaw;
    middleDrag(widget, QPoint(100, 100), QPoint(25, 0), 5, Qt::ShiftModifier);
    EXPECT_EQ(widget.camera().yaw, yaw) << "free rotation leaves the camera";
    EXPECT_NE(widget.camera().modelRotation, glm::quat(1, 0, 0, 0));

    // A widget without area pans nothing.
    GCodeGLWidget empty;
    // The pan distance is divided by the widget's height, so a height of zero has to be caught. A
    // division by zero would leave a target that does not compare equal to the origin.
    empty.resize(0, 0);
    empty.panModelScreenDelta(10, 10);
    EXPECT_EQ(empty.camera().target, glm::vec3(0.0f));
}

TEST(GcodeWidgetInput, TwoFingerGesturesClassifyAtTheirThresholds)
{
    struct Case
    {
        const char* name;
        QPointF p1, p2;
        int mode;
        TouchStep::Kind kind;
    };
    // The fingers start at (100, 100) and (200, 100): 100 px apart.
    const Case cases[] = {
        {"distance changes by exactly 5: pinch", {100, 100}, {205, 100}, 2, TouchStep::Scale},
        {"midpoint moves 10 with no stretch: pan", {110, 100}, {210, 100}, 1, TouchStep::Pan},
        {"midpoint moves 5+5 Manhattan: pan", {105, 105}, {205, 105}, 1, TouchStep::Pan},
        {"distance 4.9 and midpoint 2.45: nothing", {100, 100}, {204.9, 100}, 0, TouchStep::None},
        {"midpoint moves 9: nothing", {109, 100}, {209, 100}, 0, TouchStep::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A gesture keeps its mode once decided, so each case needs a new one.
        TouchGesture gesture;
        bool handled = false;
        // The Begin positions set the distance and midpoint that the later update is measured
        // against.
        gesture.feed({{100, 100}, {200, 100}}, TouchGesture::Phase::Begin, false, &handled);
        EXPECT_TRUE(handled);
        const TouchStep step =
            gesture.feed({c.p1, c.p2}, TouchGesture::Phase::Update, false, &handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(gesture.mode(), c.mode);
        EXPECT_EQ(step.kind, c.kind);
        EXPECT_EQ(gesture.undecided(), c.mode == 0);
    }
    // With Shift a pan rotates.
    TouchGesture gesture;
    bool handled = false;
    gesture.feed({{100, 100}, {200, 100}}, TouchGesture::Phase::Begin, true, &handled);
    const TouchStep step =
        gesture.feed({{100, 112}, {200, 112}}, TouchGesture::Phase::Update, true, &handled);
    EXPECT_EQ(step.kind, TouchStep::Rotate);
    // The step carries the whole 12 px since Begin, including the part that was needed to pass the
    // threshold, so no movement is lost when the gesture is decided.
    EXPECT_FLOAT_EQ(step.dy, 12.0f);
}

TEST(GcodeWidgetInput, TouchOnTheWidgetPinchesPansAndIsAccepted)
{
    GCodeGLWidget widget;
    widget.resize(400, 300);
    widget.updateViewMatrix();
    // Accepting the begin matters most: Qt sends no further updates of a touch sequence to a
    // widget that ignored its start.
    EXPECT_TRUE(sendTouch(widget, QEvent::TouchBegin, {{100, 100}, {200, 100}}));
    EXPECT_TRUE(sendTouch(widget, QEvent::TouchUpdate, {{100, 100}, {220, 100}}));
    EXPECT_EQ(widget.gesture().mode(), TouchGesture::PinchMode);
    // The scale follows the ratio of the finger distances, 120 / 100 = 1.2.
    EXPECT_NEAR(widget.camera().modelScale, 1.2f, 1e-5);

    // Lifting one finger after a pinch resets; the other then moves nothing.
    const PreviewCamera before = widget.camera();
    // Index 1 marks the second finger as lifted while the first stays down. The positions do not
    // change, so only the lift can have an effect.
    sendTouch(widget, QEvent::TouchUpdate, {{100, 100}, {220, 100}}, 1);
    EXPECT_EQ(widget.gesture().mode(), TouchGesture::NoMode);
    sendTouch(widget, QEvent::TouchUpdate, {{140, 130}});
    sendTouch(widget, QEvent::TouchUpdate, {{180, 160}});
    EXPECT_EQ(widget.camera().target, before.target);
    EXPECT_EQ(widget.camera().modelScale, before.modelScale);
    sendTouch(widget, QEvent::TouchEnd, {{180, 160}});

    // A two-finger pan goes on with one finger from the fingers' midpoint.
    sendTouch(widget, QEvent::TouchBegin, {{100, 100}, {200, 100}});
    // Both fingers move 15 px, so the midpoint passes the threshold of 10 while the distance stays
    // at 100, and the gesture becomes a pan.
    sendTouch(widget, QEvent::TouchUpdate, {{115, 100}, {215, 100}});
    EXPECT_EQ(widget.gesture().mode(), TouchGesture::PanMode);
    const glm::vec3 afterPan = widget.camera().target;
    EXPECT_NE(afterPan, before.target);
    // The re-anchor flag was raised by the pinch: the first one-finger
    // update only re-anchors.
    EXPECT_TRUE(sendTouch(widget, QEvent::TouchUpdate, {{115, 100}, {215, 100}}, 1));
    EXPECT_EQ(widget.camera().target, afterPan);
    // Only this second update with one finger moves the target. The mode stays a pan although two
    // fingers are no longer down, in contrast to the reset after a pinch.
    EXPECT_TRUE(sendTouch(widget, QEvent::TouchUpdate, {{130, 100}}));
    EXPECT_NE(widget.camera().target, afterPan);
    EXPECT_EQ(widget.gesture().mode(), TouchGesture::PanMode);
}

TEST(GcodeWidgetInput, ConstructionLeavesTouchToMouseSynthesisAsItWas)
{
    // The attribute belongs to the whole application, so its value is saved here and put back at
    // the end for the tests that follow.
    const bool before =
        QCoreApplication::testAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents);
    // Both values are tried, because a constructor that forced one of them would go unnoticed if
    // that value happened to be set already.
    for (const bool state : {true, false}) {
        QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, state);
        GCodeGLWidget widget;
        EXPECT_EQ(QCoreApplication::testAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents),
                  state);
        EXPECT_TRUE(widget.testAttribute(Qt::WA_AcceptTouchEvents));
    }
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, before);
}

TEST(GcodeWidgetInput, BoundsFallBackOnBadValuesAndFitFollowsTheRadius)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        double v[6];
        bool valid;
        float size;
    };
    // Values come in pairs of minimum and maximum for x, y and z. The size is half the diagonal,
    // so a 6 by 8 box gives 10 / 2 = 5, and it is at least 1 so that a single point can still be
    // framed. Equal limits are valid. Reversed or NaN limits give the cube from -50 to 50 with a
    // size of 100, which is not its half diagonal.
    const Case cases[] = {
        {"xmin above xmax", {5, 1, 0, 10, 0, 1}, false, 100.0f},
        {"a NaN", {0, 1, nan, 1, 0, 1}, false, 100.0f},
        {"minimum equal to maximum", {2, 2, 3, 3, 4, 4}, true, 1.0f},
        {"all zero", {0, 0, 0, 0, 0, 0}, true, 1.0f},
        {"a box", {0, 6, 0, 8, 0, 0}, true, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewBounds b = boundsFromValues(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
        EXPECT_EQ(b.valid, c.valid);
        EXPECT_FLOAT_EQ(b.size, c.size);
        if (!c.valid) {
            EXPECT_EQ(b.min, glm::vec3(-50.0f));
            EXPECT_EQ(b.max, glm::vec3(50.0f));
            EXPECT_EQ(b.center, glm::vec3(0.0f));
        }
    }

    PreviewCamera camera;
    camera.bounds = boundsFromValues(0, 0, 0, 0, 0, 0);
    camera.fitAfterLoad(400, 300);
    // All-zero bounds have size 1, so the distance is 1 / 0.41421357 * 1.5, about 3.621. The view
    // is wider than tall, so its shape adds nothing.
    EXPECT_NEAR(camera.cameraDistance, 1.0f / 0.41421357f * 1.5f, 1e-4);
    EXPECT_NEAR(camera.cameraDistance, 3.621f, 1e-3);
    EXPECT_EQ(camera.orbitDistance, camera.cameraDistance);
    // Taller than wide shows more, within ten radii.
    camera.fitAfterLoad(300, 600);
    // The view is twice as tall as wide, so the distance doubles to about 7.24.
    EXPECT_NEAR(camera.cameraDistance, 3.621f * 2.0f, 1e-3);
    camera.fitAfterLoad(10, 1000);
    // A ratio of 100 would ask for about 362, but the distance stops at ten times the size, which
    // is 10 here.
    EXPECT_FLOAT_EQ(camera.cameraDistance, 10.0f);
}

TEST(GcodeWidgetInput, ResetViewKeepsTheRotationAndAReloadFitResetsIt)
{
    PreviewCamera camera;
    camera.bounds = boundsFromValues(0, 100, 0, 60, -10, 0);
    // With the lock off, rotate() turns the model, which is the rotation that the rest of the test
    // follows.
    camera.lockZ = false;
    camera.rotate(30.0f, 15.0f);
    camera.zoom(3.0f);
    const glm::quat turned = camera.modelRotation;
    // Makes sure that the model really turned. Otherwise the next comparison would hold even if
    // the reset had thrown the rotation away.
    ASSERT_NE(turned, glm::quat(1, 0, 0, 0));
    camera.resetView();
    EXPECT_EQ(camera.modelRotation, turned);
    EXPECT_FLOAT_EQ(camera.modelScale, 1.0f);
    EXPECT_EQ(camera.target, camera.bounds.center);
    // The box measures 100 by 60 by 10, so its size is about 58.5 and the distance about 117.
    EXPECT_FLOAT_EQ(camera.cameraDistance, 2.0f * camera.bounds.size);
    EXPECT_FLOAT_EQ(camera.yaw, 225.0f);

    camera.fitAfterLoad(400, 300);
    EXPECT_EQ(camera.modelRotation, glm::quat(1, 0, 0, 0));
    // The fit also moves the pivot to the centre of the bounds, which the rotation and zoom below
    // are expected to turn and scale about.
    EXPECT_EQ(camera.modelPivot, camera.bounds.center);
    // The pivot stays put under rotation and zoom.
    camera.rotate(40.0f, 20.0f);
    camera.zoom(2.0f);
    // The centre is (50, 30, -5), well away from the origin. If the matrix rotated or scaled about
    // the origin, this point would move, so finding it unchanged shows that the pivot is used for
    // both.
    const glm::vec4 pivot = camera.model * glm::vec4(camera.bounds.center, 1.0f);
    EXPECT_NEAR(glm::length(glm::vec3(pivot) - camera.bounds.center), 0.0f, 1e-4);
}
