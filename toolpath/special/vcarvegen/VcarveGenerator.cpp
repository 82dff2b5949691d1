// Construction, the stored parameters and the state shared by the stages.
#include "toolpath/special/vcarvegen/VcarveGenerator.h"

#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

VcarveGenerator::VcarveGenerator() = default;

VcarveGenerator::VcarveGenerator(Scene* scene_) : scene(scene_)
{
}

// Only the preview meshes are deleted; the toolpath meshes are known here by id and stay in the
// scene.
VcarveGenerator::~VcarveGenerator()
{
    destroyPreviewMeshes();
}

void VcarveGenerator::SetMeshesUUIds(std::vector<std::string> ids)
{
    meshIds = std::move(ids);
}

void VcarveGenerator::SetContourFParamList(VcarveParam vparam, std::vector<ClearParamF> clearList)
{
    param = vparam;
    clears = std::move(clearList);
    paramList.push_back(vparam.contour);
    for (const ClearParamF& clear : clears)
        paramList.push_back(clear.contour);
}

// One helper serves all stages. Only these three lists are emptied, so whatever else it holds,
// such as firstClines, is not reset here.
PathHelper& VcarveGenerator::preparePathHelper()
{
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    pathHelper->vertices.clear();
    pathHelper->gcodeLines.clear();
    pathHelper->supports.clear();
    return *pathHelper;
}

// Meshes are looked up by id instead of by a kept pointer, so one that has already left the scene
// is simply skipped.
void VcarveGenerator::removeEarlierOutput()
{
    if (scene != nullptr) {
        for (const std::string& id : meshIds) {
            // An undo step or the clipboard may still name the mesh: the
            // scene frees it once nothing can reach it.
            if (Mesh* mesh = scene->getMeshById(id))
                scene->retire(mesh);
        }
    }
    meshIds.clear();
}

void VcarveGenerator::destroyPreviewMeshes()
{
    for (Mesh* mesh : previewMeshes)
        delete mesh;
    // Emptying the list keeps a later call or the destructor from deleting the same meshes twice.
    previewMeshes.clear();
}

void VcarveGenerator::setLayerHeight(double height)
{
    PathContant::working_height = height;
    lastLayerHeight = height;
    hasLayerHeight = true;
}

// Due when no layer has run yet in this run, or when the last one stopped at another height. The
// comparison is exact: after a layer at -4, an end height of -5 is due and -4 is not.
bool VcarveGenerator::finalLayerDue(double endHeight) const
{
    return !hasLayerHeight || lastLayerHeight != endHeight;
}
