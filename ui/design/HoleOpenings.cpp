/*
 * Measures hole outlines as flat bounds in the active work frame, compares them with a cutter's
 * diameter and words a message about those the cutter cannot enter. The caller gets an opening
 * from an outline, tests it, collects the refused ones and passes that list on for the text.
 * Nothing is kept between the calls. One tolerance serves both the test for a round hole and the
 * room a cutter needs.
 */
#include "ui/design/HoleOpenings.h"

#include "geometry/FramePoint.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/services/MeshDepths.h"

#include <QCoreApplication>
#include <QStringList>

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace holeopenings {

namespace {

// Sides that differ by less than this are one round hole's diameter.
constexpr double kRound = 0.01;

QString mm(double value)
{
    return QString::number(value, 'f', 2);
}

// Sides of 6.004 and 5.998 differ by 0.006, so the text gives one diameter, 6.00; sides of 6 and 8
// are both written out.
QString openingText(const Opening& opening)
{
    const QString at = QStringLiteral("(%1, %2)").arg(mm(opening.x), mm(opening.y));
    if (std::fabs(opening.width - opening.length) < kRound)
        return QCoreApplication::translate("HoleOpenings", "%1 mm across at %2")
            .arg(mm(std::min(opening.width, opening.length)), at);
    return QCoreApplication::translate("HoleOpenings", "%1 x %2 mm at %3")
        .arg(mm(opening.width), mm(opening.length), at);
}

} // namespace

std::optional<Opening> openingOf(Scene* scene, const Mesh& outline)
{
    AxisNodeMesh* frame = meshdepths::activeFrame(scene);
    if (!frame || !outline.geometry || outline.geometry->position.data.empty())
        return std::nullopt;
    // Corners go from the mesh's own space through the world into the work frame, so a turned
    // frame is measured along its own axes.
    const glm::mat4 toFrame = glm::inverse(frame->worldMatrix) * outline.worldMatrix;
    // The bounds start inside out, so the first corner sets both ends. Corners at X 10 and 16 give
    // a width of 6 and a centre of 13.
    double lowX = std::numeric_limits<double>::infinity(), lowY = lowX;
    double highX = -lowX, highY = -lowX;
    for (const glm::vec3& corner : outline.geometry->position.data) {
        const glm::vec3 p = transformPoint(toFrame, corner);
        lowX = std::min(lowX, double(p.x));
        lowY = std::min(lowY, double(p.y));
        highX = std::max(highX, double(p.x));
        highY = std::max(highY, double(p.y));
    }
    Opening opening;
    opening.width = highX - lowX;
    opening.length = highY - lowY;
    opening.x = 0.5 * (lowX + highX);
    opening.y = 0.5 * (lowY + highY);
    return opening;
}

// The shorter side decides, so a long narrow slot can still refuse a cutter. For a diameter of 6,
// a side of 6.005 is refused and one of 6.02 accepted.
bool cutterEnters(const Opening& opening, double diameter)
{
    // The generator offsets the outline inwards by the radius: an opening
    // no wider than the cutter leaves no path to follow.
    return std::min(opening.width, opening.length) > diameter + kRound;
}

QString leftUncutText(const std::vector<Opening>& left, const QString& cutter, double diameter)
{
    if (left.empty())
        return QString();
    QStringList places;
    for (const Opening& opening : left)
        places << openingText(opening);
    const QString list = places.join(QStringLiteral("; "));
    // Singular and plural are whole sentences so that each can be translated by itself. The values
    // go into one arg call, which fills the places in a single pass: a cutter name containing "%1"
    // is not filled in again.
    const QString text =
        left.size() == 1
            ? QCoreApplication::translate(
                  "HoleOpenings", "\"%1\" (%2 mm across) cannot enter a through hole, which "
                                  "stays uncut: %3.")
                  .arg(cutter, mm(diameter), list)
            : QCoreApplication::translate(
                  "HoleOpenings", "\"%1\" (%2 mm across) cannot enter %3 through holes, which "
                                  "stay uncut: %4.")
                  .arg(cutter, mm(diameter), QString::number(left.size()), list);
    return text + QLatin1Char(' ') +
           QCoreApplication::translate(
               "HoleOpenings", "What serves: a drill on the Create Holes page, or a smaller "
                               "cutter on the roughing card.");
}

} // namespace holeopenings
