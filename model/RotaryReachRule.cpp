#include "model/RotaryReachRule.h"

#include "model/CutterReachRule.h"

#include <algorithm>

namespace rotaryreach {

RadialCut partCut(double barRadius, double smallestOuterRadius, double largestRadius)
{
    RadialCut cut;
    cut.radial = barRadius - smallestOuterRadius;
    cut.wall = std::max(0.0, std::min(cut.radial, largestRadius - smallestOuterRadius));
    return cut;
}

RadialCut inOnePass(RadialCut cut)
{
    cut.wall = cut.radial;
    return cut;
}

QString refusal(const Tool& tool, const RadialCut& cut, const QList<double>& collets)
{
    // The collet's sentence (with its remedy) when no collet holds the
    // shank, else the flute's against the wall.
    if (QString reason = cutterreach::refusal(tool, cut.wall, collets); !reason.isEmpty())
        return reason;
    return cutterreach::shortBelowHolder(tool, cut.radial);
}

} // namespace rotaryreach
