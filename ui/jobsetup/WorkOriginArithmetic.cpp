/*
 * Turns an anchor index, typed offsets and one machine status into machine positions, and
 * positions back into offsets. basePoint() is the root: previewOrigin() adds the offsets to it and
 * currentOffsets() subtracts it from the present origin, so in a three-axis job the two undo each
 * other. originsMatch() sets the tolerance by which an origin counts as reached.
 */
#include "ui/jobsetup/WorkOriginArithmetic.h"

#include "render/gcodepreview/PastStock.h"

#include <QObject>

#include <cmath>

namespace work_origin {
namespace {

// Thousandths of a millimetre, halves rounded upwards.
long long thousandths(double value)
{
    // Floor keeps the rounding even below zero, where a bare cast would cut towards it: 1.2344
    // gives 1234 and -1.2346 gives -1235.
    return static_cast<long long>(std::floor(value / 0.001 + 0.5));
}

} // namespace

QVector<BaseChoice> baseChoices(bool is4Axis, const QString& modelName)
{
    if (is4Axis)
        return {{QObject::tr("4Axis Origin"), FourAxisOrigin}};
    QVector<BaseChoice> choices{{QObject::tr("Anchor1"), Anchor1}};
    if (modelName != QLatin1String("OV1") && modelName != QLatin1String("OV1Pro"))
        choices.append({QObject::tr("Anchor2"), Anchor2});
    choices.append({QObject::tr("Current Pos"), CurrentPos});
    return choices;
}

QPointF basePoint(int anchorIndex, const CNCStatus& status)
{
    const MachineConfig& c = status.config;
    const QPointF anchor1(c.anchor1X, c.anchor1Y);
    switch (anchorIndex) {
    case Anchor2:
        return anchor1 + QPointF(c.anchor2OffsetX, c.anchor2OffsetY);
    case CurrentPos:
        return QPointF(status.machinePos.x, status.machinePos.y);
    case FourAxisOrigin:
        return anchor1 + QPointF(c.rotationOffsetX, c.rotationOffsetY);
    default:
        return anchor1;
    }
}

QPointF currentOrigin(const CNCStatus& status)
{
    // A spindle at machine X -100 that reads work X 20 has its origin at machine X -120.
    return QPointF(status.machinePos.x - status.workPos.x, status.machinePos.y - status.workPos.y);
}

QPointF previewOrigin(int anchorIndex, double offsetX, double offsetY, bool is4Axis,
                      const CNCStatus& status)
{
    return basePoint(anchorIndex, status) + QPointF(offsetX, is4Axis ? 0 : offsetY);
}

std::pair<double, double> currentOffsets(int anchorIndex, bool is4Axis, const CNCStatus& status)
{
    const QPointF offset = currentOrigin(status) - basePoint(anchorIndex, status);
    // With the current position as base a four-axis job still gets the measured Y here, so a
    // caller that wants none has to clear it.
    const bool noY = is4Axis && anchorIndex == FourAxisOrigin;
    return {offset.x(), noY ? 0.0 : offset.y()};
}

bool originsMatch(const QPointF& a, const QPointF& b)
{
    // Whole numbers are compared, not a distance: 1.2344 and 1.2346 become 1234 and 1235 and do
    // not match, close as they are.
    return thousandths(a.x()) == thousandths(b.x()) && thousandths(a.y()) == thousandths(b.y());
}

QPointF selectedAnchor(int anchorIndex, const CNCStatus& status)
{
    // The current position and the four-axis origin both fall back to anchor 1.
    return basePoint(anchorIndex == Anchor2 ? Anchor2 : Anchor1, status);
}

std::pair<double, double> stockOriginOffsetFromCorner(const StockMaterialInfo& stock)
{
    // The rule the G-code preview places the stock by, so both mark the
    // same burns past it.
    // The header's reader folds the bottom side's ids; any other index is
    // the corner itself here.
    const int corner = stock.originIndex >= 0 && stock.originIndex <= 4 ? stock.originIndex : 0;
    return Controller::originFromCorner(stock.length, stock.width, corner);
}

} // namespace work_origin
