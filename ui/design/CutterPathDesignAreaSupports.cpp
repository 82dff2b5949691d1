// Rotary supports of a four-axis relief: a cone at the chuck end of the
// chosen objects and, with the tailstock, its mirror image at the other
// end, both on the rotary axis so that the part stays held to the bar while
// it is cut free. They are plain model entries marked by their kind, so the
// relief strategy finds them however the user renames them.
#include "CutterPathDesignArea.h"

#include "AxisNodeMesh.h"
#include "CutterPathDesignAreaForm.h"
#include "Graphics.h"
#include "Interaction.h"
#include "Mesh.h"
#include "ProjectManager.h"
#include "Relief4DSchemeWgt.h"
#include "RotarySupportSizes.h"
#include "Scene.h"
#include "Sigs.h"

#include <QStackedWidget>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace {

const GraphicsType kRotarySupportEntry = GraphicsType(4);

// Names the entry the cone command has just appended, when there is one.
void markNewSupport(QList<Graphics*>& models, const QString& name)
{
    if (models.isEmpty() || !models.last())
        return;
    models.last()->setType(kRotarySupportEntry);
    models.last()->setName(name);
}

} // namespace

void CutterPathDesignArea::sltUpdate4DSupport()
{
    __generateSupport();
}

Relief4DSchemeWgt* CutterPathDesignArea::__findRelief4DSchemeWidget() const
{
    QStackedWidget* pages = ui ? ui->stackedWidgetScheme : nullptr;
    if (!pages)
        return nullptr;
    for (int i = 1; i < pages->count(); ++i)
        if (auto* page = qobject_cast<Relief4DSchemeWgt*>(pages->widget(i)))
            return page;
    return nullptr;
}

void CutterPathDesignArea::__deleteSupportModel()
{
    QList<Graphics*>& models = ProjectManager::getInstance().getProjectInfo().lst3DModels;
    for (int i = models.size() - 1; i >= 0; --i) {
        Graphics* entry = models.at(i);
        if (!entry || entry->getType() != kRotarySupportEntry)
            continue;
        if (m_pInteraction)
            m_pInteraction->deleteModelGraphics(entry);
        models.removeAt(i);
        delete entry;
    }
}

void CutterPathDesignArea::__generateSupport()
{
    ProjectManager& manager = ProjectManager::getInstance();
    ProjectInfo& project = manager.getProjectInfo();
    if (project.emSchemeType != SchemeType::Relief4D)
        return;
    __deleteSupportModel();
    manager.setIsProjectChanged(true);

    SchemeInfo4DRelief& relief = project.SchemeInfo4DRelief;
    Scene* scene = m_pInteraction ? m_pInteraction->getScene() : nullptr;
    const AxisNodeMesh* system =
        scene ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
    if (!relief.bAutoTab || !system)
        return;

    Relief4DSchemeWgt* reliefPage = __findRelief4DSchemeWidget();
    std::vector<std::string> chosen;
    if (reliefPage)
        chosen = reliefPage->getObjectIDList();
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
    const float centreX = (glm::inverse(toWorld) * glm::vec4(box.getCenter(), 1.0f)).x;
    const float lengthX = std::fabs(extent.x);

    const RotarySupportSizes sizes = resolveRotarySupportSizes(
        relief, project.stStockInfo, std::fabs(extent.y), std::fabs(extent.z));
    if (sizes.defaulted) {
        relief.dDiameter1 = sizes.diameter1;
        relief.dDiameter2 = sizes.diameter2;
        relief.dLength = sizes.length;
        if (reliefPage)
            reliefPage->updateSchemeWidget(true);
    }

    QList<Graphics*>& models = project.lst3DModels;
    const auto place = [&](float workX, double first, double second) {
        const glm::vec3 world(toWorld * glm::vec4(workX, 0.0f, 0.0f, 1.0f));
        m_pInteraction->addModelDirectly(2, world, first, second, sizes.length, true);
    };
    const float halfLength = static_cast<float>(sizes.length / 2.0);
    place(centreX - lengthX / 2.0f - halfLength, sizes.diameter1, sizes.diameter2);
    markNewSupport(models, tr("Chuck Support"));
    if (relief.bEnableTailstock) {
        place(centreX + lengthX / 2.0f + halfLength, sizes.diameter2, sizes.diameter1);
        markNewSupport(models, tr("Tailstock Support"));
    }
    Sigs::get()->sigProjectObjectsChanged();
}

std::vector<std::string> CutterPathDesignArea::get4DReliefSupportMeshes()
{
    std::vector<std::string> ids;
    if (!ProjectManager::getInstance().getCurCoordinates() || !m_pInteraction)
        return ids;
    for (const Graphics* entry : ProjectManager::getInstance().getProjectInfo().lst3DModels) {
        if (!entry || entry->getType() != kRotarySupportEntry)
            continue;
        for (const std::string& id : entry->getMeshesUuidList()) {
            const std::string mesh = m_pInteraction->get4DReliefSupportMeshId(id);
            if (!mesh.empty())
                ids.push_back(mesh);
        }
    }
    return ids;
}
