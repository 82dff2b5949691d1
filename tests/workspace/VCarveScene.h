#pragma once
// The workspace the V-carving roads run in: the core application, the
// machine's feed ceiling, no wait for thumbnails; and a drawn closed
// outline as the drawing import makes it, a line mesh of its sides.

#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>

#include <glm/vec3.hpp>

#include <vector>

namespace vcarvescene {

inline void prepare()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "vcarve-road";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate = 3000.0;
    Interaction::setThumbnailWaitLimit(0);
}

inline void finish()
{
    Interaction::setThumbnailWaitLimit(5000);
    ProjectManager::getInstance().resetProjectInfo();
}

inline Mesh* drawnOutline(const std::vector<glm::vec3>& corners)
{
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kLines;
    for (size_t i = 0; i < corners.size(); ++i) {
        geometry->position.data.push_back(corners[i]);
        geometry->position.data.push_back(corners[(i + 1) % corners.size()]);
    }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

} // namespace vcarvescene
