#pragma once
// Classifies the fingers of a touch sequence on the preview and says what
// each event should move: two fingers whose distance changes by 5 pixels
// pinch, whose midpoint travels 10 pixels (Manhattan) pan; the
// classification holds until the sequence is reset. A pan may go on with
// one finger; after a pinch the remaining finger only re-anchors. Pure
// state, fed by the widget's touch events and by tests.

#include <QList>
#include <QPointF>

struct TouchStep
{
    enum Kind { None, Pan, Rotate, Scale };
    Kind kind = None;
    float dx = 0.0f;
    float dy = 0.0f;
    float ratio = 1.0f;
};

class TouchGesture
{
public:
    enum class Phase { Begin, Update, End };
    enum Mode { NoMode = 0, PanMode = 1, PinchMode = 2 };

    static constexpr double kPinchPixels = 5.0;
    static constexpr double kPanPixels = 10.0;

    // `points` are the fingers not released, in widget pixels. `handled` is
    // false when the event should go on to the base class.
    TouchStep feed(const QList<QPointF>& points, Phase phase, bool shift, bool* handled);

    void reset();
    int mode() const { return touchMode; }
    bool undecided() const { return touchModeUndecided; }

private:
    TouchStep twoFingers(const QList<QPointF>& points, Phase phase, bool shift);
    TouchStep oneFinger(const QPointF& finger, Phase phase, bool shift);
    void store(const QPointF& p1, const QPointF& p2);

    QPointF touchPoint1;
    QPointF touchPoint2;
    QPointF touchCenter;
    double lastDistance = 0.0;
    int touchMode = NoMode;
    bool touchModeUndecided = true;
    bool oneFingerReanchor = true;
};
