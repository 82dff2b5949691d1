// How a Gerber source's strokes are read: a board outline is cut along the
// line its writer drew, so its strokes are read as their centre lines; any
// other layer paints the area its strokes cover. The reader decides that
// from the file's name when it loads (a .gko is an outline), before the
// mapping knows the layer's role; a source whose role asks for the other
// reading is read again in place: its layers and their group meshes stay,
// only the outlines under them are replaced.
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include "pcb/model/PCBSourceRecord.h"
#include "pcb/services/source/PCBArchiveExtraction.h"

#include "import/LoadingManager.h"
#include "model/Graphics.h"
#include "pcb/services/PcbSceneContext.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <vector>

namespace {

// The fresh parse's meshes until their outlines have moved over.
struct FreshMeshes
{
    ~FreshMeshes()
    {
        for (Mesh* mesh : meshes)
            delete mesh;
    }
    std::vector<Mesh*> meshes;
};

bool readsAsOutlineByName(const PCBSourceRecord& source)
{
    const QString name =
        source.originalFileName.isEmpty() ? source.originalFilePath : source.originalFileName;
    return QFileInfo(name).suffix().compare(QLatin1String("gko"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool PCBSourceService::strokesReadAsCentreLines(const PCBSourceRecord& source,
                                                PCBLayerType layerType)
{
    return layerType == PCBLayerType::Outline || readsAsOutlineByName(source);
}

bool PCBSourceService::readStrokesForRole(PcbSceneContext* interaction, PCBSourceRecord& source,
                                          PCBLayerType readFor, const QString& path)
{
    const bool centreLines = strokesReadAsCentreLines(source, source.layerType);
    if (centreLines == strokesReadAsCentreLines(source, readFor))
        return false;
    Scene* scene = pcbSceneOf(interaction);
    if (!scene || source.strSourceKind != QLatin1String("Gerber") ||
        source.status != PCBParseStatus::Ready)
        return false;
    // Only the file the layers were read from: a file changed since would
    // bring other geometry under the same layers.
    const QString hash = contentSha256(path);
    if (hash.isEmpty() ||
        (!source.importContentSha256.isEmpty() && hash != source.importContentSha256))
        return false;
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const QList<Graphics*> layers = graphicsForReference(project, source.objectReference);
    if (layers.isEmpty())
        return false;

    FreshMeshes fresh;
    try {
        LoadingManager loader;
        fresh.meshes = loader.loadGerber(path.toStdWString(), centreLines);
        loader.release();
    } catch (const std::exception&) {
        return false;
    }
    std::map<QString, Mesh*> parsed;
    for (Mesh* mesh : fresh.meshes) {
        const QString role =
            mesh ? importedLayerRole(QString::fromStdString(mesh->name)) : QString();
        if (role.isEmpty() || parsed.count(role))
            return false;
        parsed[role] = mesh;
    }
    // Every layer's group matched before anything moves: a source whose
    // layers were regrouped keeps what it has.
    std::vector<std::pair<Graphics*, std::pair<Mesh*, Mesh*>>> pairs;
    for (Graphics* layer : layers) {
        const std::vector<std::string> uuids =
            layer ? layer->getMeshesUuidList() : std::vector<std::string>();
        if (uuids.size() != 1)
            return false;
        Mesh* group = scene->getMeshById(uuids.front());
        if (!group)
            return false;
        QString role = importedLayerRole(QString::fromStdString(group->name));
        if (role.isEmpty())
            role = importedLayerRole(layer->getName());
        const auto found = parsed.find(role);
        if (found == parsed.end())
            return false;
        pairs.push_back({layer, {group, found->second}});
    }

    if (interaction)
        interaction->clearSelection();
    for (const auto& [layer, meshes] : pairs) {
        Mesh* group = meshes.first;
        Mesh* from = meshes.second;
        const std::vector<Mesh*> old(group->children.begin(), group->children.end());
        for (Mesh* child : old)
            scene->retire(child);
        const std::vector<Mesh*> moving(from->children.begin(), from->children.end());
        for (Mesh* child : moving) {
            from->remove(child);
            group->add(child);
        }
        syncMeshHierarchy(group);
        group->updateBoundingBox();
        const QColor colour = layer->getColor();
        if (interaction)
            interaction->colourLayer(layer, float(colour.redF()), float(colour.greenF()),
                                     float(colour.blueF()));
    }
    // The Bottom side's copy was cloned from the old outlines: it is made
    // again from these when the sides are next placed.
    removeSharedBottomCopy(project, source.sharedBottomObjectReference, interaction);
    ProjectManager::getInstance().setIsProjectChanged(true);
    return true;
}

bool PCBSourceService::readStrokesForRole(PcbSceneContext* interaction, PCBSourceRecord& source,
                                          PCBLayerType readFor)
{
    if (strokesReadAsCentreLines(source, source.layerType) ==
        strokesReadAsCentreLines(source, readFor))
        return false;
    const QString& key = source.originalFilePath;
    const QString zip = QStringLiteral("zip:");
    const int entryAt = key.indexOf(QLatin1String("!/"));
    if (!key.startsWith(zip) || entryAt < 0)
        return readStrokesForRole(interaction, source, readFor, key);
    // An entry of an archive: the archive unpacked again, its entry read.
    const QString archive = QUrl(key.mid(zip.size(), entryAt - zip.size())).toLocalFile();
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/TovrinPCB-XXXXXX"));
    QList<ExtractedPcbEntry> entries;
    QString error;
    QStringList plainText;
    if (archive.isEmpty() || !folder.isValid() ||
        !extractPcbArchive(archive, folder.path(), entries, error, plainText))
        return false;
    for (const ExtractedPcbEntry& entry : entries)
        if (entry.sourceKey == key)
            return readStrokesForRole(interaction, source, readFor, entry.extractedPath);
    return false;
}
