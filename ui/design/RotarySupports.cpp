/*
 * Keeps the support cones as entries of the project's model list, recognised by their layer type
 * alone. A rebuild removes the old entries, measures the chosen meshes in world space, places new
 * cones on the X axis of the current coordinate system and marks each one before the next is
 * built, because marking takes the last entry of the list. The mesh lookup walks the same list and
 * asks the facade for the support mesh behind each entry's ids.
 */
#include "ui/design/RotarySupports.h"

#include "model/Graphics.h"
#include "model/RotarySupportLayer.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/RotarySupportSizes.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "workspace/Interaction.h"

#include <QStackedWidget>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

// The texts keep the page's translation context (CutterPathDesignArea::tr).

namespace {

// Names the entry the cone command has just appended, when there is one.
void markNewSupport(QList<Graphics*>& models, const QString& name)
{
    if (models.isEmpty() || !models.last())
        return;
    models.last()->setType(kRotarySupportLayer);
    models.last()->setName(name);
}

} // namespace

Relief4DSchemeWgt* RotarySupports::reliefPage() const
{
    QStackedWidget* pages = m_schemePages;
    if (!pages)
        return nullptr;
    for (int i = 1; i < pages->count(); ++i)
        if (auto* page = qobject_cast<Relief4DSchemeWgt*>(pages->widget(i)))
            return page;
    return nullptr;
}

void RotarySupports::remove()
{
    QList<Graphics*>& models = ProjectManager::getInstance().getProjectInfo().lst3DModels;
    // Backwards, so that removeAt does not shift the entries still to be visited.
    for (int i = models.size() - 1; i >= 0; --i) {
        Graphics* entry = models.at(i);
        if (!entry || entry->getType() != kRotarySupportLayer)
            continue;
        // The facade drops the graphics while the entry still exists; the list slot and the entry
        // itself go afterwards.
        if (m_facade)
            m_facade->deleteModelGraphics(entry);
        models.removeAt(i);
        delete entry;
    }
}

void RotarySupports::rebuild()
{
    ProjectManager& manager = ProjectManager::getInstance();
    ProjectInfo& project = manager.getProjectInfo();
    if (project.emSchemeType != SchemeType::Relief4D)
        return;
    // Comes before the checks below, so that switching the supports off or losing the chosen
    // objects still clears the old ones.
    remove();
    manager.setIsProjectChanged(true);

    SchemeInfo4DRelief& relief = project.SchemeInfo4DRelief;
    Scene* scene = m_facade ? m_facade->getScene() : nullptr;
    const AxisNodeMesh* system =
        scene ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
    if (!relief.bAutoTab || !system)
        return;

    Relief4DSchemeWgt* page = reliefPage();
    std::vector<std::string> chosen;
    if (page)
        chosen = page->getObjectIDList();
    // The page's current choice wins; the stored ids stand in when there is no page or nothing is
    // chosen on it.
    if (chosen.empty())
        chosen = relief.lstSelectMashID;
    glm::AABB box;
    for (const std::string& id : chosen) {
        if (Mesh* mesh = scene->getMeshById(id)) {
            mesh->updateBoundingBox();
            box.extend(mesh->getWorldBounds());
        }
    }
    if (box.isEmpty())
        return;

    const glm::mat4 toWorld = system->worldMatrix;
    const glm::vec3 extent = box.max - box.min;
    // Worked out in the coordinate system's own frame, because place() takes an X on that frame's
    // axis and maps it back to world.
    const float centreX = (glm::inverse(toWorld) * glm::vec4(box.getCenter(), 1.0f)).x;
    const float lengthX = std::fabs(extent.x);

    const RotarySupportSizes sizes = resolveRotarySupportSizes(
        relief, project.stStockInfo, std::fabs(extent.y), std::fabs(extent.z));
    if (sizes.defaulted) {
        relief.dDiameter1 = sizes.diameter1;
        relief.dDiameter2 = sizes.diameter2;
        relief.dLength = sizes.length;
        if (page)
            page->updateSchemeWidget(true);
    }

    QList<Graphics*>& models = project.lst3DModels;
    const auto place = [&](float workX, double first, double second) {
        const glm::vec3 world(toWorld * glm::vec4(workX, 0.0f, 0.0f, 1.0f));
        m_facade->addModelDirectly(2, world, first, second, sizes.length, true);
    };
    const float halfLength = static_cast<float>(sizes.length / 2.0);
    // Each cone sits half its own length beyond the end of the part: centre 50, part length 100
    // and support length 5 give X = -2.5 here and 102.5 at the tailstock.
    place(centreX - lengthX / 2.0f - halfLength, sizes.diameter1, sizes.diameter2);
    markNewSupport(models, CutterPathDesignArea::tr("Chuck Support"));
    if (relief.bEnableTailstock) {
        // The swapped diameters mirror the cone, so that diameter2 faces the part on this side
        // too.
        place(centreX + lengthX / 2.0f + halfLength, sizes.diameter2, sizes.diameter1);
        markNewSupport(models, CutterPathDesignArea::tr("Tailstock Support"));
    }
    Sigs::get()->sigProjectObjectsChanged();
}

std::vector<std::string> RotarySupports::supportMeshes()
{
    std::vector<std::string> ids;
    if (!ProjectManager::getInstance().getCurCoordinates() || !m_facade)
        return ids;
    for (const Graphics* entry : ProjectManager::getInstance().getProjectInfo().lst3DModels) {
        if (!entry || entry->getType() != kRotarySupportLayer)
            continue;
        for (const std::string& id : entry->getMeshesUuidList()) {
            const std::string mesh = m_facade->get4DReliefSupportMeshId(id);
            if (!mesh.empty())
                ids.push_back(mesh);
        }
    }
    return ids;
}
