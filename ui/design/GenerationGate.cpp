#include "ui/design/GenerationGate.h"

#include "library/ui/CutterInUse.h"
#include "model/CutterChoice.h"
#include "model/Paths.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/OperationWarnings.h"
#include "ui/operations/checks/CutterReach.h"
#include "ui/operations/checks/MachineLimits.h"
#include "ui/operations/checks/OperationLimitChecks.h"
#include "ui/operations/checks/SafeHeights.h"
#include "ui/operations/checks/ThroughCutTip.h"

#include <cmath>

namespace {

// The kinds whose generator answers success, with nothing made, when the
// operation has no cutter. The others refuse with a message of their own;
// the four-axis pipeline computes without the workspace.
bool silentWithoutCutter(PathType type)
{
    switch (type) {
    case PathType::Pocket2D:
    case PathType::Contour2D:
    case PathType::Drill2D:
    case PathType::Relief3D:
    case PathType::Pocket3D:
    case PathType::RotationRelief:
    case PathType::VTool:
        return true;
    default:
        return false;
    }
}

bool needsWorkspace(PathType type)
{
    return type != PathType::Rotation4D;
}

QStringList rowsWithoutCutterFindings(const Paths& path)
{
    QStringList findings;
    const QString lost = CutterInUse::instance().missingFrom(path.getId());
    const QList<Tool*> tools = path.getTools();
    for (int row = 0; row < tools.size(); ++row) {
        if (!tools[row] || isChosenCutter(tools[row]))
            continue;
        findings << (lost.isEmpty()
                         ? CutterPathDesignArea::tr(
                               "Cutter row %1 of \"%2\" is at \"None\": choose a cutter for "
                               "that row, then generate the toolpath.")
                               .arg(row + 1)
                               .arg(path.getPathName())
                         : CutterPathDesignArea::tr(
                               "Cutter row %1 of \"%2\" has no cutter: \"%3\" was deleted "
                               "from the library. Choose a cutter for that row, then generate "
                               "the toolpath.")
                               .arg(row + 1)
                               .arg(path.getPathName(), lost));
    }
    return findings;
}

// An operation with no cutter at all, named: a recalculation of many says
// which one stopped, and why when its cutter was deleted from the library.
QString noCutterFinding(const Paths& path)
{
    const QString lost = CutterInUse::instance().missingFrom(path.getId());
    if (!lost.isEmpty())
        return CutterPathDesignArea::tr("\"%1\" has no cutter: \"%2\" was deleted from the "
                                        "library. Choose a cutter for it on its card, then "
                                        "generate it.")
            .arg(path.getPathName(), lost);
    const QString text = CutterPathDesignArea::tr(noCutterText());
    return path.getPathName().isEmpty() ? text
                                        : QStringLiteral("\"%1\": ").arg(path.getPathName()) + text;
}

} // namespace

QStringList generationGateFindings(const Paths& path, bool workspaceOpen,
                                   const MachineLimits& limits, const QString& reachPlace,
                                   double reachDepth)
{
    QStringList findings;
    if (!workspaceOpen && needsWorkspace(path.getType()))
        findings << CutterPathDesignArea::tr("No 3D workspace is open.");
    if (path.getTools().isEmpty() && silentWithoutCutter(path.getType()))
        findings << CutterPathDesignArea::tr("The operation has no cutter.");
    // Cutters left at "None" would be written as a made-up 3.175 mm flat end
    // by every kind's generator.
    else if (!path.getTools().isEmpty() && lacksCutter(path))
        findings << noCutterFinding(path);
    // One row left at "None" beside chosen cutters (its cutter deleted from
    // the library, or never chosen) would be written under a nameless
    // made-up tool while the others cut: the row is named where the user
    // chooses its cutter.
    else if (cutsWithListedCutter(path))
        findings << rowsWithoutCutterFindings(path);
    findings << checkOperationLimits(path, limits);
    findings << safeheights::findings(path, limits.fourAxis);
    // A rotary job's depths lie on its bar, not below a flat top: measured
    // once its toolpath is made. Its collet is known now.
    if (limits.fourAxis) {
        findings << colletFindings(path, projectCollets());
    } else {
        findings << (std::isfinite(reachDepth)
                         ? cutterReachFindings(path, reachDepth, projectCollets(), reachPlace)
                         : cutterReachFindings(path, reachPlace));
        findings << throughCutTipFindings(path);
    }
    return findings;
}
