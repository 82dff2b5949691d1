/*
 * Decides whether a set of toolpaths mills a circuit board by tracing the meshes the paths were
 * made from back to board geometry. Tests on the project, the stock and the path kinds come first,
 * and a project that declares itself a PCB is accepted right after them. Otherwise each layer's
 * flag is carried from its root meshes down the scene tree to the selected meshes. A selected mesh
 * under no layer is looked up among the ids that pcbReferenceMeshIds gathers. One selected mesh
 * that fails both ways makes the whole answer no.
 */
#include "ui/design/PcbPreviewMaterial.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QDebug>

#include <unordered_map>

const char* const kBuiltInPcbMaterialId = "019bfadc-e599-776d-b16b-b8b7e5a7b4ad";

namespace {

// The kinds a board preview accepts. One path of another kind, such as Contour3D, turns the whole
// preview down, even in a project declared as PCB.
bool isPcbPathKind(PathType type)
{
    switch (type) {
    case PathType::Pocket2D:
    case PathType::Contour2D:
    case PathType::Drill2D:
    case PathType::VCarve:
    case PathType::Thread2D:
    case PathType::Chamfer2D:
    case PathType::VTool:
        return true;
    default:
        return false;
    }
}

// One of three signs is enough: the scheme type, the id of the built-in material, or the
// material's name. The name must be "PCB" as a whole once trimmed, in any letter case: " pcb "
// counts, "PCB 1.6" does not.
bool declaresPcb(const ProjectInfo& info)
{
    const MaterialInfo& material = info.stStockInfo.material;
    return info.emSchemeType == SchemeType::PCB ||
           material.id == QLatin1String(kBuiltInPcbMaterialId) ||
           material.name.trimmed().compare(QStringLiteral("PCB"), Qt::CaseInsensitive) == 0;
}

// A reference whose match the scene refused names no board geometry.
void addReference(const PCBObjectReference& reference, std::unordered_set<std::string>& ids)
{
    if (reference.referenceState == PCBReferenceState::Invalid ||
        reference.referenceState == PCBReferenceState::NeedsRemap)
        return;
    for (const QString& id : reference.meshUuids)
        ids.insert(id.toStdString());
}

// Records `flag` for the id; an id met again stays true only if both are.
void recordFlag(std::unordered_map<std::string, bool>& flags, const std::string& id, bool flag)
{
    // False sticks: true, false, true recorded for one id leaves false, so the order in which
    // layers are recorded does not matter.
    const auto found = flags.find(id);
    if (found == flags.end())
        flags.emplace(id, flag);
    else
        found->second = found->second && flag;
}

// Climbs from the mesh itself through its parents. A null mesh gives false, so the result of a
// failed id lookup can be passed straight in.
bool selfOrAncestorIn(Mesh* mesh, const std::unordered_set<std::string>& ids)
{
    for (; mesh; mesh = mesh->parent)
        if (ids.count(mesh->uuid))
            return true;
    return false;
}

} // namespace

// The ids are gathered in a set, so a mesh named by both a source and one of its layers counts
// once. The result is empty when no usable reference exists, which the caller tests for.
std::unordered_set<std::string> pcbReferenceMeshIds(const ProjectInfo& info)
{
    const SchemeInfoPCB& pcb = info.SchemeInfoPCB;
    std::unordered_set<std::string> ids;
    for (const PCBSourceRecord& source : pcb.sources) {
        addReference(source.objectReference, ids);
        for (const PCBImportedLayerInfo& layer : source.importedLayers)
            addReference(layer.objectReference, ids);
        addReference(source.sharedBottomObjectReference, ids);
    }
    for (const PCBDrillGroupInfo& group : pcb.drillGroups)
        for (const PCBDrillFeatureInfo& feature : group.features)
            addReference(feature.objectReference, ids);
    for (const PCBPointInfo& position : pcb.registrationPins.positions)
        addReference(position.geometryReference, ids);
    return ids;
}

bool isPcbMillingPreview(const ProjectInfo& info, const QList<Paths*>& paths, Scene* scene)
{
    // Stands before the declared test, so four-axis work or stock that is not Square is refused
    // whatever the material says.
    if (!scene || paths.isEmpty() || info.b4DType || info.stStockInfo.StockShape != Square)
        return false;
    const bool declared = declaresPcb(info);

    std::unordered_set<std::string> sources;
    for (const Paths* path : paths) {
        if (!path)
            return false;
        if (!isPcbPathKind(path->getType())) {
            qDebug() << "PCB preview: unsupported path type" << static_cast<int>(path->getType());
            return false;
        }
        // A path without selected meshes passes only in a declared project, where the sources are
        // not looked at afterwards.
        const std::vector<std::string> selected = path->getSelectedMeshesUuid();
        if (selected.empty() && !declared) {
            qDebug() << "PCB preview: missing source meshes";
            return false;
        }
        sources.insert(selected.begin(), selected.end());
    }
    // Comes after the loop on purpose: a null path or an unsupported kind must refuse a declared
    // project too.
    if (declared)
        return true;

    std::unordered_map<std::string, bool> layerMeshIsPcb;
    const auto addLayer = [&](const Graphics* layer) {
        if (!layer)
            return;
        const bool pcb =
            static_cast<int>(layer->getType()) == 2 ||
            PCBSourceService::derivedLayerKind(layer) != PCBSourceService::DerivedLayer::None;
        for (const std::string& id : layer->getMeshesUuidList())
            recordFlag(layerMeshIsPcb, id, pcb);
    };
    for (const Coordinates* system : info.lstCoordinate)
        if (system)
            for (const Graphics* layer : system->getGraphics())
                addLayer(layer);
    for (const Graphics* model : info.lst3DModels)
        addLayer(model);

    const std::unordered_set<std::string> references = pcbReferenceMeshIds(info);
    bool anyPcbLayer = false;
    for (const auto& entry : layerMeshIsPcb)
        anyPcbLayer = anyPcbLayer || entry.second;
    // With no usable reference and no board layer no source could pass the checks below, so the
    // walk through the scene is spared.
    if (references.empty() && !anyPcbLayer)
        return false;

    // Layers list root meshes while paths may have selected meshes below them, so each root's flag
    // is handed down. A mesh reached from a board root and from another root ends as false.
    std::unordered_map<std::string, bool> sourceIsPcb;
    for (const auto& entry : layerMeshIsPcb) {
        Mesh* root = scene->getMeshById(entry.first);
        if (!root)
            continue;
        root->traverse([&](Mesh* mesh) {
            if (mesh && sources.count(mesh->uuid))
                recordFlag(sourceIsPcb, mesh->uuid, entry.second);
        });
    }
    // The layers' verdict comes first. References are asked only about a mesh that no layer
    // reaches, so they cannot overrule a layer that is not a board's.
    for (const std::string& id : sources) {
        const auto found = sourceIsPcb.find(id);
        if (found != sourceIsPcb.end()) {
            if (!found->second) {
                qDebug() << "PCB preview: non-PCB mesh" << QString::fromStdString(id);
                return false;
            }
        } else if (!selfOrAncestorIn(scene->getMeshById(id), references)) {
            qDebug() << "PCB preview: unknown mesh source" << QString::fromStdString(id);
            return false;
        }
    }
    return true;
}
