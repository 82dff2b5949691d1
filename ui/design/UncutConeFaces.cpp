/*
 * Collects the upright cone faces of a scene's STEP models that end in a rim, and words the notice
 * about them. conesOf gathers the models first, then measures each cone face from its world box
 * and half angle and keeps one entry per place. leftUncutText turns that list into one translated
 * notice with advice. Whether an operation already cuts a cone is not looked at here: the text
 * simply takes the list it is given as uncut.
 */
#include "ui/design/UncutConeFaces.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/MathConstants.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <QCoreApplication>
#include <QStringList>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>

namespace uncutcones {

namespace {

// A cone's axis within this of the vertical, in its direction's z.
constexpr double kVertical = 0.999;
// A foot narrower than this is a drill point's tip.
constexpr double kLeastFoot = 0.2;
// Two faces whose axes lie closer than this are one cone (a face split at
// its seam).
constexpr double kSamePlace = 0.05;

QString mm(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

std::vector<Cone> conesOf(Scene* scene)
{
    std::vector<Cone> cones;
    if (!scene)
        return cones;
    std::vector<Mesh*> models;
    for (const auto& [layer, meshes] : scene->layers)
        for (Mesh* root : meshes)
            if (root)
                root->traverse([&](Mesh* node) {
                    if (node->kind == MeshType::StepModel &&
                        !node->stepFaceCache->stepFaceRecords.empty())
                        models.push_back(node);
                });
    for (Mesh* model : models) {
        // The current records stand in the active work frame.
        if (!StepFaceSelection::ensureCurrentStepFaceSignatures(model))
            continue;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords) {
            // The axis may lean about 2.6 degrees from the vertical (its cosine is 0.999) and may
            // point up or down. Comparing with the axis length spares normalising it.
            if (r.surfaceKind != StepSurfaceKind::Cone || !r.worldBoxValid ||
                std::abs(r.axis.z) < kVertical * glm::length(r.axis))
                continue;
            const glm::dvec3 low(r.worldBoxMin[0], r.worldBoxMin[1], r.worldBoxMin[2]);
            const glm::dvec3 high(r.worldBoxMax[0], r.worldBoxMax[1], r.worldBoxMax[2]);
            const double height = std::abs(high.z - low.z);
            const double half = std::abs(r.semiAngle);
            // The larger side of the box is used because a half face split at its seam still spans
            // the full width one way. Halved, it is the radius at the wide end. A 90 degree
            // countersink 10 mm across and 2.5 mm high gives top = 5 and foot = 5 - 2.5 * tan(45)
            // = 2.5, so a 5 mm bore; a drill point comes out near 0 and is dropped below.
            const double top = 0.5 * std::max(std::abs(high.x - low.x), std::abs(high.y - low.y));
            const double foot = top - height * std::tan(half);
            // From a rim at its foot, not a drill point's tip.
            if (!(height > 0.0) || !(half > 0.0) || foot < kLeastFoot)
                continue;
            Cone cone;
            cone.x = 0.5 * (low.x + high.x);
            cone.y = 0.5 * (low.y + high.y);
            cone.topDiameter = 2.0 * top;
            cone.footDiameter = 2.0 * foot;
            cone.angle = 2.0 * half * 180.0 / Math::kPi;
            bool known = false;
            // Height and size are not compared: the first face met at a place stands for any later
            // one on the same axis.
            for (const Cone& c : cones)
                known = known || std::hypot(c.x - cone.x, c.y - cone.y) < kSamePlace;
            if (!known)
                cones.push_back(cone);
        }
    }
    return cones;
}

QString leftUncutText(const std::vector<Cone>& cones)
{
    if (cones.empty())
        return QString();
    QStringList places;
    // The five values go in through one arg() call, which fills all the places in a single pass;
    // chained calls would search the already inserted text again.
    for (const Cone& c : cones)
        places << QCoreApplication::translate(
                      "UncutConeFaces", "%1 degrees, %2 mm across at the top over a %3 mm bore "
                                        "at (%4, %5)")
                      .arg(QString::number(c.angle, 'f', 1), mm(c.topDiameter), mm(c.footDiameter),
                           mm(c.x), mm(c.y));
    const QString list = places.join(QStringLiteral("; "));
    const QString text =
        cones.size() == 1
            ? QCoreApplication::translate(
                  "UncutConeFaces",
                  "No operation of this road cuts the countersink or bore chamfer of %1.")
                  .arg(list)
            : QCoreApplication::translate(
                  "UncutConeFaces",
                  "No operation of this road cuts the %1 countersinks and bore chamfers of %2.")
                  .arg(QString::number(cones.size()), list);
    return text + QLatin1Char(' ') +
           QCoreApplication::translate(
               "UncutConeFaces", "What serves: a 3D Chamfer on each, its cone face picked, with "
                                 "a V-bit of that angle.");
}

} // namespace uncutcones
