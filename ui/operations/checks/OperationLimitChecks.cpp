/*
 * Compares an operation's cutters and its cut depth with the machine's limits and returns
 * translated sentences for whatever exceeds them. Feed, plunge and spindle are judged per cutter,
 * while Z travel is judged once for the whole operation. Each group runs only when its limit is
 * above zero, so an unknown limit yields no finding.
 */
#include "ui/operations/checks/OperationLimitChecks.h"

#include "model/DepthMarks.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "ui/operations/checks/MachineLimits.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MachineLimits", text);
}

// Limits come from files and records: whole numbers print without a point.
QString limitText(double value)
{
    // Twelve significant digits keep large limits out of exponent form: 1000000 prints in full,
    // where the default six digits would give 1e+06.
    return QString::number(value, 'g', 12);
}

QString millimetres(double value)
{
    return QString::number(value, 'f', 3);
}

// A laser's S word is its power and a drag knife does not turn: only
// spinning cutters have a speed the spindle must reach.
bool spins(PathType type)
{
    return type != PathType::LaserImage && type != PathType::LaserVector &&
           type != PathType::TangentialCut;
}

// The sentences carry values but no cutter name, so two cutters with the same excessive feed would
// otherwise produce the same line twice.
void addOnce(QStringList& findings, const QString& text)
{
    if (!findings.contains(text))
        findings << text;
}

} // namespace

QStringList checkOperationLimits(const Paths& path, const MachineLimits& limits)
{
    QStringList findings;
    const QList<Tool*> tools = path.getTools();
    if (limits.maxFeedRate > 0.0) {
        for (const Tool* tool : tools)
            if (tool && tool->getFeedrate() > limits.maxFeedRate)
                addOnce(findings,
                        tr("Feed Rate %1 mm/min exceeds the machine's limit of %2 mm/min.")
                            .arg(tool->getFeedrate())
                            .arg(limitText(limits.maxFeedRate)));
        // A second pass over the cutters, so that every feed sentence comes before the first
        // plunge sentence.
        for (const Tool* tool : tools)
            if (tool && tool->getPlungeFeedrate() > limits.maxFeedRate)
                addOnce(findings,
                        tr("Plunge Rate %1 mm/min exceeds the machine's limit of %2 mm/min.")
                            .arg(tool->getPlungeFeedrate())
                            .arg(limitText(limits.maxFeedRate)));
    }
    // The limit itself is allowed: with a 24000 rpm limit, 24000 passes and 24001 is reported.
    if (limits.maxRpm > 0.0 && spins(path.getType())) {
        for (const Tool* tool : tools)
            if (tool && tool->getSpindleSpeed() > limits.maxRpm)
                addOnce(findings, tr("Spindle Speed %1 rpm exceeds the machine's limit of %2 rpm.")
                                      .arg(tool->getSpindleSpeed())
                                      .arg(limitText(limits.maxRpm)));
    }
    const double end = path.getDepth()->getEndDepth();
    if (limits.zTravel > 0.0 && !limits.fourAxis && !isDepthNotSet(end)) {
        const double clearance = path.getSafePosition().getSafeZ();
        // Clearance counts up from the stock's top and end depth counts down from it, so their sum
        // is the travel: 5 above and 57 below need 62 mm, too much for a 60 mm machine.
        const double needed = clearance + end;
        // Compared as shown, so 60.0004 on a 60 mm machine is no finding.
        if (millimetres(needed).toDouble() > millimetres(limits.zTravel).toDouble())
            findings << tr("This cut needs %1 mm of Z travel (Clearance Height %2 + End Depth "
                           "%3); the machine has %4 mm.")
                            .arg(millimetres(needed), millimetres(clearance), millimetres(end),
                                 millimetres(limits.zTravel));
    }
    return findings;
}
