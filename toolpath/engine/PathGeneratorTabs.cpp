// Tab records and their markers: a change of the tab settings reaches every
// placed tab of the operation and rebuilds its marker at the new size.
#include "toolpath/engine/PathGenerator.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/TriangleGeometry.h"

namespace {

void resetAll(Scene* scene, std::vector<support>& tabs, int shape, float length, float height)
{
    if (!scene)
        return;
    for (support& tab : tabs) {
        Mesh* marker = scene->getMeshById(tab.idmesh);
        if (!marker)
            continue; // its marker was removed: the record stays as it was
        // The marker keeps its transform; only its square changes. The mesh
        // owns the new geometry and deletes the old one.
        marker->setGeometry(new TriangleGeometry(0.0f, 0.0f, length / 2.0f));
        tab.shape = shape;
        tab.length = length;
        tab.width = height;
    }
}

} // namespace

void PathGenerator::resetSupporttabs(support tab, std::vector<support>& tabs)
{
    resetAll(scene, tabs, tab.shape, tab.length, tab.width);
}

void PathGenerator::resetSupporttabs(int shape, float width, float height,
                                     std::vector<support>& tabs)
{
    resetAll(scene, tabs, shape != 0 ? 1 : 0, width, height);
}

void PathGenerator::deletesupporttab(std::string)
{
}
