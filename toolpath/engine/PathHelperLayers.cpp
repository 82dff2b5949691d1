// The PathHelper facade of the layer builders and their tab steps.
#include "toolpath/engine/PathHelper.h"

#include "toolpath/engine/LayerPasses.h"

using namespace OffsetEngine;

namespace {

// Packs the long argument list into one value that both layer builders hand on. The braces fill by
// position, so this order has to match LayerCall's: two neighbouring values of the same type, such
// as rampDistance and rampAngle, would still compile if swapped.
LayerCall layerCall(PathMode mode, bool useRamping, double lineAngle, double stepover,
                    double offsetFirst, float second_radio, float rampDistance, float rampAngle,
                    float firstLayerRampAngle, bool firstLayer, float rampStartHeight,
                    float layerStep, bool forward, PathOrders order, bool finishing,
                    double toolRadius, bool retract)
{
    return LayerCall{
        mode,         useRamping, lineAngle,           stepover,   offsetFirst,     second_radio,
        rampDistance, rampAngle,  firstLayerRampAngle, firstLayer, rampStartHeight, layerStep,
        forward,      order,      finishing,           toolRadius, retract};
}

} // namespace

// Picks the tab style from the current supports, then builds the layer with it.
// genOffsetPathsLayer takes the same arguments but neither notifies layerRequested nor looks at
// the supports.
std::vector<PathVertex> PathHelper::genOffsetPathsWithRetract(
    const ContourParam& param, const std::vector<glm::polygon>& polygons, PathMode mode,
    bool useRamping, double lineAngle, double stepover, double offsetFirst, float second_radio,
    float rampDistance, float rampAngle, float firstLayerRampAngle, bool firstLayer,
    float rampStartHeight, float layerStep, bool forward, PathOrders order, bool finishing,
    double toolRadius, bool retract)
{
    const LayerCall call =
        layerCall(mode, useRamping, lineAngle, stepover, offsetFirst, second_radio, rampDistance,
                  rampAngle, firstLayerRampAngle, firstLayer, rampStartHeight, layerStep, forward,
                  order, finishing, toolRadius, retract);
    // The hook is optional and runs before any work, so it receives the request even when the
    // build then yields nothing.
    if (layerRequested)
        layerRequested(call);
    // Gathered anew on each call and after the hook, so a change to the supports between two
    // layers takes effect on the next one.
    const ProfileList profiles = collectSupportProfiles(supports);
    // The test is on the profiles, not on the supports: tabs that give no profile also take the
    // Spliced route.
    if (profiles.empty())
        return buildLayer(*this, param, polygons, call, TabStyle::Spliced, {});
    return buildLayer(*this, param, polygons, call, TabStyle::Profiled, profiles);
}

// Builds with TabStyle::Spliced and an empty profile list whatever the supports hold, so a caller
// that needs profiled tabs has to use genOffsetPathsWithRetract.
std::vector<PathVertex> PathHelper::genOffsetPathsLayer(
    const ContourParam& param, const std::vector<glm::polygon>& polygons, PathMode mode,
    bool useRamping, double lineAngle, double stepover, double offsetFirst, float second_radio,
    float rampDistance, float rampAngle, float firstLayerRampAngle, bool firstLayer,
    float rampStartHeight, float layerStep, bool forward, PathOrders order, bool finishing,
    double toolRadius, bool retract)
{
    return buildLayer(*this, param, polygons,
                      layerCall(mode, useRamping, lineAngle, stepover, offsetFirst, second_radio,
                                rampDistance, rampAngle, firstLayerRampAngle, firstLayer,
                                rampStartHeight, layerStep, forward, order, finishing, toolRadius,
                                retract),
                      TabStyle::Spliced, {});
}

ProfileList PathHelper::collectSupportProfiles(const SupportList& tabs) const
{
    // The namespace qualifier is required here and in the forwarders below: inside a member the
    // plain name finds the member itself first, and the call would recurse without end.
    return OffsetEngine::collectSupportProfiles(tabs);
}

std::vector<PathVertex> PathHelper::contourLoopVertices(const glm::polygon& polygon)
{
    return OffsetEngine::contourLoopVertices(polygon);
}

void PathHelper::closePassAtContourStart(std::vector<PathVertex>& out, size_t start,
                                         const glm::polygon& polygon)
{
    OffsetEngine::closePassAtContourStart(out, start, polygon);
}

// The result comes back only through out; no return value tells the caller whether a pass was
// changed.
void PathHelper::liftContourPasses(const ProfileList& profiles, std::vector<PathVertex>& out,
                                   size_t start, const glm::polygon& polygon)
{
    OffsetEngine::liftContourPasses(profiles, out, start, polygon);
}

void PathHelper::addHelixLoop(const HelixContext& context, bool rapidFirst, bool floor,
                              double start, double end)
{
    OffsetEngine::addHelixLoop(context, rapidFirst, floor, start, end);
}

// Unlike liftContourPasses this takes no start index, so the whole path is handed over, not just
// the passes added last.
void PathHelper::liftPassesByKinds(const ProfileList& profiles, std::vector<PathVertex>& path)
{
    OffsetEngine::liftPassesByKinds(profiles, path);
}

void PathHelper::insertFeedEntryVertices(std::vector<PathVertex>& out)
{
    OffsetEngine::insertFeedEntryVertices(out);
}
