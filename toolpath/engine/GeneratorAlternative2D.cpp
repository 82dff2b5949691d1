// The alternative 2D pipeline: the drill and chamfer pipeline's branches for
// an explicitly given scene, with depths given by the caller, outlines
// optionally clipped to a boundary, the generator's own tab list, and
// every preview reported into the caller's containers.

#include "toolpath/engine/DepthLayerLoop.h"
#include "toolpath/engine/GroupOrdering.h"
#include "toolpath/engine/GroupTabs.h"
#include "toolpath/engine/LayerRules.h"
#include "toolpath/engine/PathGenerator.h"

#include "geometry/ClipperHelper.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <algorithm>

namespace {

// A null entry counts as open, and an empty list counts as closed, so an empty selection passes
// this check.
bool allOutlinesClosed(const std::vector<Mesh*>& meshes)
{
    return std::all_of(meshes.begin(), meshes.end(),
                       [](Mesh* mesh) { return mesh != nullptr && mesh->bCloseOrOpenGraphic(); });
}

// The first `count` members stand for the outlines one by one.
std::vector<Mesh*> membersFor(const std::vector<Mesh*>& members, size_t count)
{
    // Without this check the end iterator below would run past the list. Surplus members are
    // dropped, and the throw leaves the caller before anything is cut.
    if (members.size() < count)
        throw std::invalid_argument("Outline grouping needs one member for every outline.");
    return std::vector<Mesh*>(members.begin(), members.begin() + static_cast<long>(count));
}

// The outline as closed segment pairs: each point followed by its successor.
glm::polygon ringPolygon(const Utility::Ring& ring)
{
    // Points A, B, C become A B, B C, C A: three points give six, the modulo leading the last one
    // back to the first. An empty ring never reaches the modulo.
    std::vector<glm::dvec2> points;
    for (size_t i = 0; i < ring.size(); ++i) {
        points.push_back(ring[i]);
        points.push_back(ring[(i + 1) % ring.size()]);
    }
    return glm::polygon(points);
}

} // namespace

// All work is done on `generator`, not on the object the call is made on. Returns 0 when done or
// without a scene, -2 when an outline is open, -1 when no group forms, and -5 when a pocket's rest
// round finds no region.
int PathGenerator::parseSelectedNew(ContourParam param, Scene* scene, int& /*result*/,
                                    PathGenerator& generator, double startDepth, double endDepth,
                                    std::vector<std::string>& meshIds,
                                    std::vector<ContourParam>& params, glm::polygon* boundary,
                                    const std::vector<Mesh*>& members,
                                    std::map<int, std::vector<std::string>>& uuidMap,
                                    std::vector<std::vector<glm::vec4>>& colours)
{
    // The caller's depths go into this method's own copy of the record, which then becomes the
    // generator's only one. This happens even when the scene is null.
    generator.contourParams.clear();
    param.startDepth = static_cast<float>(startDepth);
    param.endDepth = static_cast<float>(endDepth);
    generator.contourParams.push_back(param);
    if (scene == nullptr)
        return 0;
    // Binds the containers and the boundary, which stay the same throughout; only the group, the
    // record and the next tool's offset vary between calls.
    auto clipper = [&](const std::vector<Mesh*>& group, const ContourParam& record, float next) {
        generator.parseClipperNew(group, record, next, meshIds, params, boundary, uuidMap, colours);
    };
    std::vector<Mesh*>& selection = scene->selectedMeshes;
    const int type = param.contourType;
    // Each mesh is handled alone, with no grouping and no test for closed outlines. `selection`
    // refers to the scene's own list, so the loop follows whatever order the sort leaves there.
    if (type == 5) {
        GroupOrdering::sortDrillMeshes(*scene, selection, param);
        for (Mesh* mesh : selection)
            generator.parseNew(mesh, param, meshIds, params, uuidMap, colours, boundary);
        return 0;
    }
    if (type == 6) {
        // The sort works on a copy because grouping pairs outlines and members by position in the
        // unsorted selection. The sorted copy serves only when no group forms; each mesh is then
        // cut alone instead of the call failing.
        std::vector<Mesh*> ordered = selection;
        GroupOrdering::sortMeshesFromFirstVertex(*scene, ordered, param);
        const auto groups =
            generator.groupMeshesForOffsetNew(selection, membersFor(members, selection.size()));
        if (groups.empty()) {
            for (Mesh* mesh : ordered)
                clipper({mesh}, param, 0.0f);
        } else {
            for (const auto& group : groups)
                clipper(group, param, 0.0f);
        }
        return 0;
    }
    // Types other than 3, 4, 5 and 6 need every outline closed, and this is tested before any
    // grouping.
    if (type != 3 && type != 4) {
        if (!allOutlinesClosed(selection))
            return -2;
        auto groups =
            generator.groupMeshesForOffsetNew(selection, membersFor(members, selection.size()));
        if (groups.empty())
            return -1;
        GroupOrdering::sortGroups(*scene, groups, param);
        for (const auto& group : groups)
            clipper(group, param, 0.0f);
        return 0;
    }

    // The pocket: a first pass, then one rest round per record.
    generator.freeRestMeshes();
    // A copied list of pointers, so clearing `workMeshes` further down leaves the scene's
    // selection as it was.
    generator.workMeshes = selection;
    if (!allOutlinesClosed(generator.workMeshes))
        return -2;
    auto groups = generator.groupMeshesForOffsetNew(
        generator.workMeshes, membersFor(members, generator.workMeshes.size()));
    generator.workMeshes.clear();
    if (groups.empty())
        return -1;
    GroupOrdering::sortGroups(*scene, groups, param);
    // Copied so that the rounds run over the same records whatever the cutting does to the
    // generator's list.
    const std::vector<ContourParam> tools = generator.contourParams;
    // With the single record stored above, the first pass gets that record's own offset as the
    // next tool's; round 0 then cuts with the same record and a next offset of 0.
    const float first = tools.empty() ? 0.0f : generator.CalcToolOffset(tools.front());
    for (const auto& group : groups)
        clipper(group, param, first);
    for (size_t k = 0; k < tools.size(); ++k) {
        generator.workMeshes.clear();
        generator.genFirstClinestotempMeshes();
        // The rest regions are taken over before `firstClines` is emptied, so that this round's
        // cutting starts with an empty list. The helper may still be null here, hence the test.
        generator.workMeshes = generator.tempMeshes;
        if (generator.pathHelper) {
            generator.pathHelper->firstClines.clear();
            generator.pathHelper->preOffsetEnabled = false;
        }
        // The rest meshes act as their own members, so the two lists always match in length.
        auto restGroups =
            generator.groupMeshesForOffsetNew(generator.workMeshes, generator.workMeshes);
        if (restGroups.empty()) {
            generator.freeRestMeshes();
            return -5;
        }
        GroupOrdering::sortRestGroups(*scene, restGroups, param);
        // Two records would give round 0 the offset of the second and round 1 a 0, as no tool
        // follows the last.
        const float next = k + 1 < tools.size() ? generator.CalcToolOffset(tools[k + 1]) : 0.0f;
        for (const auto& group : restGroups)
            clipper(group, tools[k], next);
        // The groups hold raw pointers to the rest meshes, so these are released only after the
        // last group is cut.
        generator.freeRestMeshes();
    }
    return 0;
}

// Collects the group's outlines in `polygons`, has the layers run, then turns the result into
// scene geometry. Each early return leaves the caller's containers untouched.
void PathGenerator::parseClipperNew(std::vector<Mesh*> group, const ContourParam& param,
                                    float nextToolRadius, std::vector<std::string>& meshIds,
                                    std::vector<ContourParam>& params, glm::polygon* boundary,
                                    std::map<int, std::vector<std::string>>& uuidMap,
                                    std::vector<std::vector<glm::vec4>>& colours)
{
    if (group.empty())
        return;
    polygons.clear();
    for (Mesh* mesh : group) {
        glm::polygon outline = getLineClipper(mesh, true);
        if (outline.points.empty())
            continue;
        // Without a boundary each outline that has points gives one polygon. With one, an outline
        // may fall into several pieces or vanish, so polygons and group members need not match in
        // number.
        if (boundary == nullptr) {
            polygons.push_back(std::move(outline));
            continue;
        }
        const Utility::ClipperHelper clipperHelper;
        const Utility::RingList pieces =
            clipperHelper.intersectMeshes({outline.points, boundary->points}, 2, false);
        for (const Utility::Ring& piece : pieces)
            if (!piece.empty())
                polygons.push_back(ringPolygon(piece));
    }
    // A group lying wholly outside the boundary ends here.
    if (polygons.empty())
        return;
    GroupTabs::Rules tabRules;
    tabRules.thicknessFromEveryRecord = true;
    if (!runOffsetLayers(group, param, nextToolRadius, supports, tabRules,
                         &PathHelper::genOffsetPathVertexNew))
        return;
    std::vector<std::vector<glm::vec4>> unused = colours;
    genGCodeGeometryToSceneNew(param, meshIds, params, uuidMap, unused);
}
