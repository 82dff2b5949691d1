#include "ui/operations/checks/CutterReach.h"

#include "model/CutterChoice.h"
#include "model/CutterReachRule.h"
#include "model/DepthMarks.h"
#include "model/Paths.h"
#include "model/RotaryReachRule.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"

#include <limits>

namespace {

constexpr double kNoDepth = std::numeric_limits<double>::quiet_NaN();

bool depthIsTheCut(PathType type)
{
    const ReachQuestion q = reachQuestion(type);
    return q == ReachQuestion::WallAtEndDepth || q == ReachQuestion::FluteAtEndDepth;
}

bool millsWalls(PathType type)
{
    const ReachQuestion q = reachQuestion(type);
    return q == ReachQuestion::WallAtEndDepth || q == ReachQuestion::WallAtDeepestFace;
}

} // namespace

ReachQuestion reachQuestion(PathType type)
{
    switch (type) {
    // Walls milled with the cutter's side to the end depth below the top.
    case PathType::Pocket2D:
    case PathType::Contour2D:
    case PathType::Contour3D:
        return ReachQuestion::WallAtEndDepth;
    // A 3D pocket's walls reach down to its lowest chosen face.
    case PathType::Pocket3D:
        return ReachQuestion::WallAtDeepestFace;
    // The drills and the 2D chamfer's V-bits go to the end depth; their
    // own checks ask the rest.
    case PathType::Drill2D:
    case PathType::Drill3D:
    case PathType::Chamfer2D:
        return ReachQuestion::FluteAtEndDepth;
    // A relief finds its own bottom on the model's surface: the deepest
    // cut of each of its passes, roughing and finishing, is measured.
    case PathType::Relief3D:
        return ReachQuestion::FluteAtDeepestCut;
    // The V-bit carving stops at its cutters' flute and says so.
    case PathType::VTool:
        return ReachQuestion::CappedAtFlute;
    // A rotary carving finds its own bottom on the part too, cutting a bar
    // turning under the cutter: its depths are measured on the bar's radius.
    case PathType::RotationRelief:
        return ReachQuestion::RadialAtDeepestCut;
    // A thread mill's flute is its cutting profile, which climbs the
    // pre-drilled hole on a helix: its reach is its neck, not its flute.
    case PathType::Thread2D:
    case PathType::Thread3D:
    // The four-axis pipeline's stages are asked by its own road, with the
    // same measures of the part (its recommendation and its stages).
    case PathType::Rotation4D:
    // A beam has no flute or shank.
    case PathType::LaserImage:
    case PathType::LaserVector:
    // A 3D chamfer's cone breaks an edge of the part, above which the part
    // is open wherever the edge lies: its flute meets no wall, and depth
    // below the stock's top would refuse the rim of every lower step.
    case PathType::Chamfer3D:
    // A knife's blade slices the sheet along its line, cutting no wall with
    // a side.
    case PathType::TangentialCut:
    // V-carving has no generator: nothing is cut.
    case PathType::VCarve:
        return ReachQuestion::NotJudged;
    }
    return ReachQuestion::NotJudged;
}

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

QStringList cutterReachFindings(const Paths& path, double depth, const QList<double>& collets,
                                const QString& place)
{
    QStringList findings;
    if (isDepthNotSet(depth))
        depth = kNoDepth;
    const bool wall = millsWalls(path.getType());
    for (const Tool* tool : path.getTools()) {
        if (!isChosenCutter(tool))
            continue;
        const QString finding = wall ? cutterreach::refusal(*tool, depth, collets)
                                     : cutterreach::shortFlute(*tool, depth, place);
        if (!finding.isEmpty() && !findings.contains(finding))
            findings << finding;
    }
    return findings;
}

QStringList cutterReachFindings(const Paths& path, const QString& place)
{
    // A kind that finds its own bottom has no depth to judge the flute by
    // here, but a shank no collet holds is refused whatever it cuts.
    const double depth = depthIsTheCut(path.getType()) ? path.getDepth()->getEndDepth() : kNoDepth;
    return cutterReachFindings(path, depth, projectCollets(), place);
}

QStringList colletFindings(const Paths& path, const QList<double>& collets)
{
    // A rotary carving's side mills the bar as a pocket's mills its walls.
    if (reachQuestion(path.getType()) == ReachQuestion::RadialAtDeepestCut) {
        QStringList findings;
        for (const Tool* tool : path.getTools())
            if (isChosenCutter(tool))
                if (const QString finding = cutterreach::refusal(*tool, kNoDepth, collets);
                    !finding.isEmpty() && !findings.contains(finding))
                    findings << finding;
        return findings;
    }
    if (!millsWalls(path.getType()))
        return {};
    return cutterReachFindings(path, kNoDepth, collets);
}

QStringList deepestCutFindings(const Paths& path, const std::map<int, double>& deepest)
{
    QStringList findings;
    if (reachQuestion(path.getType()) != ReachQuestion::FluteAtDeepestCut)
        return findings;
    const QList<Tool*> tools = path.getTools();
    // Every pass is asked, the finishing ones too: a finishing cutter that
    // follows the surface deeper than its flute has its shank beside the
    // walls the roughing left standing, and a flute is no longer where the
    // cutter goes below it.
    for (const auto& [record, depth] : deepest) {
        // A toolpath filed under no cutter of the operation is judged by all.
        QList<Tool*> judged = tools;
        if (record >= 0 && record < tools.size())
            judged = {tools.at(record)};
        for (const Tool* tool : judged) {
            if (!isChosenCutter(tool))
                continue;
            const QString finding = cutterreach::shortFlute(*tool, depth);
            if (!finding.isEmpty() && !findings.contains(finding))
                findings << finding;
        }
    }
    return findings;
}

QStringList radialCutFindings(const Paths& path, const std::map<int, RadialCut>& cuts,
                              const QList<double>& collets)
{
    QStringList findings;
    if (reachQuestion(path.getType()) != ReachQuestion::RadialAtDeepestCut)
        return findings;
    const QList<Tool*> tools = path.getTools();
    for (const auto& [record, cut] : cuts) {
        QList<Tool*> judged = tools;
        if (record >= 0 && record < tools.size())
            judged = {tools.at(record)};
        for (const Tool* tool : judged) {
            if (!isChosenCutter(tool))
                continue;
            const QString finding = rotaryreach::refusal(*tool, cut, collets);
            if (!finding.isEmpty() && !findings.contains(finding))
                findings << finding;
        }
    }
    return findings;
}
