#include "toolpath/engine/GCodeGenerateHelper.h"

#include "toolpath/engine/FitHelper.h"
#include "toolpath/engine/Format.h"
#include "toolpath/engine/PathContant.h"

namespace {

std::string rapidLine(double x, double y, double z)
{
    return Format::format("G0 X{0} Y{1} Z{2}", x, y, z);
}

std::string feedLine(double x, double y, double z)
{
    return Format::format("G1 X{0} Y{1} Z{2}", x, y, z);
}

} // namespace

void GCodeGenerateHelper::addVertex(const PathVertex& vertex, bool first, bool last)
{
    const double safe = PathContant::safe_height;
    if (first) {
        // The opening move of a list: no previous vertex, no closing lift.
        lines.push_back(rapidLine(vertex.x, vertex.y, safe));
        previous = vertex;
        return;
    }
    if (vertex.moveKind == PathVertex::kRapid) {
        if (previous.moveKind == PathVertex::kRapid && !lines.empty()) {
            // A run of rapids collapses into one move to the last of them.
            lines.back() = rapidLine(vertex.x, vertex.y, safe);
        } else {
            lines.push_back(rapidLine(previous.x, previous.y, safe)); // lift where the tool is
            lines.push_back(rapidLine(vertex.x, vertex.y, safe));
        }
    } else if (vertex.moveKind == PathVertex::kCut) {
        // Coming from a rapid the tool goes down where it is at the feed (a
        // rapid into the stock would crash it); a cut to that very point is
        // the way down itself and is not written twice.
        const bool inPlace = previous.x == vertex.x && previous.y == vertex.y;
        if (previous.moveKind != PathVertex::kCut && !inPlace)
            lines.push_back(feedLine(previous.x, previous.y, vertex.z));
        lines.push_back(feedLine(vertex.x, vertex.y, vertex.z));
    }
    // Ramp vertices write nothing: the cut after them moves down first.
    if (last)
        lines.push_back(rapidLine(vertex.x, vertex.y, safe));
    previous = vertex;
}

void GCodeGenerateHelper::addRapid(double x, double y, double z)
{
    lines.push_back(rapidLine(x, y, z));
    lastPosition = glm::dvec3(x, y, z);
}

void GCodeGenerateHelper::addPlunge(double x, double y, double z)
{
    lines.push_back(feedLine(x, y, z));
    lastPosition = glm::dvec3(x, y, z);
}

void GCodeGenerateHelper::addLine(const glm::dvec2& point)
{
    lines.push_back(Format::format("G1 X{0} Y{1}", point.x, point.y));
    lastPosition.x = point.x;
    lastPosition.y = point.y;
}

void GCodeGenerateHelper::addArc(const FitArc& arc)
{
    if (lastPosition.x != arc.startPoint.x || lastPosition.y != arc.startPoint.y)
        addLine(arc.startPoint);
    lines.push_back(Format::format(
        "{0} X{1} Y{2} I{3} J{4}", arc.circle.ccw ? "G3" : "G2", arc.endPoint.x, arc.endPoint.y,
        arc.circle.centerX - arc.startPoint.x, arc.circle.centerY - arc.startPoint.y));
    lastPosition.x = arc.endPoint.x;
    lastPosition.y = arc.endPoint.y;
}
