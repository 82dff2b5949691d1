/*
 * Carries out what the object list asks for and keeps three places in step: the project's Graphics
 * entries, the scene behind the facade and the object dialog. A request names an entry by number;
 * the handler finds it among the 3D models or the current system's layers, changes the entry and
 * then passes the change on. Most handlers do nothing without a current system, and most accept a
 * missing facade or dialog and update what is there. New layers and cloned models draw their
 * numbers from one project counter. Opening and dropping files share one filter before the page
 * imports them.
 */
#include "ui/design/ObjectListRequests.h"

#include "base/AppSettings.h"
#include "base/FileDialogStart.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/DesignLayerRules.h"
#include "ui/objects/ObjectDialogs.h"
#include "widgets/DragFileType.h"
#include "widgets/ModalSeam.h"
#include "widgets/RefusedFiles.h"
#include "workspace/ImportLayers.h"
#include "workspace/Interaction.h"

#include <QFileInfo>

#include <set>

namespace {

constexpr GraphicsType kModelEntry = GraphicsType(importlayers::ModelLayerKind);

const char* const kPreviousOpenModelKey = "Project/previousOpenModel";

ProjectInfo& currentProject()
{
    // Returned by reference, so writing to a field changes the project itself; a copy taken by the
    // caller would lose the change.
    return ProjectManager::getInstance().getProjectInfo();
}

Coordinates* currentSystem()
{
    // Null when the project has no current system, so callers check it first.
    return ProjectManager::getInstance().getCurCoordinates();
}

// The list an object-list request names: the 3D models, or the current
// system's layers (empty without one).
QList<Graphics*> chosenList(bool models)
{
    // The list comes back as a copy, but its pointers are the project's own. Editing an entry
    // therefore takes effect directly, while adding or removing one needs the list written back,
    // as remove does.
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
    // The first pattern in the string is the one a file dialog starts with, so a request for one
    // kind opens on that kind and the default case on all files.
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
    // Archives are offered for a Gerber request or the general one (-1), and only in a PCB
    // project. Another number outside 0 to 3 gets the same general list without this entry.
    if (pcbProject && (type == 2 || type == -1))
        filter += QObject::tr(";;PCB ZIP (*.zip *.ZIP)");
    return filter;
}

// A PCB project opens its board files (a Gerber, drill or archive) and
// nothing else; any other project every file of a kind the import reads.
bool opensInProject(const QString& path, bool pcbProject)
{
    // Only the part after the last dot counts, in lower case: "Board.TOP.GBR" is looked up as
    // "gbr".
    if (pcbProject)
        return DragFileTypes::supportedExtensions(Pcb).contains(QFileInfo(path).suffix().toLower());
    // A negative kind means the import has no reader for the file.
    return importlayers::layerKindFor(path) >= 0;
}

// What the project opens, as the message about a refused file names it.
QString projectTakes(bool pcbProject)
{
    if (pcbProject) {
        // Built from the same extension list that opensInProject checks, so the message and the
        // check cannot disagree.
        QStringList patterns;
        for (const QString& extension : DragFileTypes::supportedExtensions(Pcb))
            patterns << QStringLiteral("*.") + extension;
        return QObject::tr("PCB / Gerber / Drill / ZIP (%1)").arg(patterns.join(QLatin1Char(' ')));
    }
    return QObject::tr("3D Model(*.step *.stp *.stl *.obj)") + QStringLiteral(", ") +
           QObject::tr("Vector File(*.dxf *.svg)") + QStringLiteral(", ") +
           QObject::tr("Image (*.jpg *jpeg *.png *.bmp)") + QStringLiteral(", ") +
           QObject::tr("Pcb Gerber");
}

// The files the project opens; the others are named in a message.
QStringList takenFiles(QWidget* parent, const QStringList& files)
{
    // The dialog's "All files" entry and dropped files let any kind through, so the check has to
    // be made here as well. The order of the accepted files is kept, and importDropped relies on
    // it.
    const bool pcbProject = currentProject().emSchemeType == SchemeType::PCB;
    QStringList taken, refused;
    for (const QString& file : files)
        (opensInProject(file, pcbProject) ? taken : refused).append(file);
    RefusedFiles::tell(parent, refused, projectTakes(pcbProject));
    return taken;
}

} // namespace

void ObjectListRequests::addLayer(int index)
{
    Coordinates* system = currentSystem();
    if (!system)
        return;
    // The layer is already in the project and the scene when the dialog gets its row. Its name
    // uses the item count from before that row was added.
    Graphics* layer = newActiveLayer(system);
    if (m_in.objectDlg)
        m_in.objectDlg->add2DLayer(layer, index);
}

void ObjectListRequests::activateLayer(int nGraphicId)
{
    Coordinates* system = currentSystem();
    if (!system)
        return;
    // The loop visits every layer rather than stopping at the match, because the previously active
    // one has to lose its flag.
    for (Graphics* layer : system->getGraphics()) {
        if (!layer)
            continue;
        const bool active = layer->getId() == nGraphicId;
        layer->setActiveState(active);
        if (active && m_in.facade)
            m_in.facade->activateLayer(system, nGraphicId, layer->getColor());
    }
    if (m_in.objectDlg)
        m_in.objectDlg->updateActiveState();
}

void ObjectListRequests::setShown(int nGraphicsId, bool bShow, bool b3DModel)
{
    if (!currentSystem())
        return;
    Graphics* entry = DesignLayers::findById(chosenList(b3DModel), nGraphicsId);
    if (!entry)
        return;
    // The entry keeps the state even without a scene; its meshes are then told one by one through
    // their ids.
    entry->setShowState(bShow);
    if (!m_in.facade)
        return;
    for (const std::string& id : entry->getMeshesUuidList())
        m_in.facade->showOrhideToolPath(id, bShow, 0);
}

void ObjectListRequests::setColor(int nGraphicsId, const QColor& color, bool b3DModel)
{
    Coordinates* system = currentSystem();
    if (!system)
        return;
    Graphics* entry = DesignLayers::findById(chosenList(b3DModel), nGraphicsId);
    if (!entry)
        return;
    entry->setColor(color);
    if (!m_in.facade)
        return;
    m_in.facade->setMeshColor(entry->getMeshesUuidList(), color);
    // The scene's active-layer colour follows its layer.
    if (!b3DModel && entry->getActiveState())
        m_in.facade->activateLayer(system, nGraphicsId, color);
}

void ObjectListRequests::remove(int nGraphicId, bool bModel)
{
    Coordinates* system = currentSystem();
    if (!system)
        return;
    // A copy of the list: removing the entry below does not reach the project until the list is
    // assigned back.
    QList<Graphics*> list = chosenList(bModel);
    Graphics* entry = DesignLayers::findById(list, nGraphicId);
    if (!entry)
        return;
    // The scene would keep naming the deleted layer's node as the one that
    // receives new drawings: it then has no current layer.
    Scene* scene = m_in.facade ? m_in.facade->getScene() : nullptr;
    // The first id of a layer's list is the layer's own node, the one the scene's activeLayerId is
    // compared with. It is read before the meshes are deleted.
    const std::vector<std::string> ids = entry->getMeshesUuidList();
    if (scene && !bModel && !ids.empty() && scene->activeLayerId == ids.front())
        scene->activeLayerId.clear();
    // The order matters: the meshes go while the entry can still name them, then the list is
    // written back without it, and the entry is freed last so that the list never holds a dangling
    // pointer.
    if (m_in.facade)
        m_in.facade->deleteModelGraphics(entry);
    list.removeOne(entry);
    if (bModel)
        currentProject().lst3DModels = list;
    else
        system->setGraphics(list);
    delete entry;
}

void ObjectListRequests::select(const QList<int>& graphicIds, bool bModel)
{
    // An empty request returns before the old selection is cleared, so it leaves the scene as it
    // is.
    if (graphicIds.isEmpty() || !currentSystem() || !m_in.facade)
        return;
    // True only while this method changes the scene's selection, so that code running during these
    // calls can tell the change came from the list. A return added before the reset would leave it
    // set.
    m_selecting = true;
    m_in.facade->unSelectedMeshes();
    const QList<Graphics*> list = chosenList(bModel);
    for (int id : graphicIds)
        if (Graphics* entry = DesignLayers::findById(list, id))
            m_in.facade->selectMeshes(entry);
    m_selecting = false;
}

void ObjectListRequests::unselect(const QList<int>& graphicIds, bool bModel)
{
    if (graphicIds.isEmpty() || !currentSystem() || !m_in.facade)
        return;
    // Same flag as in select, but the rest of the selection stays: only the named entries are
    // taken out.
    m_selecting = true;
    const QList<Graphics*> list = chosenList(bModel);
    for (int id : graphicIds)
        if (Graphics* entry = DesignLayers::findById(list, id))
            m_in.facade->unselectMeshes(entry);
    m_selecting = false;
}

void ObjectListRequests::cloneModel(int nmodelId)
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
    // With the counter at 7 the clone becomes number 7 and the counter moves on to 8.
    // newActiveLayer uses the same counter, so models and layers do not share numbers. The name is
    // copied unchanged, so the number is what tells the two apart.
    clone->setId(project.nGraphihcessMaxNum);
    clone->setActiveState(false);
    clone->setShowState(true);
    clone->setColor(importlayers::modelLayerColour());
    // The meshes are copied before the clone joins the project and the dialog, so both receive a
    // filled entry.
    if (m_in.facade)
        m_in.facade->cloneModelMeshes(source, clone);
    project.lst3DModels.append(clone);
    ++project.nGraphihcessMaxNum;
    if (m_in.objectDlg)
        m_in.objectDlg->add3DObjectModel(clone);
}

void ObjectListRequests::traceModelContour(int nmodelId)
{
    if (!currentSystem() || !m_in.facade)
        return;
    Graphics* model = DesignLayers::findById(currentProject().lst3DModels, nmodelId);
    if (!model)
        return;
    // The trace call is given no model, so the selection is first reduced to this one.
    m_in.facade->unSelectedMeshes();
    m_in.facade->selectMeshes(model);
    m_in.facade->trace3DModelToVector();
}

void ObjectListRequests::rename(int nGraphicId, const QString& newname, bool bModel)
{
    Coordinates* system = currentSystem();
    if (!system)
        return;
    // The selection is cleared before the lookup, so this happens even when no entry has the
    // number.
    if (m_in.facade)
        m_in.facade->unSelectedMeshes();
    const QList<Graphics*> list = chosenList(bModel);
    Graphics* entry = DesignLayers::findById(list, nGraphicId);
    if (!entry)
        return;
    // The name is taken as given; unlike newActiveLayer, this does not look for another layer that
    // carries it.
    entry->setName(newname);
    if (!bModel)
        system->setGraphics(list);
}

void ObjectListRequests::updateOrder()
{
    if (m_in.facade)
        m_in.facade->updateLayersOrder();
}

void ObjectListRequests::moveSelectionToLayer(Graphics* layer)
{
    Scene* scene = m_in.facade ? m_in.facade->getScene() : nullptr;
    if (!layer || !scene)
        return;
    // A copy, so that the loops below stay valid if a move changes the scene's own selection.
    const std::vector<Mesh*> selection = scene->selectedMeshes;
    for (Mesh* mesh : selection) {
        if (!mesh)
            continue;
        // Read again for each mesh. A layer without ids has no node to move into, so the mesh is
        // moved with an empty layer id instead.
        const std::vector<std::string> ids = layer->getMeshesUuidList();
        if (ids.empty()) {
            scene->moveMeshToLayer(mesh->uuid, std::string(), true);
            continue;
        }
        if (DesignLayers::isInsideLayerNode(mesh, ids.front()))
            continue;
        scene->moveMeshToLayer(mesh->uuid, ids.front(), true);
    }

    // Entries list the ids of nested meshes too, so the whole subtree of each moved mesh is
    // collected. The set absorbs repeats when a mesh and its parent are both selected.
    std::set<std::string> moved;
    for (Mesh* mesh : selection)
        if (mesh)
            mesh->traverse([&moved](Mesh* node) { moved.insert(node->uuid); });

    // In the lines below the removal stands left of the ||, so it runs for each entry; the other
    // way round, the first change would short-circuit the rest and leave old ids behind.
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
    // The target gains the ids after the other layers and the models have lost them, so a moved
    // mesh ends up listed under one entry. Ids it already had are not added twice.
    changed = DesignLayers::appendMissingMeshIds(*layer, moved) || changed;
    if (changed && m_in.objectDlg)
        m_in.objectDlg->updateCurrentItems();
    // Done even when no list changed, so moved objects take the layer's colour. The facade is not
    // null here, since the scene came from it.
    m_in.facade->setMeshColor(layer->getMeshesUuidList(), layer->getColor());
}

bool ObjectListRequests::hasModel() const
{
    Scene* scene = m_in.facade ? m_in.facade->getScene() : nullptr;
    if (!scene)
        return false;
    // Looks through the 3D models and the layers of every system, not just the current one. An
    // entry alone is not enough: it must hold an object in the scene, so a project with only empty
    // layers answers false.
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

void ObjectListRequests::openFiles(int emOpenModelType)
{
    const QString startPath = filedialogstart::startPath(
        AppSettings::openConfig()->value(QString::fromLatin1(kPreviousOpenModelKey)).toString());
    const bool pcbProject = currentProject().emSchemeType == SchemeType::PCB;
    const QStringList chosen =
        ModalSeam::getOpenFileNames(&m_in.page, CutterPathDesignArea::tr("Open File"), startPath,
                                    openFilter(emOpenModelType, pcbProject));
    // A cancelled dialog and a choice with only refused files both end here with an empty list,
    // before the remembered path or the project's changed flag is touched.
    const QStringList files = takenFiles(&m_in.page, chosen);
    if (files.isEmpty())
        return;
    // The full path of the last accepted file is stored, not its folder; the next call passes it
    // through startPath.
    AppSettings::openConfig()->setValue(QString::fromLatin1(kPreviousOpenModelKey),
                                        QFileInfo(files.last()).absoluteFilePath());
    m_in.page.importModelFiles(files);
    // Only a request for 3D models selects what was opened. The ids and the count are filled in by
    // the call and not used further here.
    if (emOpenModelType == 3) {
        std::vector<std::string> ids;
        int count = 0;
        m_in.autoSelectOpenedModels(ids, count);
    }
    ProjectManager::getInstance().setIsProjectChanged(true);
}

void ObjectListRequests::importDropped(const QStringList& dropped)
{
    const QStringList fileList = takenFiles(&m_in.page, dropped);
    if (fileList.isEmpty())
        return;
    m_in.page.importModelFiles(fileList);
    ProjectManager::getInstance().setIsProjectChanged(true);
    if (!m_in.objectDlg)
        return;
    // The rows are refreshed before the dialog switches to the kind of the last accepted file:
    // after dropping a.stl and b.dxf, b.dxf decides.
    m_in.objectDlg->updateCurrentItems();
    m_in.objectDlg->currentButtonClicked(ObjectDlg::getLastFileModel(fileList.last()));
}

Graphics* ObjectListRequests::newActiveLayer(Coordinates* system)
{
    if (!system)
        return nullptr;
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    QList<Graphics*> layers = system->getGraphics();
    // All layers are switched off first, so the new one is the system's only active layer.
    for (Graphics* layer : layers)
        if (layer)
            layer->setActiveState(false);

    // "Layer<n>" after the dialog's item count, or "Layer<n>(k)" with the
    // first k that no layer of the system carries.
    const QString base = CutterPathDesignArea::tr("Layer") +
                         QString::number(m_in.objectDlg ? m_in.objectDlg->getItemCounts() : 0);
    const auto taken = [&layers](const QString& name) {
        for (const Graphics* layer : layers)
            if (layer && layer->getName() == name)
                return true;
        return false;
    };
    QString name = base;
    // With a count of 2 and layers "Layer2" and "Layer2(1)" present, the result is "Layer2(2)".
    // The loop ends because the system has a finite number of layers.
    for (int n = 1; taken(name); ++n)
        name = QStringLiteral("%1(%2)").arg(base).arg(n);

    auto* layer = new Graphics;
    layer->setType(GraphicsType(importlayers::DrawingLayer));
    layer->setName(name);
    // Kept in a local because the counter moves on below, while the colour and the scene call
    // still need this layer's number.
    const int id = project.nGraphihcessMaxNum;
    layer->setId(id);
    layer->setActiveState(true);
    layer->setShowState(true);
    layer->setColor(importlayers::paletteColour(id));
    layers.append(layer);
    system->setGraphics(layers);
    ++project.nGraphihcessMaxNum;

    // The layer is added to the scene before it is made active there, since activateLayer refers
    // to it by number only.
    m_in.facade->addNewLayertoCoordinate(layer);
    m_in.facade->activateLayer(system, id, layer->getColor());
    if (m_in.objectDlg)
        m_in.objectDlg->updateActiveState();
    return layer;
}
