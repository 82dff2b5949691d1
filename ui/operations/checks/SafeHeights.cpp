/*
 * Judges an operation's clearance and retract heights against the stock's top and the start of its
 * first layer. One function tests a single height and words its refusal; another runs it for both
 * heights. A retract above the clearance is handled apart, as a question for the user and not as a
 * refusal. Both entry points that take an operation first ask whether the rule applies and return
 * empty when it does not.
 */
#include "ui/operations/checks/SafeHeights.h"

#include "model/DepthMarks.h"
#include "model/Paths.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString heightsTr(const char* text)
{
    return QCoreApplication::translate("SafeHeights", text);
}

QString heightText(double value)
{
    return QString::number(value, 'f', 3);
}

// Heights are typed and shown to thousandths: compared as shown.
double shown(double value)
{
    // Rounding through the text keeps verdict and message in step: 0.0004 reads as 0.000 and
    // counts as lying at the stock's top.
    return heightText(value).toDouble();
}

bool rotaryKind(PathType type)
{
    return type == PathType::RotationRelief || type == PathType::Rotation4D;
}

bool beamKind(PathType type)
{
    return type == PathType::LaserImage || type == PathType::LaserVector;
}

} // namespace

namespace safeheights {

// A four-axis project switches the rule off for every kind, even one that is otherwise judged.
bool applies(PathType type, bool fourAxisProject)
{
    return !fourAxisProject && !rotaryKind(type) && !beamKind(type);
}

QString heightFinding(Height which, double height, double startDepth)
{
    const QString name =
        which == Height::Clearance ? heightsTr("Clearance Height") : heightsTr("Retract Height");
    const double value = shown(height);
    if (value <= kStockTop)
        return heightsTr(
                   "%1 %2 mm is not above the stock top (Z %3 mm): the rapids at it would run "
                   "through the stock. Set a %1 above %3 mm.")
            .arg(name, heightText(height), heightText(kStockTop));
    // The stock's top is tested before this, so a height at or below it is refused even when no
    // start depth is set.
    if (isDepthNotSet(startDepth))
        return QString();
    // Depth counts downwards and Z upwards, hence the sign change: a start depth of -2 puts the
    // first layer at Z 2, where 1.5 is refused and 2 passes. A start depth of 0 or more cannot
    // fail here, since the height is already above 0.
    const double firstLayer = shown(-startDepth);
    if (value < firstLayer)
        return heightsTr(
                   "%1 %2 mm is below the Start Depth %3 mm (Z %4 mm), where the first layer "
                   "starts: the rapids at it would run through the material above it. Set a %1 "
                   "of at least %4 mm.")
            .arg(name, heightText(height), heightText(startDepth), heightText(firstLayer));
    return QString();
}

QStringList findings(const Paths& path, bool fourAxisProject)
{
    QStringList out;
    if (!applies(path.getType(), fourAxisProject))
        return out;
    const SafePosition safe = path.getSafePosition();
    // An operation without a depth record is treated as having no start depth, which leaves just
    // the test against the stock's top.
    const double start = path.getDepth() ? path.getDepth()->getStartDepth() : kDepthNotSet;
    for (const QString& finding : {heightFinding(Height::Clearance, safe.getSafeZ(), start),
                                   heightFinding(Height::Retract, safe.getStartZ(), start)})
        if (!finding.isEmpty())
            out << finding;
    return out;
}

QString retractAboveClearance(const Paths& path, bool fourAxisProject)
{
    if (!applies(path.getType(), fourAxisProject))
        return QString();
    const SafePosition safe = path.getSafePosition();
    // Heights that are equal as shown raise no question: 5.0004 over 5 passes.
    if (shown(safe.getStartZ()) <= shown(safe.getSafeZ()))
        return QString();
    return heightsTr(
               "The Retract Height %1 mm is above the Clearance Height %2 mm: the tool would lift "
               "higher between cuts than it comes in and leaves at. Calculate with these heights?")
        .arg(heightText(safe.getStartZ()), heightText(safe.getSafeZ()));
}

} // namespace safeheights
