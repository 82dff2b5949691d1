/*
 * Derives a frame from the project's stock, then places two registration pins in it at equal
 * insets from the left and right edges and one shared inset from the minY edge.
 * applyRegistrationPinLayout works on the state passed in: it either fills the positions or leaves
 * them empty, with a message when the stock or an offset is the cause. The inset functions go the
 * other way, from a point in the frame to offsets within the range that the layout accepts.
 */
#include "pcb/workflow/alignment/PCBRegistrationPinLayout.h"

#include "pcb/model/PCBRegistrationPinState.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBBoardPlacementChecks.h"
#include "project/ProjectInfo.h"
#include "project/ProjectRecord.h"

#include <QColor>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// The context is fixed to the controller's name, so translations of these messages are looked up
// there.
QString pinText(const char* text)
{
    return QCoreApplication::translate("PCBAlignmentController", text);
}

const char* const kLayoutRule = "horizontal_stock_y_axis_mirror_v1";
const char* const kXySemantics = "stock_front_left_inward_offset_v1";

bool positiveFinite(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// The Y inset nearest `preferred` at which both pins, `x` in from the
// sides, clear the board; `preferred` when none does (the page and the
// generation then say the pins reach into the board).
double clearYInset(const PCBRegistrationPinStockFrame& frame, double r, double x, double preferred,
                   const glm::AABB& board)
{
    const auto clear = [&](double y) {
        return PCBBoardPlacement::pinClearsBoard(frame.minX + x, frame.minY + y, r, board) &&
               PCBBoardPlacement::pinClearsBoard(frame.maxX - x, frame.minY + y, r, board);
    };
    // The search keeps half a millimetre more between pin and stock edge than the range check in
    // applyRegistrationPinLayout asks for.
    const double lowest = r + 0.5;
    const double highest = (frame.maxY - frame.minY) - r - 0.5;
    constexpr double kStepMm = 0.5;
    // Works outwards from `preferred`, trying the smaller inset first: 5, 4.5, 5.5, 4, 6 and so
    // on. It ends when both directions have left the range, so a side that runs out early does not
    // stop the other.
    for (double away = 0.0; preferred - away >= lowest || preferred + away <= highest;
         away += kStepMm) {
        if (preferred - away >= lowest && clear(preferred - away))
            return preferred - away;
        if (preferred + away <= highest && clear(preferred + away))
            return preferred + away;
    }
    return preferred;
}

} // namespace

// When `valid` is false only the message has been set, so callers must test it before using the
// bounds.
PCBRegistrationPinStockFrame registrationPinStockFrame(const ProjectInfo& project)
{
    PCBRegistrationPinStockFrame frame;
    const StockInfo& stock = project.stStockInfo;
    if (stock.StockShape != Square) {
        frame.message = pinText("Registration pins require rectangular stock.");
    } else if (!positiveFinite(stock.length) || !positiveFinite(stock.width) ||
               !positiveFinite(stock.height)) {
        frame.message =
            pinText("The stock dimensions are invalid. Registration pins are unavailable.");
    } else {
        frame.valid = true;
        // The frame is centred on the origin: a length of 100 gives X from -50 to 50. pinZ lies
        // 0.02 above half the height.
        frame.minX = -stock.length / 2.0;
        frame.maxX = stock.length / 2.0;
        frame.minY = -stock.width / 2.0;
        frame.maxY = stock.width / 2.0;
        frame.pinZ = stock.height / 2.0 + 0.02;
        frame.message = pinText("Using rectangular stock: %1 x %2 mm. Offsets are measured "
                                "inward from the stock edges.")
                            .arg(stock.length, 0, 'f', 2)
                            .arg(stock.width, 0, 'f', 2);
    }
    return frame;
}

// Turns an X position into an inset from the left edge. The limit is half the length less the
// radius, because the other pin mirrors this one and they would overlap beyond it. With length 100
// and radius 1, x = -45 gives 5 and x = 10 gives 49, not 60. The outer max makes the radius win on
// stock too short for both.
double registrationPinInsetX(const PCBRegistrationPinStockFrame& frame, double radius, double x)
{
    return std::max(std::min((frame.maxX - frame.minX) / 2.0 - radius, x - frame.minX), radius);
}

// Both pins share one Y, so the whole width less the radius is available here, not half of it.
double registrationPinInsetY(const PCBRegistrationPinStockFrame& frame, double radius, double y)
{
    return std::max(std::min((frame.maxY - frame.minY) - radius, y - frame.minY), radius);
}

// The cases are tested in order: editable pins, single-sided board, unusable stock, offset out of
// range, pins switched off. Each returns early, and a rejected offset is left as entered, so that
// it can be corrected.
void applyRegistrationPinLayout(const ProjectRecord& record, Scene* scene,
                                PCBRegistrationPinState& pins, bool doubleSided,
                                const PCBRegistrationPinStockFrame& frame, const glm::AABB* board)
{
    if (PCBSourceService::hasEditableRegistrationPins(record.info())) {
        PCBSourceService::synchronizeEditableRegistrationPins(record, scene);
        return;
    }
    if (!positiveFinite(pins.diameterMm))
        pins.diameterMm = 2.0;
    // Clearing the rule version also makes a later return to double-sided count as a first time:
    // pins go on again and the offsets restart from the defaults.
    if (!doubleSided) {
        pins.enabled = false;
        pins.executionSide = PCBExecutionSide::Unassigned;
        pins.layoutRuleVersion.clear();
        pins.xySemanticsVersion.clear();
        pins.strLayoutMode = QStringLiteral("Unspecified");
        pins.positions.clear();
        pins.strLayoutMessage.clear();
        return;
    }
    if (pins.layoutRuleVersion.isEmpty()) {
        // A board that never had pins starts with them on, 5 mm in, and
        // off the board: a hole through it would ruin it.
        pins.enabled = true;
        pins.datumX = 5.0;
        pins.datumY = 5.0;
        if (frame.valid && board && !board->isEmpty())
            pins.datumY =
                clearYInset(frame, pins.diameterMm / 2.0, pins.datumX, pins.datumY, *board);
    }
    // Set only after the first-time test above, so later calls keep the user's offsets and on/off
    // choice.
    pins.layoutRuleVersion = QLatin1String(kLayoutRule);
    pins.xySemanticsVersion = QLatin1String(kXySemantics);
    pins.strLayoutMode = QStringLiteral("HorizontalStockMirror");
    // Old positions go before any check, so a failed check leaves no pins from an earlier layout.
    pins.positions.clear();
    if (!frame.valid) {
        pins.executionSide = PCBExecutionSide::Unassigned;
        pins.strLayoutMessage = frame.message;
        return;
    }
    pins.executionSide = PCBExecutionSide::Top;
    const double r = pins.diameterMm / 2.0;
    auto outOfRange = [r](double inset, double largest) {
        return !std::isfinite(inset) || inset < r || inset > largest;
    };
    // On stock 3 mm long with r = 1 this is 0.5, below the smallest inset, so every offset is
    // refused; the max in the message then makes it read 1.00 to 1.00.
    const double largestX = (frame.maxX - frame.minX) / 2.0 - r;
    if (outOfRange(pins.datumX, largestX)) {
        pins.strLayoutMessage = pinText("X offset must be between %1 and %2 mm for the current "
                                        "stock.")
                                    .arg(r, 0, 'f', 2)
                                    .arg(std::max(largestX, r), 0, 'f', 2);
        return;
    }
    const double largestY = (frame.maxY - frame.minY) - r;
    if (outOfRange(pins.datumY, largestY)) {
        pins.strLayoutMessage = pinText("Y offset must be between %1 and %2 mm for the current "
                                        "stock.")
                                    .arg(r, 0, 'f', 2)
                                    .arg(std::max(largestY, r), 0, 'f', 2);
        return;
    }
    pins.strLayoutMessage.clear();
    // Switched-off pins have had their offsets checked by now, so a bad offset is reported for
    // them too.
    if (!pins.enabled)
        return;
    // For 100 x 80 stock and offsets of 5 the pins land at (-45, -35) and (45, -35). Being
    // mirrored about x = 0, they trade places when the stock is turned over about the Y axis.
    PCBPointInfo left;
    left.pointId = QStringLiteral("registration-pin-left");
    left.x = frame.minX + pins.datumX;
    left.y = frame.minY + pins.datumY;
    PCBPointInfo right;
    right.pointId = QStringLiteral("registration-pin-right");
    right.x = frame.maxX - pins.datumX;
    right.y = frame.minY + pins.datumY;
    pins.positions = {left, right};
}

glm::vec3 registrationPinColor()
{
    QString text = QStringLiteral("#FF00D9").trimmed();
    if (!text.startsWith(QLatin1Char('#')))
        text.prepend(QLatin1Char('#'));
    const QColor colour(text);
    if (!colour.isValid())
        return glm::vec3(1.0f);
    // The components run from 0 to 1, so the blue value D9, 217 of 255, becomes about 0.85.
    return glm::vec3(float(colour.redF()), float(colour.greenF()), float(colour.blueF()));
}
