#include "ui/design/GenerationGate.h"

#include "model/CutterChoice.h"
#include "model/Paths.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/OperationWarnings.h"
#include "ui/operations/checks/CutterReach.h"
#include "ui/operations/checks/MachineLimits.h"
#include "ui/operations/checks/OperationLimitChecks.h"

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

} // namespace

QStringList generationGateFindings(const Paths& path, bool workspaceOpen,
                                   const MachineLimits& limits, const QString& reachPlace)
{
    QStringList findings;
    if (!workspaceOpen && needsWorkspace(path.getType()))
        findings << CutterPathDesignArea::tr("No 3D workspace is open.");
    if (path.getTools().isEmpty() && silentWithoutCutter(path.getType()))
        findings << CutterPathDesignArea::tr("The operation has no cutter.");
    // Cutters left at "None" would be written as a made-up 3.175 mm flat end
    // by every kind's generator.
    else if (!path.getTools().isEmpty() && lacksCutter(path))
        findings << CutterPathDesignArea::tr(noCutterText());
    findings << checkOperationLimits(path, limits);
    // A rotary job's depths lie on its bar, not below a flat top.
    if (!limits.fourAxis)
        findings << cutterReachFindings(path, reachPlace);
    return findings;
}
