/*
 * Compares the world XY boxes of the board's layers with the stock rectangle and with the dowel
 * pin holes, and words the result for the user; an empty string means there is nothing to report.
 * The stock check walks each eligible source on the sides it is machined on and keeps the worst
 * overhang. The pin check first merges the outline, copper and drill layers into one box, then
 * tests the pins against it until one fails. Both take their boxes from the same helper and keep
 * no state between calls, so the answer reflects the scene at that moment.
 */
#include "pcb/services/toolpath/PCBBoardPlacementChecks.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSideMapping.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"

#include <QObject>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace PCBBoardPlacement {

namespace {

// Rounding slack: an overhang of 0.008 mm goes unreported, one of 0.02 mm is named.
constexpr double kOnStockToleranceMm = 0.01;

QString millimetres(double value)
{
    return QString::number(value, 'f', 3);
}

// Sources not successfully parsed, set to be ignored or of unknown type take no part in either
// check.
bool usable(const PCBSourceRecord& source)
{
    return source.status == PCBParseStatus::Ready && source.layerType != PCBLayerType::Ignore &&
           source.layerType != PCBLayerType::Unknown;
}

// What a pin must not touch: the board's edge, its copper and its holes.
bool boardItself(const PCBSourceRecord& source)
{
    return source.layerType == PCBLayerType::Copper || source.layerType == PCBLayerType::Outline ||
           source.layerType == PCBLayerType::Drill;
}

// The source's layers on `side` and their world box; false when none.
bool sourceBounds(const ProjectInfo& project, const PCBSourceRecord& source, PCBExecutionSide side,
                  Scene* scene, glm::AABB& box)
{
    // The box is reset before measuring, so a caller never sees a leftover from an earlier source.
    // An empty layer list returns false without measuring.
    const QList<Graphics*> layers = PCBSourceService::graphicsForSourceSide(project, source, side);
    box = glm::AABB();
    return !layers.isEmpty() && graphicsWorldBounds(layers, scene, box);
}

// The sides a source is machined on: its own, and both for a shared outline.
QList<PCBExecutionSide> machinedSides(const SchemeInfoPCB& pcb, const PCBSourceRecord& source)
{
    // Tested before the source's own side, which would otherwise name one side at most for a
    // shared outline. A source assigned to neither side yields an empty list, and the caller's
    // loop then does nothing.
    if (source.layerType == PCBLayerType::Outline &&
        source.sourceSide == PCBSourceSide::SharedMechanical &&
        pcb.boardMode == PCBBoardMode::DoubleSided)
        return {PCBExecutionSide::Top, PCBExecutionSide::Bottom};
    if (source.executionSide == PCBExecutionSide::Top ||
        source.executionSide == PCBExecutionSide::Bottom)
        return {source.executionSide};
    return {};
}

} // namespace

bool boardWorldBounds(const ProjectInfo& project, Scene* scene, glm::AABB& box)
{
    box = glm::AABB();
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    // The Bottom layers lie under the Top ones once they are aligned;
    // before that they stand wherever the mirror put them.
    const PCBAlignmentState bottom = pcb.bottomFace.alignmentState;
    const bool bottomPlaced =
        bottom == PCBAlignmentState::Aligned || bottom == PCBAlignmentState::Confirmed;
    bool any = false;
    for (const PCBSourceRecord& source : pcb.sources) {
        if (!usable(source) || !boardItself(source))
            continue;
        // A shared outline's Bottom copy is the Top one seen from below.
        const PCBExecutionSide side = source.sourceSide == PCBSourceSide::SharedMechanical &&
                                              source.layerType == PCBLayerType::Outline
                                          ? PCBExecutionSide::Top
                                          : source.executionSide;
        // Top layers count regardless of alignment, Bottom ones only once placed. An unplaced
        // Bottom would stretch the box over stock where no board lies.
        if (side != PCBExecutionSide::Top && (side != PCBExecutionSide::Bottom || !bottomPlaced))
            continue;
        glm::AABB own;
        if (!sourceBounds(project, source, side, scene, own))
            continue;
        // The result is one rectangle around the layers, so gaps and notches inside it count as
        // board too.
        box.extend(own);
        any = true;
    }
    return any && !box.isEmpty();
}

QString offStockText(const ProjectInfo& project, Scene* scene)
{
    const StockInfo& stock = project.stStockInfo;
    // Written as negated comparisons so that a NaN size is turned away along with zero and
    // negative ones.
    if (stock.StockShape != Square || !(stock.length > 0.0) || !(stock.width > 0.0))
        return {};
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    // The layer that reaches farthest is named: it is what the user moves.
    double farthest = kOnStockToleranceMm;
    QString said;
    for (const PCBSourceRecord& source : pcb.sources) {
        if (!usable(source) || !PCBSourceService::isMachiningEligible(source))
            continue;
        for (PCBExecutionSide side : machinedSides(pcb, source)) {
            glm::AABB box;
            if (!sourceBounds(project, source, side, scene, box))
                continue;
            // Each value is the overhang past one edge, negative when the layer stays inside. On a
            // 100 mm long stock the left edge is at -50, so a box starting at -52.5 gives left =
            // 2.5, and one ending at 48 gives right = -2.
            const double left = -stock.length / 2.0 - box.min.x;
            const double right = box.max.x - stock.length / 2.0;
            const double front = -stock.width / 2.0 - box.min.y;
            const double back = box.max.y - stock.width / 2.0;
            const double most = std::max({left, right, front, back});
            // Strictly greater, so of two equal overhangs the first stays named. Starting from the
            // tolerance also keeps smaller ones out.
            if (!(most > farthest))
                continue;
            farthest = most;
            // Lists each edge passed, not just the worst. It cannot stay empty here, because the
            // largest overhang has already exceeded the same tolerance.
            QStringList reach;
            if (left > kOnStockToleranceMm)
                reach << QObject::tr("%1 mm beyond its left edge").arg(millimetres(left));
            if (right > kOnStockToleranceMm)
                reach << QObject::tr("%1 mm beyond its right edge").arg(millimetres(right));
            if (front > kOnStockToleranceMm)
                reach << QObject::tr("%1 mm beyond its front edge").arg(millimetres(front));
            if (back > kOnStockToleranceMm)
                reach << QObject::tr("%1 mm beyond its back edge").arg(millimetres(back));
            const QString name =
                source.displayName.isEmpty() ? source.originalFileName : source.displayName;
            // The texts go into one arg() call, which fills the places in a single pass. Chained
            // calls could mistake a "%1" inside a file name for a place to fill.
            said = QObject::tr("The %1 layer %2 does not lie on the %3 x %4 mm stock: it reaches "
                               "%5 (seen from the Top). Move the board onto the stock on the Top "
                               "alignment page, or choose a larger stock.")
                       .arg(PCBToolpathBuilderShared::sideName(side), name,
                            QString::number(stock.length, 'g', 6),
                            QString::number(stock.width, 'g', 6), reach.join(QStringLiteral(", ")));
        }
    }
    return said;
}

// Clamping finds the box point nearest to the pin, so the distance is zero inside the box and is
// measured to the corner diagonally. With radius 1.5 a pin needs 2.5 mm: 1.5 mm off in x and 2 mm
// in y is exactly 2.5 and passes, with 1e-9 absorbing rounding. The box must not be empty, as
// clamp needs min <= max.
bool pinClearsBoard(double x, double y, double radius, const glm::AABB& board)
{
    const double dx = x - std::clamp(x, double(board.min.x), double(board.max.x));
    const double dy = y - std::clamp(y, double(board.min.y), double(board.max.y));
    return std::hypot(dx, dy) >= radius + kPinClearanceMm - 1e-9;
}

QString pinOverBoardText(const ProjectInfo& project, Scene* scene)
{
    const PCBRegistrationPinState& pins = project.SchemeInfoPCB.registrationPins;
    // A non-finite diameter would make the distance comparison meaningless, so no verdict is
    // given.
    if (!pins.enabled || pins.positions.isEmpty() || !std::isfinite(pins.diameterMm))
        return {};
    glm::AABB board;
    if (!boardWorldBounds(project, scene, board))
        return {};
    const double radius = pins.diameterMm / 2.0;
    const StockInfo& stock = project.stStockInfo;
    for (const PCBPointInfo& pin : pins.positions) {
        if (pinClearsBoard(pin.x, pin.y, radius, board))
            continue;
        // The same distance as in pinClearsBoard(), needed again because that one returns only yes
        // or no.
        const double dx = pin.x - std::clamp(pin.x, double(board.min.x), double(board.max.x));
        const double dy = pin.y - std::clamp(pin.y, double(board.min.y), double(board.max.y));
        // Edge of the hole to the board. A pin 2 mm away with radius 1.5 keeps 0.5 mm; an
        // overlapping hole gives a negative gap, which the message shows as zero.
        const double gap = std::hypot(dx, dy) - radius;
        // Measured from the stock's front-left corner, as the insets are.
        return QObject::tr("The dowel pin %1 mm from the stock's left edge and %2 mm from its "
                           "front reaches into the board and its copper "
                           "(its hole keeps %3 mm of the %4 mm it needs): it would be drilled "
                           "through the board. Move the pins outside the board with the X and Y "
                           "insets on the Top alignment page.")
            .arg(millimetres(pin.x + stock.length / 2.0), millimetres(pin.y + stock.width / 2.0),
                 millimetres(std::max(gap, 0.0)), millimetres(kPinClearanceMm));
    }
    return {};
}

} // namespace PCBBoardPlacement
