/*
 * Computes the XY move that lays the Bottom outline datum's centre on the Top one's, or tells why
 * it can't. align() checks availability, then coordinates, then dimensions, and stops at the first
 * failure, so the later steps can rely on finite, positive values. Failures go through one helper
 * that clears the translation and asks for manual alignment.
 */
#include "pcb/services/outline/PCBAlignmentService.h"

#include <QObject>

#include <algorithm>
#include <cmath>

namespace {

// Used when a request brings zero, a negative value or NaN.
constexpr double kDefaultToleranceMm = 0.05;

// Messages carry fixed three-decimal numbers, whatever the locale.
QString alignmentMm(double value)
{
    return QString::number(value, 'f', 3);
}

bool finitePair(const glm::dvec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A zero width or height is refused too, so a datum that is just a straight line along an axis
// doesn't pass.
bool positiveLengths(const glm::dvec2& v)
{
    return finitePair(v) && v.x > 0.0 && v.y > 0.0;
}

// Takes the result by value, so the tolerance and any differences filled in before the failure
// reach the caller along with the message.
PCBAlignmentService::Result fail(PCBAlignmentService::Result result, const QString& message)
{
    result.success = false;
    result.manualAlignmentRequired = true;
    result.translation = glm::dvec2(0.0);
    result.message = message;
    return result;
}

} // namespace

QString PCBAlignmentService::algorithmVersion()
{
    return QStringLiteral("pcb_matched_outline_translation_v5");
}

double PCBAlignmentService::datumSizeToleranceMm(double topWidth, double topHeight,
                                                 double bottomWidth, double bottomHeight)
{
    // The 0.5 mm floor applies up to a largest length of 25 mm: 20 mm would give 0.4 and gets 0.5,
    // while 100 mm gives 2.0.
    const double largest = std::max({topWidth, topHeight, bottomWidth, bottomHeight});
    return std::max(0.02 * largest, 0.5);
}

PCBAlignmentService::Result PCBAlignmentService::align(const Request& request)
{
    Result result;
    // NaN fails the comparison and takes the default too.
    result.toleranceMm = request.toleranceMm > 0.0 ? request.toleranceMm : kDefaultToleranceMm;

    if (!request.topAvailable || !request.bottomAvailable)
        return fail(result, QObject::tr("Automatic alignment requires a mapped PCB Outline or an "
                                        "inferred largest closed contour on both sides."));
    if (!finitePair(request.topCenter) || !finitePair(request.bottomCenter))
        return fail(
            result,
            QObject::tr("Automatic alignment found invalid PCB outline datum coordinates."));
    if (!positiveLengths(request.topSize) || !positiveLengths(request.bottomSize))
        return fail(result,
                    QObject::tr("Automatic alignment found invalid PCB outline datum dimensions."));

    // The worse axis decides: 100 x 80 against 101 x 79.5 differs by 1.0 and 0.5, giving 1.0,
    // which is within the 2.02 allowed.
    result.dimensionDifferenceMm = std::max(std::abs(request.topSize.x - request.bottomSize.x),
                                            std::abs(request.topSize.y - request.bottomSize.y));
    result.allowedDifferenceMm = datumSizeToleranceMm(request.topSize.x, request.topSize.y,
                                                      request.bottomSize.x, request.bottomSize.y);
    // A difference equal to the allowance still passes.
    if (result.dimensionDifferenceMm > result.allowedDifferenceMm)
        return fail(result, QObject::tr("Top and Bottom PCB outline datums do not have compatible "
                                        "dimensions (difference %1 mm, allowed %2 mm). Please "
                                        "align manually.")
                                .arg(alignmentMm(result.dimensionDifferenceMm),
                                     alignmentMm(result.allowedDifferenceMm)));

    // Top centre (50, 40) and Bottom centre (48, 41) give (2, -1).
    result.translation = request.topCenter - request.bottomCenter;
    result.success = true;
    const QString x = alignmentMm(result.translation.x);
    const QString y = alignmentMm(result.translation.y);
    const QString tolerance = alignmentMm(result.toleranceMm);
    // One inferred datum is enough to change the message.
    if (request.topInferred || request.bottomInferred)
        result.message = QObject::tr("Aligned automatically using side-specific PCB outline datums "
                                     "(including an inferred contour): X %1 mm, Y %2 mm "
                                     "(tolerance %3 mm).")
                             .arg(x, y, tolerance);
    else
        result.message = QObject::tr("Aligned automatically using side-specific mapped PCB "
                                     "outlines: X %1 mm, Y %2 mm (tolerance %3 mm).")
                             .arg(x, y, tolerance);
    return result;
}
