#include "ui/operations/checks/CutterReach.h"

#include "model/CutterChoice.h"
#include "model/DepthMarks.h"
#include "model/Paths.h"
#include "model/Tool.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// A flute short by less than a hundredth of a millimetre reaches: the
// measured depths carry that much of the model's rounding, and a shank
// that close to the cut marks nothing.
constexpr double kReachTolerance = 0.01;

QString reachText(const char* text)
{
    return QCoreApplication::translate("CutterReach", text);
}

// A thread mill's flute is the height of its cutting profile, which climbs
// the pre-drilled hole on a helix: its reach is its neck, not its flute.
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

} // namespace

QString shortFluteFinding(const Tool& tool, double depth)
{
    const double flute = tool.getFluteLength();
    if (!std::isfinite(depth) || !std::isfinite(flute) || flute <= 0.0 ||
        flute >= depth - kReachTolerance)
        return QString();
    return reachText("Flute is shorter than the cut depth: the cut depth is %1 mm; the flute of "
                     "\"%2\" is %3 mm, so its shank would go into the material. Choose a cutter "
                     "whose flute reaches %1 mm, on the card or from the library. Add a cutter "
                     "that reaches the depth if there is none.")
        .arg(QString::number(depth, 'f', 3), tool.getToolName(), QString::number(flute, 'g', 6));
}

QStringList cutterReachFindings(const Paths& path)
{
    QStringList findings;
    const double depth = path.getDepth()->getEndDepth();
    if (!depthIsTheCut(path.getType()) || isDepthNotSet(depth))
        return findings;
    for (const Tool* tool : path.getTools()) {
        if (!isChosenCutter(tool))
            continue;
        const QString finding = shortFluteFinding(*tool, depth);
        if (!finding.isEmpty() && !findings.contains(finding))
            findings << finding;
    }
    return findings;
}
