#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QTouchEvent>

#include "workspace/view/ViewInputHost.h"

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;

// What the view does with an event after the input state has seen it.
enum class InputRoute {
    PassOn,   // the widget's base-class handler runs
    Consumed, // accepted here; the base class never sees it
};

// The input and gesture state of the 3D view: mouse, keys and wheel routed
// to the workspace, context menus shown exactly once after the right button
// (or the fingers) are up, echoes of a menu swallowed, and late scroll events
// kept out of the camera around a menu. One trackpad click can arrive as a
// right press, a native context-menu event and a touch sequence at once,
// which is why so much state is kept.
//
// The widget owns one and forwards its events; everything it needs of the
// widget, the clock, the event loop and the workspace comes through the
// host. All times are readings of the host's millisecond clock; 0 means not
// set. User-interface thread only.
class ViewInputState
{
public:
    explicit ViewInputState(ViewInputHost& host) : host(host) {}

    // --- routing (the widget's handlers and event()) ---
    InputRoute mousePressEvent(QMouseEvent* event);
    InputRoute mouseReleaseEvent(QMouseEvent* event);
    InputRoute mouseDoubleClickEvent(QMouseEvent* event);
    InputRoute mouseMoveEvent(QMouseEvent* event);
    // A wheel that is not synthesised by the system; false when it is ignored.
    bool wheelEvent(QWheelEvent* event);
    InputRoute keyPressEvent(QKeyEvent* event);
    InputRoute keyReleaseEvent(QKeyEvent* event);
    InputRoute focusOutEvent();
    InputRoute windowDeactivateEvent();
    InputRoute contextMenuEvent(QContextMenuEvent* event);
    // Touch begin, update, end and cancel.
    InputRoute touchEvent(QTouchEvent* event);
    // Every wheel event reaching event(): PassOn sends a real wheel on to
    // wheelEvent; the system's synthesised scrolling is handled here.
    InputRoute routeWheelEvent(QWheelEvent* event);
    InputRoute nativeGestureEvent(QNativeGestureEvent* event);

    // --- trackpad gestures ---
    void beginTouchSequence();
    void finishTouchSequence(bool cancelled);
    void handleTwoFingerGesture(const QList<QTouchEvent::TouchPoint>& points, QEvent::Type type,
                                Qt::KeyboardModifiers modifiers);
    void observeSynthesizedWheelDirection(QWheelEvent* event);
    void handleSynthesizedTrackpadWheel(QWheelEvent* event);
    QPointF synthesizedTrackpadWheelDelta(QWheelEvent* event) const;
    void updateSynthesizedWheelDirectionCalibration();

    // --- context menus ---
    void scheduleDeferredContextMenu(const QPoint& pos, const QPoint& globalPos,
                                     Qt::KeyboardModifiers modifiers);
    void dispatchDeferredContextMenu();
    void deferContextMenuUntilRightRelease(const QPoint& pos, const QPoint& globalPos,
                                           Qt::KeyboardModifiers modifiers);
    void processPendingContextMenuRelease();
    bool shouldSuppressNativeRightClick(const QPoint& globalPos) const;
    bool hasActivePopup() const;

    // --- reset groups ---
    void resetTwoFingerPairGesture();
    void resetTouchGesture();
    void resetSynthesizedTrackpadWheelGesture();
    void resetNativeZoomGesture();
    void syncApplicationShiftState();
    void resetSynthesizedWheelDirectionSamples();
    void captureContextMenuEvent(const QPoint& pos, const QPoint& globalPos,
                                 Qt::KeyboardModifiers modifiers);
    bool touchSequenceStale() const;

    // --- state, names as the view's own fields ---
    QList<QTouchEvent::TouchPoint> touchPoints;
    QPointF pairLastA, pairLastB;
    QPointF pairStartA, pairStartB;
    QPointF pairLastCentroid;
    QPointF pairStartCentroid;
    double pairLastDistance = 0.0, pairStartDistance = 0.0;
    int twoFingerMode = 0; // 0 undecided, 1 pan or rotate, 2 zoom
    bool touchActive = false;
    bool pairActive = false;
    bool pairSeen = false;
    bool sequenceDisturbed = false;
    bool touchSuppressed = false;
    bool tapCandidate = false;
    bool twoFingerRotate = false;
    bool contextMenuCaptured = false;
    bool rightReleasePending = false;
    bool rightButtonDown = false;
    bool rightReleaseSeen = false;
    bool contextMenuScheduled = false;
    bool dispatchingContextMenu = false;
    bool contextMenuOpen = false;
    bool wheelSuppressed = false;
    bool trackpadWheelActive = false;
    bool trackpadWheelRotate = false;
    bool wheelDirectionCalibrated = false;
    bool wheelDirectionSampled = false;
    bool lastWheelInverted = false;
    bool nativeZoomActive = false;
    bool nativeZoomEngaged = false;
    double nativeZoomAccumulated = 0.0;
    double wheelDirectionSign = 1.0;
    QPointF menuCentroid;
    QPointF pairMotionSum;
    QPointF wheelDeltaSum;
    QPoint contextMenuPos, contextMenuGlobalPos;
    QPoint suppressRightClickGlobalPos;
    Qt::KeyboardModifiers contextMenuModifiers = Qt::NoModifier;
    // The touch-sequence timer is a reading of the clock at the sequence's
    // start rather than a timer of its own.
    qint64 touchSequenceStart = 0;
    int pairIdA = -1, pairIdB = -1;
    int pairSampleCount = 0;
    qint64 lastTouchEventTime = 0;
    qint64 rightReleaseDeadline = 0;
    qint64 suppressRightClickUntil = 0;
    qint64 touchWheelQuietUntil = 0;
    qint64 wheelQuietUntil = 0;
    qint64 lastTrackpadWheelTime = 0;
    qint64 lastNativeZoomTime = 0;

private:
    InputRoute rightButtonEvent(QMouseEvent* event, bool press);
    void syncApplicationModifiers();
    // As above from the modifiers a mouse event carried: held when the
    // button went down, whichever widget had the keyboard then.
    void syncApplicationModifiers(Qt::KeyboardModifiers held);
    void showPendingContextMenu();
    void trackWheelInvertedFlag(bool inverted);
    void reanchorPair(const QPointF& a, const QPointF& b, const QPointF& m, double d);
    bool shiftHeld(Qt::KeyboardModifiers eventModifiers) const;
    void moveCamera(bool rotate, const QPointF& delta);

    ViewInputHost& host;
};

// The camera's zoom factor for a ratio x of finger distances (or 1 plus a
// native zoom value): (1 / clamp(x, 0.5, 2))^1.5, spreading moving closer.
double touchZoomFactor(double x);
