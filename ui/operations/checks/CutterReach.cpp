#include "ui/operations/checks/CutterReach.h"

#include "model/CutterChoice.h"
#include "model/CutterReachRule.h"
#include "model/DepthMarks.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"

namespace {

// A thread mill's flute is the height of its cutting profile, which climbs
// the pre-drilled hole on a helix: its reach is its neck, not its flute.
// A 3D pocket's depth is its deepest chosen face, which the caller
// measures.
bool depthIsTheCut(PathType type)
{
    switch (type) {
    case PathType::Pocket2D:
    case PathType::Contour2D:
    case PathType::Drill2D:
    case PathType::Chamfer2D:
    case PathType::Contour3D:
    case PathType::Drill3D:
        return true;
    default:
        return false;
    }
}

QList<double> projectCollets()
{
    return ProjectManager::getInstance().getProjectInfo().lstClamDiameter;
}

} // namespace

QString shortFluteFinding(const Tool& tool, double depth)
{
    return cutterreach::shortFlute(tool, depth);
}

QString cutterReachFinding(const Tool& tool, double depth)
{
    return cutterreach::refusal(tool, depth, projectCollets());
}

QStringList cutterReachFindings(const Paths& path, double depth)
{
    QStringList findings;
    if (isDepthNotSet(depth))
        return findings;
    const QList<double> collets = projectCollets();
    for (const Tool* tool : path.getTools()) {
        if (!isChosenCutter(tool))
            continue;
        const QString finding = cutterreach::refusal(*tool, depth, collets);
        if (!finding.isEmpty() && !findings.contains(finding))
            findings << finding;
    }
    return findings;
}

QStringList cutterReachFindings(const Paths& path)
{
    if (!depthIsTheCut(path.getType()))
        return {};
    return cutterReachFindings(path, path.getDepth()->getEndDepth());
}
