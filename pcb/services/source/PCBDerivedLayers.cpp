// The layers the program builds itself (registration pins, board
// outlines): found by their meshes' id prefix, created in their home
// coordinate, named, shown and removed.
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"

#include <QColor>

namespace {

using Layer = PCBSourceService::DerivedLayer;
using pcbsource::tr;

// Only ever grows while the program runs; never saved.
int g_derivedRevision = 0;

// None is left out, so derivedLayerKind tries only real kinds. A new kind has to be added here
// before its layers are recognised.
const Layer kDerived[] = {Layer::RegistrationPins, Layer::TopOutline, Layer::BottomOutline};

// Both outline sides share one name. The result is a translation key, so callers pass it through
// tr before showing or comparing it.
const char* defaultNameOf(Layer layer)
{
    return layer == Layer::RegistrationPins
               ? QT_TRANSLATE_NOOP("PCBSourceService", "PCB registration pins")
               : QT_TRANSLATE_NOOP("PCBSourceService", "PCB outline");
}

// A Custom3D project qualifies only while it holds at least one PCB source; a PCB project
// qualifies even without one.
bool derivedLayersAllowed(const ProjectInfo& project)
{
    return project.emSchemeType == SchemeType::PCB ||
           (project.emSchemeType == SchemeType::Custom3D &&
            !project.SchemeInfoPCB.sources.isEmpty());
}

} // namespace

// The enum's number is part of the id: a kind of value 2 gives "pcb-derived-2:". The colon ends
// the number, so kind 1 cannot match an id of kind 10, and renumbering the enum would orphan
// meshes that already carry an id.
QString PCBSourceService::derivedMeshPrefix(DerivedLayer layer)
{
    return QStringLiteral("pcb-derived-%1:").arg(static_cast<int>(layer));
}

// The first mesh with a known prefix decides for the whole layer. A null layer, or one whose ids
// carry no such prefix, is None.
PCBSourceService::DerivedLayer PCBSourceService::derivedLayerKind(const Graphics* layer)
{
    if (!layer)
        return Layer::None;
    for (const std::string& uuid : layer->getMeshesUuidList()) {
        const QString id = QString::fromStdString(uuid);
        for (const Layer kind : kDerived)
            if (id.startsWith(derivedMeshPrefix(kind)))
                return kind;
    }
    return Layer::None;
}

Graphics* PCBSourceService::derivedLayer(const ProjectInfo& project, DerivedLayer layer)
{
    // Ordinary layers also have the kind None, so without this test a search for None would return
    // the first of them.
    if (layer == Layer::None)
        return nullptr;
    for (Coordinates* system : project.lstCoordinate)
        if (system)
            for (Graphics* candidate : system->getGraphics())
                if (candidate && derivedLayerKind(candidate) == layer)
                    return candidate;
    return nullptr;
}

// Renames only layers that still carry a name from the program, so a name the user typed stays.
// True means the name changed, and the caller has to mark the project changed.
bool PCBSourceService::normalizeDerivedLayerName(Graphics* layer, DerivedLayer kind)
{
    if (!layer || kind == Layer::None)
        return false;
    QStringList known;
    if (kind == Layer::RegistrationPins) {
        known << QStringLiteral("PCB registration pins");
    } else {
        // Side names count both in English and translated, so "PCB top outline" or its translation
        // turns into the shared outline name in the current language.
        known << QStringLiteral("PCB outline") << QStringLiteral("PCB top outline")
              << QStringLiteral("PCB bottom outline") << tr("PCB top outline")
              << tr("PCB bottom outline");
    }
    const QString wanted = tr(defaultNameOf(kind));
    if (!known.contains(layer->getName()) || layer->getName() == wanted)
        return false;
    layer->setName(wanted);
    ++g_derivedRevision;
    return true;
}

// Finds or creates the layer of this kind and gives it the mesh ids. An empty id list leaves an
// existing layer as it is; taking one away is the job of removeDerivedLayer.
void PCBSourceService::registerDerivedLayer(const ProjectRecord& record, DerivedLayer layer,
                                            const QStringList& meshIds)
{
    ProjectInfo& project = record.info();
    if (layer == Layer::None || meshIds.isEmpty() || !derivedLayersAllowed(project))
        return;
    // Bottom outlines live in the second coordinate, everything else in the first. value() gives
    // null past the end of the list, so a missing coordinate registers nothing.
    Coordinates* home = project.lstCoordinate.value(layer == Layer::BottomOutline ? 1 : 0, nullptr);
    if (!home)
        return;
    Graphics* graphics = derivedLayer(project, layer);
    if (!graphics) {
        graphics = new Graphics();
        graphics->setId(project.nGraphihcessMaxNum++);
        graphics->setType(static_cast<GraphicsType>(pcbsource::kBoardLayerKind));
        graphics->setName(tr(defaultNameOf(layer)));
        graphics->setActiveState(false);
        graphics->setShowState(true);
        graphics->setColor(QColor(QStringLiteral("#FF00D9")));
        QList<Graphics*> layers = home->getGraphics();
        layers.append(graphics);
        home->setGraphics(layers);
    }
    // A layer created just above already has the wanted name, so this marks the project only when
    // an older layer is renamed.
    if (normalizeDerivedLayerName(graphics, layer))
        record.markChanged();
    std::vector<std::string> uuids;
    for (const QString& id : meshIds)
        uuids.push_back(id.toStdString());
    // The order of the ids counts too. An identical list leaves the revision alone, so registering
    // the same meshes again does not look like a change.
    if (uuids != graphics->getMeshesUuidList()) {
        graphics->setMeshesUuidList(uuids);
        ++g_derivedRevision;
    }
    if (layer == Layer::TopOutline)
        PCBOutlineSelectionService::markGeneratedLayer(project.SchemeInfoPCB,
                                                       PCBExecutionSide::Top);
    else if (layer == Layer::BottomOutline)
        PCBOutlineSelectionService::markGeneratedLayer(project.SchemeInfoPCB,
                                                       PCBExecutionSide::Bottom);
}

// Searches every coordinate, not just the home one, and frees the layer objects but not their
// meshes. Pointers from derivedLayer are invalid afterwards.
void PCBSourceService::removeDerivedLayer(ProjectInfo& project, DerivedLayer layer)
{
    if (layer == Layer::None)
        return;
    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        QList<Graphics*> layers = system->getGraphics();
        bool removed = false;
        // Runs backwards so that taking an entry out does not shift the ones still to be visited.
        for (int i = layers.size() - 1; i >= 0; --i) {
            if (!layers[i] || derivedLayerKind(layers[i]) != layer)
                continue;
            delete layers.takeAt(i);
            ++g_derivedRevision;
            removed = true;
        }
        if (removed)
            system->setGraphics(layers);
    }
}

// A missing layer or an unchanged state returns early, so the revision grows only when something
// on screen should differ.
void PCBSourceService::setDerivedLayerVisible(ProjectInfo& project, DerivedLayer layer,
                                              bool visible)
{
    Graphics* graphics = derivedLayer(project, layer);
    if (!graphics || graphics->getShowState() == visible)
        return;
    graphics->setShowState(visible);
    ++g_derivedRevision;
}

// Callers compare this with a value they kept: a difference means that a derived layer was
// renamed, given other meshes, removed, shown or hidden since. The number itself has no meaning.
int PCBSourceService::derivedLayerRevision()
{
    return g_derivedRevision;
}

void PCBSourceService::registerDerivedLayer(DerivedLayer layer, const QStringList& meshIds)
{
    registerDerivedLayer(openProjectRecord(ProjectManager::getInstance()), layer, meshIds);
}
