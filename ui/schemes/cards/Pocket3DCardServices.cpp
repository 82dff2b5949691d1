/*
 * Holds the one set of functions through which the 3D pocket card reaches the pocket analyses and
 * tool strategies. The set is created with the real functions on first use; current lends it out
 * by reference, and install overwrites it as a whole for all cards after filling the gaps.
 */
#include "ui/schemes/cards/Pocket3DCardServices.h"

#include "recommend/Feature3DRecommendParams.h"
#include "recommend/strategies/Feature3DToolStrategy.h"
#include "recommend/strategies/PocketRoughToolStrategy.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"
#include "workspace/Interaction.h"

namespace {

Pocket3DCardServices realPocketServices()
{
    Pocket3DCardServices s;
    s.metrics = [](const Pocket3DCardServices::Ids& ids) {
        return PocketRoughBuilder::buildToolRecommendationMetrics(ids, false);
    };
    s.requirementKey = &PocketRoughBuilder::smallHoleRequirementInputKey;
    // Wrapped in a lambda because the builder takes a further argument that the service type does
    // not have.
    s.unselectedSmallHoles = [](const Pocket3DCardServices::Ids& ids) {
        return PocketRoughBuilder::hasUnselectedSmallHoleFromObjects(ids, false);
    };
    s.suitableDiameters = [](Interaction& facade, Mesh* face) {
        return facade.detectSuitableKniefDiameters(face, {}, false);
    };
    s.finishing = &Feature3DToolStrategy::recommendPocket;
    s.mainTool = &PocketRoughToolStrategy::recommendMainTool;
    s.smallHoleTool = &PocketRoughToolStrategy::recommendSmallHoleTool;
    return s;
}

Pocket3DCardServices& installedPocketServices()
{
    static Pocket3DCardServices installed = realPocketServices();
    return installed;
}

} // namespace

// The reference stays valid for the life of the process, but install changes what it refers to.
const Pocket3DCardServices& Pocket3DCardServices::current()
{
    return installedPocketServices();
}

// An empty progress is left empty on purpose: RoughingProgress takes that as the sign to show its
// dialog.
void Pocket3DCardServices::install(Pocket3DCardServices replacement)
{
    const Pocket3DCardServices real = realPocketServices();
    if (!replacement.metrics)
        replacement.metrics = real.metrics;
    if (!replacement.requirementKey)
        replacement.requirementKey = real.requirementKey;
    if (!replacement.unselectedSmallHoles)
        replacement.unselectedSmallHoles = real.unselectedSmallHoles;
    if (!replacement.suitableDiameters)
        replacement.suitableDiameters = real.suitableDiameters;
    if (!replacement.finishing)
        replacement.finishing = real.finishing;
    if (!replacement.mainTool)
        replacement.mainTool = real.mainTool;
    if (!replacement.smallHoleTool)
        replacement.smallHoleTool = real.smallHoleTool;
    installedPocketServices() = std::move(replacement);
}
