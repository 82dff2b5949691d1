#include "ui/operations/checks/CutterReach.h"

#include "model/CutterChoice.h"
#include "model/CutterReachRule.h"
#include "model/DepthMarks.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"

#include <limits>

namespace {

constexpr double kNoDepth = std::numeric_limits<double>::quiet_NaN();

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

// The kinds that mill walls with the cutter's side: held in a collet, their
// cutters answer the whole rule. The drills and the chamfer's V-bits are
// judged by their flute here, their own checks asking the rest.
bool millsWalls(PathType type)
{
    switch (type) {
    case PathType::Pocket2D:
    case PathType::Contour2D:
    case PathType::Contour3D:
    case PathType::Pocket3D:
        return true;
    default:
        return false;
    }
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

QList<double> projectCollets()
{
    return ProjectManager::getInstance().getProjectInfo().lstClamDiameter;
}

QStringList cutterReachFindings(const Paths& path, double depth, const QList<double>& collets)
{
    QStringList findings;
    if (isDepthNotSet(depth))
        depth = kNoDepth;
    const bool wall = millsWalls(path.getType());
    for (const Tool* tool : path.getTools()) {
        if (!isChosenCutter(tool))
            continue;
        const QString finding = wall ? cutterreach::refusal(*tool, depth, collets)
                                     : cutterreach::shortFlute(*tool, depth);
        if (!finding.isEmpty() && !findings.contains(finding))
            findings << finding;
    }
    return findings;
}

QStringList cutterReachFindings(const Paths& path)
{
    // A kind that finds its own bottom has no depth to judge the flute by
    // here, but a shank no collet holds is refused whatever it cuts.
    const double depth = depthIsTheCut(path.getType()) ? path.getDepth()->getEndDepth() : kNoDepth;
    return cutterReachFindings(path, depth, projectCollets());
}

QStringList colletFindings(const Paths& path, const QList<double>& collets)
{
    if (!millsWalls(path.getType()))
        return {};
    return cutterReachFindings(path, kNoDepth, collets);
}
