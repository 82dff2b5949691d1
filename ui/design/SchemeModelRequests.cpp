#include "ui/design/SchemeModelRequests.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/RotarySupportLayer.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/operations/KnifePathControl.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"
#include "workspace/WorkspaceView.h"

#include <QFileInfo>
#include <QStringList>

#include <QStackedWidget>

#include <algorithm>

namespace {

constexpr int kModelsOperationList = 2;

// The layers and models of the project, to tell whether a file brought any.
int importedObjects()
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    int count = project.lst3DModels.size();
    for (const Coordinates* system : project.lstCoordinate)
        if (system)
            count += system->getGraphics().size();
    return count;
}
// Whether the project holds a part or a drawing of the user's: a 3D model,
// or a drawing or picture in a work system (its layers may hold the road's
// own helpers).
bool holdsParts(Interaction& facade)
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (!project.lst3DModels.isEmpty())
        return true;
    for (const Coordinates* system : project.lstCoordinate)
        for (const Graphics* layer : system ? system->getGraphics() : QList<Graphics*>())
            for (const std::string& id :
                 layer ? layer->getMeshesUuidList() : std::vector<std::string>()) {
                const Mesh* mesh = facade.GetMeshByUUID(id);
                if (mesh && (mesh->kind == MeshType::Vector2D || mesh->kind == MeshType::Image ||
                             mesh->kind == MeshType::Model || mesh->kind == MeshType::StepModel))
                    return true;
            }
    return false;
}
constexpr int kThreeAxisOriginPoint = 0;
constexpr int kRotaryOriginPoint = 11;

} // namespace

void SchemeModelRequests::importModelFiles(const QList<QString>& files)
{
    ProjectManager& projects = ProjectManager::getInstance();
    if (projects.getProjectInfo().emSchemeType == SchemeType::PCB) {
        if (m_in.pcb->importFiles(files))
            projects.setIsProjectChanged(true);
        return;
    }
    // A file that fails leaves its reason with the loader; the others still
    // come in, and the user is told which failed and why (a drawing the
    // reader refuses would otherwise just not appear).
    QStringList told;
    const bool empty = !holdsParts(*m_in.facade);
    const QList<Graphics*> modelsBefore = projects.getProjectInfo().lst3DModels;
    for (const QString& file : files) {
        const int before = importedObjects();
        m_in.facade->importModelFile(file);
        if (importedObjects() != before) {
            // A file read with an assumption (a unit it does not name) or
            // with parts left out is told too: it came in, but maybe not
            // as drawn.
            for (const std::string& note : m_in.facade->view().openNotes())
                told << QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(),
                                                     QString::fromStdString(note));
            continue;
        }
        const std::string why = m_in.facade->view().openError();
        if (!why.empty())
            told << QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(),
                                                 QString::fromStdString(why));
    }
    if (empty) {
        QList<Graphics*> added;
        for (Graphics* layer : projects.getProjectInfo().lst3DModels)
            if (!modelsBefore.contains(layer))
                added.append(layer);
        m_newStock.partsAdded(*m_in.facade, added, [this](const StockProposal::Stock& stock) {
            m_in.page.applyStockSize(stock);
        });
    }
    if (!told.isEmpty())
        MyMessageBox::warning(&m_in.page, CutterPathDesignArea::tr("Tips"),
                              told.join(QLatin1Char('\n')), QMessageBox::Ok, QMessageBox::NoButton);
}

void SchemeModelRequests::autoSelectModels(std::vector<std::string>& ids, int& count)
{
    // The road's own supports are no object the user chose: the four-axis
    // relief adds them to its cut itself, and counted here one part showed
    // as three objects.
    for (Graphics* layer : ProjectManager::getInstance().getProjectInfo().lst3DModels)
        if (layer && layer->getType() != kRotarySupportLayer)
            m_in.facade->selectMeshes(layer);
    const std::vector<Mesh*> selected = m_in.facade->getSelectedMeshes();
    for (const Mesh* mesh : selected) {
        if (!mesh || mesh->kind == MeshType::StepEdges)
            continue;
        // A model may be reached through several of its layers: once only.
        if (mesh->kind == MeshType::Model &&
            std::find(ids.begin(), ids.end(), mesh->uuid) != ids.end())
            continue;
        ids.push_back(mesh->uuid);
    }
    m_in.facade->getMapSelectedMeshes(count);
    m_in.handOver(ids, count, true);
}

void SchemeModelRequests::initCustomMode(bool fourAxis)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    m_in.form->PathListWidget->setBackBtnVisible(false);
    project.b4DType = fourAxis;
    project.bCurSchemeWidget = false;
    m_in.page.sltEditCoordinate(true, false, false, false,
                                OriginPoint(fourAxis ? kRotaryOriginPoint : kThreeAxisOriginPoint),
                                fourAxis);
    m_in.page.sltChangeCoordinate(MachiningAngle(project.emCurMachiningAngle));
    m_in.form->stackedWidget->setCurrentIndex(kModelsOperationList);
}

void SchemeModelRequests::getAllImageModelMeshes(std::vector<std::string>& ids, int& count)
{
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return;
    ids.clear();
    for (Graphics* layer : system->getGraphics())
        if (layer && layer->getType() == 0)
            m_in.facade->selectMeshes(layer);
    for (const Mesh* mesh : m_in.facade->getSelectedMeshes())
        if (mesh)
            ids.push_back(mesh->uuid);
    m_in.facade->getMapSelectedMeshes(count);
}
