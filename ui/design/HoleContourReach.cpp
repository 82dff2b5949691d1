/*
 * Shortens the depth a hole contour's flutes are judged by once an earlier 3D pocket has cleared
 * the stock down to the holes' rims. The overload taking the facade supplies the scene and a
 * lambda that looks up a pocket's cleared depth, then hands over to the overload that holds the
 * rule. That one measures the rim, walks the earlier operations in list order and answers at the
 * first pocket that qualifies. Where the rule does not apply, the end depth comes back unchanged.
 */
#include "ui/design/HoleContourReach.h"

#include "model/Contour3DPath.h"
#include "model/DepthMarks.h"
#include "model/PathType.h"
#include "model/Paths.h"
#include "model/Pocket3DPath.h"
#include "scene/services/MeshDepths.h"
#include "workspace/Interaction.h"

#include <algorithm>
#include <string>
#include <vector>

namespace holecontourreach {

namespace {

// Rounding of the measures: a pocket's lowest face at the rim's level
// clears down to it.
constexpr double kLevelTolerance = 0.01;

// A pocket can refer to a model as a whole mesh or through chosen faces, so both selections are
// searched.
bool sharesAModel(const Paths& pocket, const std::vector<std::string>& models)
{
    const std::vector<std::string> chosen = pocket.getSelectedMeshesUuid();
    for (const std::string& id : models) {
        if (std::find(chosen.begin(), chosen.end(), id) != chosen.end())
            return true;
        if (pocket.getStepMeshFaceSelectionMap().count(id) != 0)
            return true;
    }
    return false;
}

// The floor allowance of the roughing: what it leaves on the rim.
double floorAllowance(const Pocket3DPath& pocket)
{
    double most = 0.0;
    for (const float value : pocket.getAxialAllowanceList())
        most = std::max(most, static_cast<double>(value));
    return most;
}

} // namespace

double flutesDepth(Scene* scene, const Contour3DPath& path, const QList<Paths*>& before,
                   double endDepth, const ClearedDepth& cleared, bool chosenHoles)
{
    const std::vector<std::string> models = path.getModelMeshList();
    if (!(path.innerContourOnly || chosenHoles) || models.empty() || isDepthNotSet(endDepth))
        return endDepth;
    const double rim = meshdepths::highestOnOutlines(scene, models, path.getSelectedMeshesUuid());
    // A rim that could not be measured, lies above the stock's top or sits at or below the end
    // depth gives nothing to subtract.
    if (rim == meshdepths::kNoDepth || rim < 0.0 || rim >= endDepth)
        return endDepth;
    for (const Paths* earlier : before) {
        if (!earlier || earlier->getType() != PathType::Pocket3D || !sharesAModel(*earlier, models))
            continue;
        const double floor = cleared(*earlier);
        // With the rim at 12, a floor at 11.995 counts as cleared and one at 11.98 does not.
        if (floor == meshdepths::kNoDepth || floor == meshdepths::kDifferentDepths ||
            floor < rim - kLevelTolerance)
            continue;
        const auto& pocket = static_cast<const Pocket3DPath&>(*earlier);
        // An end depth of 30, a rim at 12 and an allowance of 0.3 give 18.3. The cap matters when
        // the allowance exceeds the rim depth.
        return std::min(endDepth, endDepth - rim + floorAllowance(pocket));
    }
    return endDepth;
}

double flutesDepth(Interaction& facade, const Contour3DPath& path, const QList<Paths*>& before,
                   double endDepth, bool chosenHoles)
{
    return flutesDepth(
        facade.getScene(), path, before, endDepth,
        [&facade](const Paths& pocket) {
            return facade.getDeepestCutDepth(pocket.getStepMeshFaceSelectionMap(),
                                             pocket.getSelectedMeshesUuid());
        },
        chosenHoles);
}

} // namespace holecontourreach
