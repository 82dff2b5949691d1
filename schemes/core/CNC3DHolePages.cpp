/*
 * Collects the mesh ids of the shown 3D model layers, asks the conversion services which of their
 * holes can be selected from above, and brings the thread and drill items into line with the
 * answer. updateHolePageState is the part that writes: it empties both lists when no such hole is
 * left, otherwise it narrows the faces of the items. modelsHavePickableHoles only reads, and its
 * answer decides which pages schemePageConfigs lists.
 */
#include "schemes/core/CNC3DHolePages.h"

#include "model/Graphics.h"
#include "project/ProjectInfo.h"
#include "schemes/core/CNC3DOperations.h"
#include "schemes/core/CNC3DStrategy.h"
#include "schemes/core/SchemeConversionServices.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The layer kind of imported 3D models.
constexpr int32_t kCNC3DModelLayer = 3;

// The item's meshes that keep a pickable hole, its own order first, then
// the others in key order.
std::vector<std::string> holeItemKeptObjects(const std::vector<std::string>& previous,
                                             const StepFaceSelectionMap& filtered)
{
    const std::vector<std::string> withFaces = CNC3DOperations::meshesWithFaces(filtered);
    const auto hasFaces = [&](const std::string& id) {
        return std::find(withFaces.begin(), withFaces.end(), id) != withFaces.end();
    };
    std::vector<std::string> kept;
    const auto keep = [&](const std::string& id) {
        if (std::find(kept.begin(), kept.end(), id) == kept.end())
            kept.push_back(id);
    };
    // With previous {b, x, a} and faces left on a, b and c the result is b, a, c: x drops out, c
    // joins at the end.
    for (const std::string& id : previous)
        if (hasFaces(id))
            keep(id);
    for (const std::string& id : withFaces)
        keep(id);
    return kept;
}

// Both copies of the item's faces: the kind's own and the common one.
template <class Item> void keepPickableHoles(Item& item, const std::vector<std::string>& objects)
{
    const SchemeConversionServices& services = SchemeConversionServices::get();
    const StepFaceSelectionMap filtered =
        services.topViewSelectableHoles(item.stepmesh_face_selection_map, objects);
    item.lstSelectMashID = holeItemKeptObjects(item.lstSelectMashID, filtered);
    item.nSelectObjCount = services.displayUnits(filtered, true);
    item.stepmesh_face_selection_map = filtered;
    // Code that reads the item through a BaseSchemeItemInfo reference sees this copy, so writing
    // only the other one would leave it with the old faces.
    item.BaseSchemeItemInfo::stepmesh_face_selection_map = filtered;
}

} // namespace

namespace CNC3DHolePages {

std::vector<std::string> visibleModelObjects(const ProjectInfo& project)
{
    std::vector<std::string> objects;
    std::unordered_set<std::string> taken;
    for (const Graphics* layer : project.lst3DModels) {
        if (!layer || layer->getType() != GraphicsType(kCNC3DModelLayer) || !layer->getShowState())
            continue;
        // The set answers whether an id is new, the vector holds the order; a mesh listed by two
        // layers keeps the place of the first.
        for (const std::string& id : layer->getMeshesUuidList())
            if (!id.empty() && taken.insert(id).second)
                objects.push_back(id);
    }
    return objects;
}

bool modelsHavePickableHoles(const ProjectInfo& project)
{
    return SchemeConversionServices::get().hasTopViewSelectableHole(visibleModelObjects(project));
}

} // namespace CNC3DHolePages

bool CNC3DStrategy::updateHolePageState(ProjectInfo& project)
{
    const std::vector<std::string> objects = CNC3DHolePages::visibleModelObjects(project);
    SchemeInfo3DCNC& scheme = project.SchemeInfo3DCNC;
    // Clearing is final here: this method does not bring the items back once a hidden layer is
    // shown again.
    if (!SchemeConversionServices::get().hasTopViewSelectableHole(objects)) {
        scheme.lstThread3DScheme.clear();
        scheme.lstDrill3DScheme.clear();
        return false;
    }
    // An item whose own holes are all gone stays in the list while another hole can be picked,
    // then with no meshes.
    for (Thread3DSchemeItemInfo& item : scheme.lstThread3DScheme)
        keepPickableHoles(item, objects);
    for (Drill3DSchemeItemInfo& item : scheme.lstDrill3DScheme)
        keepPickableHoles(item, objects);
    return true;
}

std::vector<SchemeStepConfig> CNC3DStrategy::schemePageConfigs(bool withHoles)
{
    struct Page
    {
        PathType type;
        bool finishing;
    };
    static const Page holePages[] = {{PathType::Thread3D, false}, {PathType::Drill3D, false}};
    static const Page otherPages[] = {
        {PathType::Pocket3D, false}, {PathType::Pocket3D, true}, {PathType::Contour3D, false}};
    std::vector<SchemeStepConfig> configs;
    const auto add = [&](const Page& page) {
        SchemeStepConfig config;
        config.schemeType = SchemeType::CNC3D;
        config.pathType = page.type;
        config.finishing = page.finishing;
        configs.push_back(config);
    };
    // With holes the order is thread, drill, rough pocket, finishing pocket, contour: five pages,
    // otherwise the last three. The two Pocket3D pages differ in `finishing` alone.
    if (withHoles)
        for (const Page& page : holePages)
            add(page);
    for (const Page& page : otherPages)
        add(page);
    return configs;
}
