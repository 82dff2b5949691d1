/*
 * Has the path generator build the preview and later takes it down again; nothing is kept here
 * between the two calls, so the uuids that show returns are the only handle remove has.
 */
#include "workspace/OffsetPreview.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathGenerator.h"

namespace offsetpreview {

std::vector<std::string> show(PathGenerator* generator, const std::vector<Mesh*>& meshes,
                              float offset, Side side)
{
    if (meshes.empty() || !generator)
        return {};
    ContourParam param;
    // The generator's contour kinds: 0 inside, 1 outside, 4 pocket region.
    param.contourType = side == Side::Outside ? 1 : side == Side::Pocket ? 4 : 0;
    param.positionOffset = offset;
    return generator->generatePathClipper(meshes, param, 1);
}

void remove(Scene* scene, std::vector<std::string>& meshIds)
{
    if (scene) {
        for (const std::string& id : meshIds) {
            Mesh* mesh = scene->getMeshById(id);
            if (!mesh)
                continue;
            // Out of the scene before the delete, so the scene is not left holding a freed mesh.
            scene->remove(mesh);
            delete mesh;
        }
    }
    meshIds.clear();
}

} // namespace offsetpreview
