// Layers and models: the object list's requests, moving the
// selection into a layer, opening and dropping files, and whether the
// workspace holds any object.
#include "ui/design/CutterPathDesignArea.h"

#include "base/AppSettings.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/design/DesignLayerRules.h"
#include "ui/objects/ObjectDialogs.h"
#include "widgets/ModalSeam.h"
#include "workspace/ImportLayers.h"
#include "workspace/Interaction.h"

#include <QFileInfo>

#include <set>

namespace {

constexpr GraphicsType kModelEntry = GraphicsType(importlayers::ModelLayerKind);

const char* const kPreviousOpenModelKey = "Project/previousOpenModel";

ProjectInfo& currentProject()
{
    return ProjectManager::getInstance().getProjectInfo();
}

Coordinates* currentSystem()
{
    return ProjectManager::getInstance().getCurCoordinates();
}

// The list an object-list request names: the 3D models, or the current
// system's layers (empty without one).
QList<Graphics*> chosenList(bool models)
{
    if (models)
        return currentProject().lst3DModels;
    const Coordinates* system = currentSystem();
    return system ? system->getGraphics() : QList<Graphics*>();
}

QString openFilter(int type, bool pcbProject)
{
    const QString image = QObject::tr("Image (*.jpg *jpeg *.png *.bmp)");
    const QString vector = QObject::tr("Vector File(*.dxf *.svg)");
    const QString gerber = QObject::tr(
        "Pcb Gerber(*.art *.drl *.PCB *.WT5 *.GBR *.GRB *.TOP *.BOT *.CMP *.SOL *.GTL *.GBL "
        "*.PHO *.ART *.GKO *.GTO *.GBO *.GPT *.GPB *.GTS *.GBS *.GTP *.GBP *.GM1 *.GM2 *.GM3 "
        "*.GM4 *.DRL *.TXT *.XLN *.ROU *.GD1 *.GG1 *.GDD)");
    const QString model = QObject::tr("3D Model(*.step *.stp *.stl *.obj)");
    const QString all = QObject::tr("All files (*.*)");
    QString filter;
    switch (type) {
    case 0:
        filter = image + QStringLiteral(";;") + all;
        break;
    case 1:
        filter = vector + QStringLiteral(";;") + all;
        break;
    case 2:
        filter = gerber + QStringLiteral(";;") + all;
        break;
    case 3:
        filter = model + QStringLiteral(";;") + all;
        break;
    default:
        filter = QStringList{all, model, vector, image, gerber}.join(QStringLiteral(";;"));
        break;
    }
    if (pcbProject && (type == 2 || type == -1))
        filter += QObject::tr(";;PCB ZIP (*.zip *.ZIP)");
    return filter;
}

} // namespace

void CutterPathDesignArea::sltAddNewLayer(int index)
{
    Coordinates* system = currentSystem();
    if (!system)
        return;
    Graphics* layer = __newActiveLayer(system);
    if (m_pObjectDlg)
        m_pObjectDlg->add2DLayer(layer, index);
}

void CutterPathDesignArea::sltActiveLayer(int nGraphicId)
{
    Coordinates* system = currentSystem();
    if (!system)
        return;
    for (Graphics* layer : system->getGraphics()) {
        if (!layer)
            continue;
        const bool active = layer->getId() == nGraphicId;
        layer->setActiveState(active);
        if (active && m_pInteraction)
            m_pInteraction->activateLayer(system, nGraphicId, layer->getColor());
    }
    if (m_pObjectDlg)
        m_pObjectDlg->updateActiveState();
}

void CutterPathDesignArea::sltObjectIsShow(int nGraphicsId, bool bShow, bool b3DModel)
{
    if (!currentSystem())
        return;
    Graphics* entry = DesignLayers::findById(chosenList(b3DModel), nGraphicsId);
    if (!entry)
        return;
    entry->setShowState(bShow);
    if (!m_pInteraction)
        return;
    for (const std::string& id : entry->getMeshesUuidList())
        m_pInteraction->showOrhideToolPath(id, bShow, 0);
}

void CutterPathDesignArea::sltObjectColorChanged(int nGraphicsId, QColor color, bool b3DModel)
{
    Coordinates* system = currentSystem();
    if (!system)
        return;
    Graphics* entry = DesignLayers::findById(chosenList(b3DModel), nGraphicsId);
    if (!entry)
        return;
    entry->setColor(color);
    if (!m_pInteraction)
        return;
    m_pInteraction->setMeshColor(entry->getMeshesUuidList(), color);
    // The scene's active-layer colour follows its layer.
    if (!b3DModel && entry->getActiveState())
        m_pInteraction->activateLayer(system, nGraphicsId, color);
}

void CutterPathDesignArea::sltDeleteLayerOrModel(int nGraphicId, bool bModel)
{
    Coordinates* system = currentSystem();
    if (!system)
        return;
    QList<Graphics*> list = chosenList(bModel);
    Graphics* entry = DesignLayers::findById(list, nGraphicId);
    if (!entry)
        return;
    // The scene would keep naming the deleted layer's node as the one that
    // receives new drawings: it then has no current layer.
    Scene* scene = m_pInteraction ? m_pInteraction->getScene() : nullptr;
    const std::vector<std::string> ids = entry->getMeshesUuidList();
    if (scene && !bModel && !ids.empty() && scene->activeLayerId == ids.front())
        scene->activeLayerId.clear();
    if (m_pInteraction)
        m_pInteraction->deleteModelGraphics(entry);
    list.removeOne(entry);
    if (bModel)
        currentProject().lst3DModels = list;
    else
        system->setGraphics(list);
    delete entry;
}

void CutterPathDesignArea::sltSelectLayerOrModel(QList<int> graphicIds, bool bModel)
{
    if (graphicIds.isEmpty() || !currentSystem() || !m_pInteraction)
        return;
    m_bObjectListSelecting = true;
    m_pInteraction->unSelectedMeshes();
    const QList<Graphics*> list = chosenList(bModel);
    for (int id : graphicIds)
        if (Graphics* entry = DesignLayers::findById(list, id))
            m_pInteraction->selectMeshes(entry);
    m_bObjectListSelecting = false;
}

void CutterPathDesignArea::sltUnselectLayerOrModel(QList<int> graphicIds, bool bModel)
{
    if (graphicIds.isEmpty() || !currentSystem() || !m_pInteraction)
        return;
    m_bObjectListSelecting = true;
    const QList<Graphics*> list = chosenList(bModel);
    for (int id : graphicIds)
        if (Graphics* entry = DesignLayers::findById(list, id))
            m_pInteraction->unselectMeshes(entry);
    m_bObjectListSelecting = false;
}

void CutterPathDesignArea::sltCloneModel(int nmodelId)
{
    if (!currentSystem())
        return;
    ProjectInfo& project = currentProject();
    Graphics* source = DesignLayers::findById(project.lst3DModels, nmodelId);
    if (!source)
        return;
    auto* clone = new Graphics();
    clone->setName(source->getName());
    clone->setType(kModelEntry);
    clone->setId(project.nGraphihcessMaxNum);
    clone->setActiveState(false);
    clone->setShowState(true);
    clone->setColor(importlayers::modelLayerColour());
    if (m_pInteraction)
        m_pInteraction->cloneModelMeshes(source, clone);
    project.lst3DModels.append(clone);
    ++project.nGraphihcessMaxNum;
    if (m_pObjectDlg)
        m_pObjectDlg->add3DObjectModel(clone);
}

void CutterPathDesignArea::sltTrace3DModelContour(int nmodelId)
{
    if (!currentSystem() || !m_pInteraction)
        return;
    Graphics* model = DesignLayers::findById(currentProject().lst3DModels, nmodelId);
    if (!model)
        return;
    m_pInteraction->unSelectedMeshes();
    m_pInteraction->selectMeshes(model);
    m_pInteraction->trace3DModelToVector();
}

void CutterPathDesignArea::sltRenameLayerOrModel(int nGraphicId, QString newname, bool bModel)
{
    Coordinates* system = currentSystem();
    if (!system)
        return;
    if (m_pInteraction)
        m_pInteraction->unSelectedMeshes();
    const QList<Graphics*> list = chosenList(bModel);
    Graphics* entry = DesignLayers::findById(list, nGraphicId);
    if (!entry)
        return;
    entry->setName(newname);
    if (!bModel)
        system->setGraphics(list);
}

void CutterPathDesignArea::sltUpdateLayersOrder()
{
    if (m_pInteraction)
        m_pInteraction->updateLayersOrder();
}

void CutterPathDesignArea::__moveSelectedMeshesToLayer(Graphics* layer)
{
    Scene* scene = m_pInteraction ? m_pInteraction->getScene() : nullptr;
    if (!layer || !scene)
        return;
    const std::vector<Mesh*> selection = scene->selectedMeshes;
    for (Mesh* mesh : selection) {
        if (!mesh)
            continue;
        const std::vector<std::string> ids = layer->getMeshesUuidList();
        if (ids.empty()) {
            scene->moveMeshToLayer(mesh->uuid, std::string(), true);
            continue;
        }
        if (DesignLayers::isInsideLayerNode(mesh, ids.front()))
            continue;
        scene->moveMeshToLayer(mesh->uuid, ids.front(), true);
    }

    std::set<std::string> moved;
    for (Mesh* mesh : selection)
        if (mesh)
            mesh->traverse([&moved](Mesh* node) { moved.insert(node->uuid); });

    bool changed = false;
    if (Coordinates* system = currentSystem()) {
        const QList<Graphics*> layers = system->getGraphics();
        bool layersChanged = false;
        for (Graphics* other : layers)
            if (other && other != layer)
                layersChanged = DesignLayers::removeMeshIds(*other, moved) || layersChanged;
        if (layersChanged)
            system->setGraphics(layers);
        changed = layersChanged;
    }
    for (Graphics* model : currentProject().lst3DModels)
        if (model && model != layer)
            changed = DesignLayers::removeMeshIds(*model, moved) || changed;
    changed = DesignLayers::appendMissingMeshIds(*layer, moved) || changed;
    if (changed && m_pObjectDlg)
        m_pObjectDlg->updateCurrentItems();
    m_pInteraction->setMeshColor(layer->getMeshesUuidList(), layer->getColor());
}

bool CutterPathDesignArea::__hasModel() const
{
    Scene* scene = m_pInteraction ? m_pInteraction->getScene() : nullptr;
    if (!scene)
        return false;
    const ProjectInfo& project = currentProject();
    for (const Graphics* model : project.lst3DModels)
        if (model && DesignLayers::holdsObject(*model, *scene))
            return true;
    for (const Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (const Graphics* layer : system->getGraphics())
            if (layer && DesignLayers::holdsObject(*layer, *scene))
                return true;
    }
    return false;
}

void CutterPathDesignArea::sltOpen3DModel(int emOpenModelType)
{
    const QString startPath =
        AppSettings::openConfig()->value(QString::fromLatin1(kPreviousOpenModelKey)).toString();
    const bool pcbProject = currentProject().emSchemeType == SchemeType::PCB;
    const QStringList files = ModalSeam::getOpenFileNames(this, tr("Open File"), startPath,
                                                          openFilter(emOpenModelType, pcbProject));
    if (files.isEmpty())
        return;
    AppSettings::openConfig()->setValue(QString::fromLatin1(kPreviousOpenModelKey),
                                        QFileInfo(files.last()).absoluteFilePath());
    importModelFiles(files);
    if (emOpenModelType == 3) {
        std::vector<std::string> ids;
        int count = 0;
        __autoSelectOpenedFileModels(ids, count);
    }
    ProjectManager::getInstance().setIsProjectChanged(true);
}

void CutterPathDesignArea::sltFilterStrings(QStringList fileList)
{
    if (fileList.isEmpty())
        return;
    importModelFiles(fileList);
    ProjectManager::getInstance().setIsProjectChanged(true);
    if (!m_pObjectDlg)
        return;
    m_pObjectDlg->updateCurrentItems();
    m_pObjectDlg->currentButtonClicked(ObjectDlg::getLastFileModel(fileList.last()));
}
