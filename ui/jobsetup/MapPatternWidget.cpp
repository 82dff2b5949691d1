/*
 * Keeps the map's state in machine coordinates and turns it into pixels only while painting,
 * through machineToWidget. Two flags steer the outline: boxActive says the program's box is
 * current, greenReady says an outline has been worked out from it. In three-axis mode the outline
 * is a copy of the box, and a new box clears greenReady until computeGreenBoundaryOnce or
 * forceRecompute is called. In four-axis mode the line and rectangle hang on the blue point
 * instead and are worked out again whenever the point or the box is set.
 */
#include "ui/jobsetup/MapPatternWidget.h"

#include "machine/protocol/MachineConfig.h"
#include "ui/jobsetup/MachineLayout.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

MapPatternWidget::MapPatternWidget(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setMinimumSize(300, 300);
}

QRectF MapPatternWidget::machineArea() const
{
    return QRectF(machineOrigin, QSizeF(machineWidth, machineHeight));
}

void MapPatternWidget::setMachineSize(double width, double height, const QPointF& origin)
{
    // Written as a negated test so that NaN is refused along with zero and negative sizes. The old
    // size then stays, and scale() never divides by zero.
    if (!(width > 0) || !(height > 0))
        return;
    machineWidth = width;
    machineHeight = height;
    machineOrigin = origin;
    update();
}

void MapPatternWidget::setAnchorsSize(double width, double length)
{
    anchorWidth = width;
    anchorLength = length;
}

void MapPatternWidget::setAnchor1Machine(const QPointF& anchor)
{
    anchor1 = anchor;
    // The first fence is not drawn until its position has been set once; the second has its own
    // switch, anchor2Enabled.
    anchor1Set = true;
    update();
}

void MapPatternWidget::setAnchor2Machine(const QPointF& anchor)
{
    anchor2 = anchor;
    update();
}

void MapPatternWidget::setAnchor2Enable(bool enabled)
{
    anchor2Enabled = enabled;
    update();
}

void MapPatternWidget::highlightAnchor(int anchor)
{
    highlightedAnchor = (anchor == 1 || anchor == 2) ? anchor : 0;
    update();
}

// Uses only the size of the box, not its position. With the blue point at (10, 50) and a box of 80
// by 20, the line runs to (90, 50) and the rectangle spans Y 40 to 60, centred on the line.
void MapPatternWidget::apply4AxisGreenGeometry()
{
    const double w = gcodeBox.width();
    const double h = gcodeBox.height();
    greenLineStart = bluePoint;
    greenLineEnd = QPointF(bluePoint.x() + w, bluePoint.y());
    greenRect = QRectF(bluePoint.x(), bluePoint.y() - h / 2, w, h);
}

void MapPatternWidget::setBluePointMachine(const QPointF& point)
{
    bluePoint = point;
    // Emitted even when the point has not changed, so a slot that sets the point again would
    // recurse. It also goes out before the green line follows, so a directly connected slot still
    // reads the old line.
    emit bluePointChanged(point);
    if (is4Axis && boxActive) {
        apply4AxisGreenGeometry();
        greenReady = true;
    }
    update();
}

void MapPatternWidget::setRedPointMachine(const QPointF& point)
{
    redPoint = point;
    emit redPointChanged(point);
    update();
}

void MapPatternWidget::setShowRedPoint(bool show)
{
    showRedPoint = show;
    update();
}

void MapPatternWidget::setGCodeBoundingBox(double xmin, double ymin, double xmax, double ymax)
{
    // Refuses empty, reversed and NaN boxes; xmin equal to xmax already counts as no box.
    if (!(xmin < xmax) || !(ymin < ymax)) {
        // The last outline stays until it is recomputed; only drawn thin.
        boxActive = false;
        return;
    }
    gcodeBox = QRectF(xmin, ymin, xmax - xmin, ymax - ymin);
    boxActive = true;
    if (is4Axis) {
        apply4AxisGreenGeometry();
        greenReady = true;
    } else {
        greenReady = false;
    }
    update();
}

// In three-axis mode, repeated calls do nothing until a new box clears greenReady. In four-axis
// mode the setters have already placed the line, so only the flag is set.
void MapPatternWidget::computeGreenBoundaryOnce()
{
    if (!boxActive)
        return;
    if (!is4Axis) {
        if (greenReady)
            return;
        greenRect = gcodeBox;
    }
    greenReady = true;
    update();
}

// Unlike computeGreenBoundaryOnce, copies the box again even when an outline is ready. Without an
// active box no outline remains ready.
void MapPatternWidget::forceRecompute()
{
    greenReady = false;
    if (!boxActive)
        return;
    if (!is4Axis)
        greenRect = gcodeBox;
    greenReady = true;
    update();
}

void MapPatternWidget::SetBoxState(bool active)
{
    boxActive = active;
    update();
}

void MapPatternWidget::set4AxisMode(bool on)
{
    is4Axis = on;
    if (on) {
        // Marks the box active whatever it was before; the line takes its length from the last box
        // stored.
        boxActive = true;
        apply4AxisGreenGeometry();
        greenReady = true;
    } else {
        greenReady = false;
        if (boxActive) {
            greenRect = gcodeBox;
            greenReady = true;
        }
    }
    update();
}

void MapPatternWidget::updateGreenLineFor4Axis()
{
    if (!boxActive)
        return;
    apply4AxisGreenGeometry();
    greenReady = true;
    update();
}

void MapPatternWidget::update4AxisStaticLayout(const MachineConfig& c)
{
    using namespace machine_layout;
    // Height of the rotary axis, on which the parts below are centred by taking off half their
    // width. An anchor at Y 10, a fence width of 15 and an offset of 30 give 55, so a base 120
    // wide spans -5 to 115.
    const double axisY = c.anchor1Y + c.anchorWidth + c.rotationOffsetY;
    baseRect =
        QRectF(c.anchor1X, axisY - rotaryBaseWidth(c) / 2, rotaryBaseLength(c), rotaryBaseWidth(c));
    headRect =
        QRectF(c.anchor1X, axisY - rotaryHeadWidth(c) / 2, rotaryHeadLength(c), rotaryHeadWidth(c));
    // The chuck starts one gap beyond the head, while the tailstock ends flush with the far end of
    // the base.
    chuckRect = QRectF(c.anchor1X + rotaryHeadLength(c) + chuckGap(c), axisY - chuckDiameter(c) / 2,
                       chuckLength(c), chuckDiameter(c));
    tailstockRect = QRectF(c.anchor1X + rotaryBaseLength(c) - tailstockLength(c),
                           axisY - tailstockWidth(c) / 2, tailstockLength(c), tailstockWidth(c));
}

void MapPatternWidget::setLevelGrid(int nx, int ny)
{
    levelGridX = nx;
    levelGridY = ny;
    update();
}

void MapPatternWidget::setLevelGridVisible(bool visible)
{
    levelGridVisible = visible;
    update();
}

QVector<QPointF> MapPatternWidget::levelGridMachinePoints() const
{
    QVector<QPointF> points;
    // The points are spread over greenRect, so there are none until greenReady says it is valid.
    if (!levelGridVisible || is4Axis || !greenReady || levelGridX < 1 || levelGridY < 1)
        return points;
    const auto along = [](double low, double length, int count, int i) {
        // From 10 over a length of 80, five points fall at 10, 30, 50, 70 and 90. A single point
        // falls at 50, and its separate case avoids dividing by zero.
        return count == 1 ? low + length / 2 : low + length * i / (count - 1);
    };
    points.reserve(levelGridX * levelGridY);
    for (int j = 0; j < levelGridY; ++j)
        for (int i = 0; i < levelGridX; ++i)
            points.append(QPointF(along(greenRect.left(), greenRect.width(), levelGridX, i),
                                  along(greenRect.top(), greenRect.height(), levelGridY, j)));
    return points;
}

double MapPatternWidget::levelPointRadius() const
{
    // The marker radii grow with the widget but have a floor: at a width of 300 this gives 2.4,
    // raised to 3, and at 1000 it gives 8.
    return std::max(3.0, 0.008 * width());
}

void MapPatternWidget::drawLevelGrid(QPainter& painter) const
{
    const QVector<QPointF> points = levelGridMachinePoints();
    if (points.isEmpty())
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 200, 40));
    const double radius = levelPointRadius();
    for (const QPointF& p : points)
        painter.drawEllipse(machineToWidget(p), radius, radius);
    painter.restore();
}

double MapPatternWidget::scale() const
{
    // The smaller ratio keeps the whole machine in view without distortion: 300 by 400 in a widget
    // of 600 by 600 gives 1.5, not 2.
    return std::min(width() / machineWidth, height() / machineHeight);
}

QPointF MapPatternWidget::machineToWidget(const QPointF& p) const
{
    const double s = scale();
    // Y is flipped because widget Y grows downwards. At scale 1.5, height 600 and origin (0, 0),
    // the point (100, 100) lands at (150, 450).
    return QPointF((p.x() - machineOrigin.x()) * s, height() - (p.y() - machineOrigin.y()) * s);
}

QRectF MapPatternWidget::machineRectToWidgetRect(const QRectF& r) const
{
    // The flip swaps top and bottom, which would leave a negative height without normalized().
    return QRectF(machineToWidget(r.topLeft()), machineToWidget(r.bottomRight())).normalized();
}

QPointF MapPatternWidget::widgetToMachine4(const QPointF& q) const
{
    const double s = scale();
    // The inverse of machineToWidget: (150, 450) in the example there comes back as (100, 100).
    // Both must change together.
    return machineOrigin + QPointF(q.x(), height() - q.y()) / s;
}

double MapPatternWidget::blueRadius() const
{
    return std::max(6.0, 0.015 * width());
}

double MapPatternWidget::redRadius() const
{
    return std::max(4.0, 0.01 * width());
}

void MapPatternWidget::drawSingleLShape(QPainter& painter, const QPointF& anchor,
                                        bool highlight) const
{
    if (!(anchorLength > 0) || !(anchorWidth > 0))
        return;
    // Arm thickness, never more than the arm's length. A length of 100 and a width of 15 give one
    // arm of 100 by 15 and one of 15 by 100, sharing the corner at the anchor.
    const double m = std::min(anchorWidth, anchorLength);
    painter.setPen(Qt::NoPen);
    painter.setBrush(highlight ? QColor(88, 88, 88) : QColor(55, 55, 55));
    painter.drawRect(machineRectToWidgetRect(QRectF(anchor.x(), anchor.y(), anchorLength, m)));
    painter.drawRect(machineRectToWidgetRect(QRectF(anchor.x(), anchor.y(), m, anchorLength)));
}

void MapPatternWidget::drawStaticLayout(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    auto fill = [&](const QRectF& r, const QColor& colour) {
        if (r.size() == QSizeF(0, 0))
            return;
        painter.setBrush(colour);
        painter.drawRect(machineRectToWidgetRect(r));
    };
    const QColor part(80, 80, 80);
    fill(headRect, part);
    fill(chuckRect, part);
    fill(tailstockRect, part);
    // Drawn last and translucent, so the parts stay visible through the base.
    fill(baseRect, QColor(80, 80, 80, 100));
    painter.restore();
}

void MapPatternWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(35, 35, 35));
    painter.setBrush(QColor(50, 50, 50));
    painter.drawRect(rect());

    if (is4Axis) {
        drawStaticLayout(painter);
        // The thin pen marks an outline whose box is no longer active.
        painter.setPen(QPen(QColor(0, 220, 0), boxActive ? 3.5 : 1.5));
        painter.drawLine(machineToWidget(greenLineStart), machineToWidget(greenLineEnd));
    } else {
        if (anchor1Set)
            drawSingleLShape(painter, anchor1, highlightedAnchor == 1);
        if (anchor2Enabled)
            drawSingleLShape(painter, anchor2, highlightedAnchor == 2);
        if (greenReady) {
            painter.setPen(QPen(QColor(0, 200, 0), boxActive ? 3 : 1));
            // The brush still holds a fill colour here, which would cover the fences inside the
            // outline.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(machineRectToWidgetRect(greenRect));
        }
        drawLevelGrid(painter);
    }

    // The points come last to lie over everything else, with red above blue where they meet.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 150, 225));
    const double blue = blueRadius();
    painter.drawEllipse(machineToWidget(bluePoint), blue, blue);
    if (showRedPoint) {
        painter.setBrush(QColor(220, 60, 60));
        const double red = redRadius();
        painter.drawEllipse(machineToWidget(redPoint), red, red);
    }
}

void MapPatternWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}
