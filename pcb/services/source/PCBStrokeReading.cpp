// How a Gerber source's strokes are read: a board outline is cut along the
// line its writer drew, so its strokes are read as their centre lines; any
// other layer paints the area its strokes cover. The reader decides that
// from the file's name when it loads (a .gko is an outline), before the
// mapping knows the layer's role; a source whose role asks for the other
// reading is read again in place: its layers and their group meshes stay,
// only the outlines under them are replaced. A project saved before an
// outline was read along its line still holds the stroke's two edges: it is
// read again when the project opens.
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include "pcb/model/PCBSourceRecord.h"
#include "pcb/services/source/PCBArchiveExtraction.h"

#include "import/LoadingManager.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "pcb/services/PcbSceneContext.h"
#include "project/ProjectInfo.h"
#include "project/ProjectRecord.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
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

void refuse(QString* refusal, const QString& text)
{
    if (refusal)
        *refusal = text;
}

// The role's group mesh of each layer, matched before anything moves: a
// layer regrouped since it was read gives an empty list.
std::vector<std::pair<Graphics*, Mesh*>> layerGroups(Scene* scene, const QList<Graphics*>& layers)
{
    std::vector<std::pair<Graphics*, Mesh*>> groups;
    for (Graphics* layer : layers) {
        const std::vector<std::string> uuids =
            layer ? layer->getMeshesUuidList() : std::vector<std::string>();
        Mesh* group = uuids.size() == 1 ? scene->getMeshById(uuids.front()) : nullptr;
        if (!group)
            return {};
        groups.emplace_back(layer, group);
    }
    return groups;
}

QString groupRole(const Graphics* layer, const Mesh* group)
{
    QString name = QString::fromStdString(group->name);
    if (name.endsWith(QLatin1String("_clone")))
        name.chop(6);
    const QString role = PCBSourceService::importedLayerRole(name);
    return role.isEmpty() ? PCBSourceService::importedLayerRole(layer->getName()) : role;
}

// Each outline of a layer's group as the points it runs through, in the
// group's frame.
std::vector<std::vector<glm::dvec2>> groupLoops(const Mesh* group)
{
    std::vector<std::vector<glm::dvec2>> loops;
    for (const Mesh* child : group->children) {
        if (!child || !child->geometry)
            continue;
        const std::vector<glm::vec3>& v = child->geometry->position.data;
        if (v.size() < 2)
            continue;
        const glm::mat4 local = child->localMatrix;
        std::vector<glm::dvec2> loop;
        loop.reserve(v.size() / 2 + 1);
        const auto add = [&](const glm::vec3& p) {
            const glm::vec4 q = local * glm::vec4(p, 1.0f);
            loop.emplace_back(q.x, q.y);
        };
        // Segments in pairs: the first point, then each segment's end.
        add(v[0]);
        for (std::size_t i = 1; i < v.size(); i += 2)
            add(v[i]);
        loops.push_back(std::move(loop));
    }
    return loops;
}

double distanceToPolyline(const std::vector<glm::dvec2>& line, const glm::dvec2& p)
{
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::dvec2 d = line[i + 1] - line[i];
        const double length = glm::dot(d, d);
        const double t =
            length > 0.0 ? std::clamp(glm::dot(p - line[i], d) / length, 0.0, 1.0) : 0.0;
        best = std::min(best, glm::length(line[i] + d * t - p));
    }
    return best;
}

// The farthest any of (at most 256 evenly taken) points of `from` lies
// from the line `to`.
double farthestFrom(const std::vector<glm::dvec2>& from, const std::vector<glm::dvec2>& to)
{
    const std::size_t step = std::max<std::size_t>(1, from.size() / 256);
    double farthest = 0.0;
    for (std::size_t i = 0; i < from.size(); i += step)
        farthest = std::max(farthest, distanceToPolyline(to, from[i]));
    return farthest;
}

// A line stroked and read as the area it paints gives two outlines, one
// within the other and never farther from it than the stroke is wide: a
// board's cut-out is never that close to its edge all the way round.
constexpr double kWidestOutlineStroke = 2.0;

bool holdsStrokeEdges(const std::vector<std::vector<glm::dvec2>>& loops)
{
    const auto box = [](const std::vector<glm::dvec2>& loop) {
        glm::dvec2 lo(1e300);
        glm::dvec2 hi(-1e300);
        for (const glm::dvec2& p : loop) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return std::make_pair(lo, hi);
    };
    for (std::size_t a = 0; a < loops.size(); ++a) {
        const auto [innerLo, innerHi] = box(loops[a]);
        for (std::size_t b = 0; b < loops.size(); ++b) {
            if (a == b)
                continue;
            const auto [outerLo, outerHi] = box(loops[b]);
            const glm::dvec2 below = innerLo - outerLo;
            const glm::dvec2 above = outerHi - innerHi;
            const double least = std::min({below.x, below.y, above.x, above.y});
            const double most = std::max({below.x, below.y, above.x, above.y});
            if (least <= 0.0 || most > kWidestOutlineStroke)
                continue;
            if (farthestFrom(loops[a], loops[b]) <= kWidestOutlineStroke &&
                farthestFrom(loops[b], loops[a]) <= kWidestOutlineStroke)
                return true;
        }
    }
    return false;
}

// The outlines of one group before and after it was read again.
struct ReplacedOutlines
{
    std::set<std::string> before;
    std::vector<std::string> after;
};

std::vector<std::string> childIds(const Mesh* group)
{
    std::vector<std::string> ids;
    for (const Mesh* child : group->children)
        if (child)
            ids.push_back(child->uuid);
    return ids;
}

// An operation that chose a group's old outlines chooses its new ones in
// their place: the old ones are gone from the scene.
void chooseReplacedOutlines(ProjectInfo& project, const std::vector<ReplacedOutlines>& replaced)
{
    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (Paths* path : system->getPath()) {
            if (!path)
                continue;
            const std::vector<std::string> chosen = path->getSelectedMeshesUuid();
            std::vector<std::string> now;
            std::vector<bool> placed(replaced.size(), false);
            bool changed = false;
            for (const std::string& id : chosen) {
                bool old = false;
                for (std::size_t g = 0; g < replaced.size() && !old; ++g) {
                    if (!replaced[g].before.count(id))
                        continue;
                    old = changed = true;
                    if (!placed[g])
                        now.insert(now.end(), replaced[g].after.begin(), replaced[g].after.end());
                    placed[g] = true;
                }
                if (!old)
                    now.push_back(id);
            }
            if (changed)
                path->setSelectedMeshesUuid(now);
        }
    }
}

// The board's programs were made from the outlines just replaced: every
// operation of the two sides is to be generated again.
void invalidateBoardOperations(ProjectInfo& project, Scene* scene)
{
    for (int index : {0, 1}) {
        Coordinates* system = project.lstCoordinate.value(index, nullptr);
        if (!system)
            continue;
        for (Paths* path : system->getPath()) {
            if (!path)
                continue;
            path->setPathState(PathState::None);
            for (const auto& entry : path->getMapGcodeMeshesUuid())
                for (const std::string& uuid : entry.second)
                    if (Mesh* toolpath = scene->getMeshById(uuid))
                        toolpath->show(false);
        }
    }
}

// Each layer's group and the mesh of its role in the file read afresh.
using LayerPairs = std::vector<std::pair<Graphics*, std::pair<Mesh*, Mesh*>>>;

// The file read again into `fresh`, and every layer's group paired with the
// mesh of its role, all matched before anything moves (a source whose
// layers were regrouped keeps what it has): false where the file no longer
// reads, or its meshes and the layers do not match one to one.
bool pairWithFreshMeshes(Scene* scene, const QList<Graphics*>& layers, const QString& path,
                         bool centreLines, FreshMeshes& fresh, LayerPairs& pairs)
{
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
            mesh ? PCBSourceService::importedLayerRole(QString::fromStdString(mesh->name))
                 : QString();
        if (role.isEmpty() || parsed.count(role))
            return false;
        parsed[role] = mesh;
    }
    for (const auto& [layer, group] : layerGroups(scene, layers)) {
        const auto found = parsed.find(groupRole(layer, group));
        if (found == parsed.end())
            return false;
        pairs.push_back({layer, {group, found->second}});
    }
    return pairs.size() == std::size_t(layers.size());
}

} // namespace

bool PCBSourceService::strokesReadAsCentreLines(const PCBSourceRecord& source,
                                                PCBLayerType layerType)
{
    return layerType == PCBLayerType::Outline || readsAsOutlineByName(source);
}

bool PCBSourceService::readStrokesForRole(const ProjectRecord& record, PcbSceneContext* interaction,
                                          PCBSourceRecord& source, PCBLayerType readFor,
                                          const QString& path, QString* refusal,
                                          const QString& shownPath)
{
    refuse(refusal, QString());
    const bool centreLines = strokesReadAsCentreLines(source, source.layerType);
    if (centreLines == strokesReadAsCentreLines(source, readFor))
        return false;
    Scene* scene = pcbSceneOf(interaction);
    if (!scene || source.strSourceKind != QLatin1String("Gerber") ||
        source.status != PCBParseStatus::Ready)
        return false;
    ProjectInfo& project = record.info();
    const QList<Graphics*> layers = graphicsForReference(project, source.objectReference);
    if (layers.isEmpty())
        return false;
    // Only the file the layers were read from: a file changed since would
    // bring other geometry under the same layers.
    const QString shown = QDir::toNativeSeparators(shownPath.isEmpty() ? path : shownPath);
    const QString hash = contentSha256(path);
    if (hash.isEmpty()) {
        refuse(refusal, QFileInfo::exists(path)
                            ? pcbsource::tr("Its file %1 cannot be read.").arg(shown)
                            : pcbsource::tr("Its file %1 is no longer there.").arg(shown));
        return false;
    }
    if (!source.importContentSha256.isEmpty() && hash != source.importContentSha256) {
        refuse(refusal, pcbsource::tr("Its file %1 has changed since it was imported.").arg(shown));
        return false;
    }
    const QString noLongerMatches =
        pcbsource::tr("Its file %1 no longer reads as the layers made from it.").arg(shown);

    FreshMeshes fresh;
    LayerPairs pairs;
    if (!pairWithFreshMeshes(scene, layers, path, centreLines, fresh, pairs)) {
        refuse(refusal, noLongerMatches);
        return false;
    }
    // The shared Bottom copy's groups carry the board's mirror and its
    // alignment: they take copies of the new outlines where they stand.
    // A copy that no longer matches is dropped, to be made again.
    const QList<Graphics*> copyLayers =
        graphicsForReference(project, source.sharedBottomObjectReference);
    std::vector<std::pair<Graphics*, Mesh*>> copies = layerGroups(scene, copyLayers);
    QSet<QString> roles;
    for (const auto& [layer, meshes] : pairs)
        roles.insert(groupRole(layer, meshes.first));
    bool copiesMatch = !copies.empty() && copies.size() == std::size_t(copyLayers.size());
    for (const auto& [layer, group] : copies)
        copiesMatch = copiesMatch && roles.contains(groupRole(layer, group));

    if (interaction)
        interaction->clearSelection();
    const auto recolour = [interaction](Graphics* layer) {
        const QColor colour = layer->getColor();
        if (interaction)
            interaction->colourLayer(layer, float(colour.redF()), float(colour.greenF()),
                                     float(colour.blueF()));
    };
    const auto retireChildren = [scene](Mesh* group) {
        const std::vector<Mesh*> old(group->children.begin(), group->children.end());
        for (Mesh* child : old)
            scene->retire(child);
    };
    std::map<QString, Mesh*> placed;
    std::vector<ReplacedOutlines> replaced;
    const auto recordBefore = [&replaced](const Mesh* group) {
        replaced.emplace_back();
        const std::vector<std::string> ids = childIds(group);
        replaced.back().before.insert(ids.begin(), ids.end());
    };
    for (const auto& [layer, meshes] : pairs) {
        Mesh* group = meshes.first;
        Mesh* from = meshes.second;
        recordBefore(group);
        retireChildren(group);
        const std::vector<Mesh*> moving(from->children.begin(), from->children.end());
        for (Mesh* child : moving) {
            from->remove(child);
            group->add(child);
        }
        syncMeshHierarchy(group);
        group->updateBoundingBox();
        recolour(layer);
        placed[groupRole(layer, group)] = group;
        replaced.back().after = childIds(group);
    }
    if (copiesMatch) {
        for (const auto& [layer, group] : copies) {
            recordBefore(group);
            retireChildren(group);
            for (const Mesh* child : placed[groupRole(layer, group)]->children)
                group->add(child->clone());
            syncMeshHierarchy(group);
            group->updateBoundingBox();
            recolour(layer);
            replaced.back().after = childIds(group);
        }
    } else {
        removeSharedBottomCopy(project, source.sharedBottomObjectReference, interaction);
    }
    chooseReplacedOutlines(project, replaced);
    record.markChanged();
    return true;
}

bool PCBSourceService::readStrokesForRole(const ProjectRecord& record, PcbSceneContext* interaction,
                                          PCBSourceRecord& source, PCBLayerType readFor,
                                          QString* refusal)
{
    refuse(refusal, QString());
    if (strokesReadAsCentreLines(source, source.layerType) ==
        strokesReadAsCentreLines(source, readFor))
        return false;
    const QString& key = source.originalFilePath;
    const QString zip = QStringLiteral("zip:");
    const int entryAt = key.indexOf(QLatin1String("!/"));
    if (!key.startsWith(zip) || entryAt < 0)
        return readStrokesForRole(record, interaction, source, readFor, key, refusal);
    // An entry of an archive: the archive unpacked again, its entry read.
    const QString archive = QUrl(key.mid(zip.size(), entryAt - zip.size())).toLocalFile();
    const QString entryName = key.mid(entryAt + 2);
    const QString shown = QDir::toNativeSeparators(archive) + QLatin1Char('/') + entryName;
    if (archive.isEmpty() || !QFileInfo::exists(archive)) {
        refuse(refusal, pcbsource::tr("Its archive %1 is no longer there.")
                            .arg(QDir::toNativeSeparators(archive)));
        return false;
    }
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/TovrinPCB-XXXXXX"));
    QList<ExtractedPcbEntry> entries;
    QString error;
    QStringList plainText;
    if (!folder.isValid() ||
        !extractPcbArchive(archive, folder.path(), entries, error, plainText)) {
        refuse(
            refusal,
            pcbsource::tr("Its archive %1 cannot be read.").arg(QDir::toNativeSeparators(archive)));
        return false;
    }
    for (const ExtractedPcbEntry& entry : entries)
        if (entry.sourceKey == key)
            return readStrokesForRole(record, interaction, source, readFor, entry.extractedPath,
                                      refusal, shown);
    refuse(refusal, pcbsource::tr("Its archive %1 no longer holds %2.")
                        .arg(QDir::toNativeSeparators(archive), entryName));
    return false;
}

bool PCBSourceService::outlineHoldsStrokeEdges(const ProjectInfo& project, Scene* scene,
                                               const PCBSourceRecord& source)
{
    if (!scene || source.layerType != PCBLayerType::Outline ||
        source.strSourceKind != QLatin1String("Gerber") || source.status != PCBParseStatus::Ready ||
        readsAsOutlineByName(source))
        return false;
    for (const auto& [layer, group] :
         layerGroups(scene, graphicsForReference(project, source.objectReference)))
        if (holdsStrokeEdges(groupLoops(group)))
            return true;
    return false;
}

PCBSourceService::SavedOutlineReading
PCBSourceService::readSavedOutlinesAlongTheirLines(const ProjectRecord& record,
                                                   PcbSceneContext* interaction)
{
    SavedOutlineReading reading;
    Scene* scene = pcbSceneOf(interaction);
    ProjectInfo& project = record.info();
    if (!scene || project.SchemeInfoPCB.bReadOnly)
        return reading;
    for (PCBSourceRecord& source : project.SchemeInfoPCB.sources) {
        if (!outlineHoldsStrokeEdges(project, scene, source))
            continue;
        const QString name =
            source.originalFileName.isEmpty() ? source.sourceId : source.originalFileName;
        QString why;
        // Read as the reader then took the file's name: the area its
        // strokes paint.
        if (readStrokesForRole(record, interaction, source, PCBLayerType::Unknown, &why)) {
            reading.readAgain.append(name);
            continue;
        }
        if (why.isEmpty())
            why = pcbsource::tr("Its layers no longer match the file.");
        reading.refused.append(
            pcbsource::tr("The board outline \"%1\" is read from the two edges of its line and "
                          "would be cut along both. %2 Import the outline file again to cut it "
                          "along its line.")
                .arg(name, why));
    }
    if (!reading.readAgain.isEmpty())
        invalidateBoardOperations(project, scene);
    return reading;
}
