// Giving a Gerber source back the sublayers the user deleted, from a fresh
// parse of the identical file, placed as the remaining layers are. Every
// refusal comes before the scene or the record is touched.
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include "pcb/model/PCBSourceRecord.h"

#include "import/LoadingManager.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/services/PcbSceneContext.h"
#include "project/ProjectInfo.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QCoreApplication>

#include <glm/glm.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

using Outcome = PCBSourceService::SublayerRestoreOutcome;

using pcbsource::tr;

// The parse's meshes until the scene takes them.
class ParsedMeshes
{
public:
    // Deleting null does nothing, so slots emptied by release() are skipped and only meshes the
    // scene never took are freed. A refusal after the parse relies on this to clean up.
    ~ParsedMeshes()
    {
        for (Mesh* mesh : m_meshes)
            delete mesh;
    }
    std::vector<Mesh*>& list() { return m_meshes; }
    // The scene owns it now.
    void release(Mesh* mesh)
    {
        // The slot is set to null, not erased: restore() calls this while looping over the same
        // vector, and an erase would invalidate that loop.
        for (Mesh*& held : m_meshes)
            if (held == mesh)
                held = nullptr;
    }

private:
    std::vector<Mesh*> m_meshes;
};

// A placement must be finite and invertible. Inverting a flattened parse matrix can yield
// infinities or NaN, which the loop catches. The determinant bound refuses near-collapsed scales:
// 0.001 on three axes gives 1e-9 and fails, 0.01 gives 1e-6 and passes.
bool usablePlacement(const glm::mat4& q)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(q[c][r]))
                return false;
    return std::abs(glm::determinant(q)) >= 1e-8f;
}

// Compares element by element with an absolute tolerance of 1e-6, so rotation, scale and
// translation terms are held to the same limit.
bool samePlacement(const glm::mat4& a, const glm::mat4& b)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(double(a[c][r]) - double(b[c][r])) > 1e-6)
                return false;
    return true;
}

// When several systems list the layer, the last one in project order wins. Null when none does,
// which findPlacement() turns into a refusal.
Coordinates* lastSystemHolding(const ProjectInfo& project, Graphics* layer)
{
    Coordinates* found = nullptr;
    for (Coordinates* system : project.lstCoordinate)
        if (system && system->getGraphics().contains(layer))
            found = system;
    return found;
}

// How the remaining layers sit relative to the fresh parse, and where new ones must be attached.
// `found` is separate from the matrix because identity is itself a valid placement.
struct Placement
{
    glm::mat4 matrix{1.0f};
    bool found = false;
    Coordinates* system = nullptr;
    Mesh* systemMesh = nullptr;
};

// One restoration attempt, used in a fixed order: mapRecordedRoles(), nothingMissing(), parse(),
// findPlacement(), restore(). Each step reads what the earlier ones stored, and restore()
// dereferences the placement without checking it again.
class Restore
{
public:
    Restore(Scene& scene, PCBSourceRecord& source, QList<Graphics*> existing)
        : m_scene(scene), m_source(source), m_existing(std::move(existing))
    {
    }

    // Role -> existing layer from the record's imported layers.
    void mapRecordedRoles()
    {
        // A layer claims a role when one of its meshes is listed for that role and still exists in
        // the scene. A role whose layer was deleted gets no entry, and that absence is what marks
        // it as missing.
        for (const PCBImportedLayerInfo& info : m_source.importedLayers)
            for (Graphics* layer : m_existing)
                for (const std::string& uuid : layer->getMeshesUuidList()) {
                    const QString text = QString::fromStdString(uuid);
                    if (info.objectReference.meshUuids.contains(text) && m_scene.getMeshById(uuid))
                        m_roles[info.role] = layer;
                }
    }

    // A record without an imported layer list cannot prove it is complete, so it answers false and
    // the file is parsed to find out.
    bool nothingMissing() const
    {
        return !m_source.importedLayers.isEmpty() &&
               int(m_roles.size()) == m_source.importedLayers.size();
    }

    // Returns an empty string on success, otherwise the sentence for the user. The meshes go into
    // `parsed`, which owns them; m_parsed only indexes them by role.
    QString parse(const QString& path, ParsedMeshes& parsed)
    {
        try {
            LoadingManager loader;
            parsed.list() = loader.loadGerber(path.toStdWString());
            loader.release();
        } catch (const std::exception&) {
            // The reader gave up on the file: as unreadable as a failed hash.
            parsed.list().clear();
            return tr("The source file is unreadable or has changed since import; missing "
                      "layers were not restored.");
        }
        for (Mesh* mesh : parsed.list()) {
            const QString role =
                mesh ? PCBSourceService::importedLayerRole(QString::fromStdString(mesh->name))
                     : QString();
            // A null or unnamed mesh ends up with an empty role and is refused here with the
            // duplicates. That is why restore() can read mesh->name without a null check.
            if (role.isEmpty() || m_parsed.count(role))
                return tr("The Gerber sublayers could not be identified safely; no layers were "
                          "restored.");
            // findPlacement() inverts this mesh's world matrix, so it has to be current by then.
            PCBSourceService::syncMeshHierarchy(mesh);
            m_parsed[role] = mesh;
        }
        if (m_parsed.empty())
            return tr("No Gerber geometry was found; missing layers were not restored.");
        return QString();
    }

    // Derives the one matrix that carries the parse onto the board, and requires the remaining
    // layers to agree on it. Along the way it completes m_roles for records that had no imported
    // layer list.
    QString findPlacement(const ProjectInfo& project)
    {
        for (Graphics* layer : m_existing) {
            const std::vector<std::string> uuids = layer->getMeshesUuidList();
            // With one mesh per layer, a layer stands for exactly one role. A merged or emptied
            // layer has no single role to compare with the parse.
            if (uuids.size() != 1)
                return tr("The existing Gerber layers have been regrouped; automatic restoration "
                          "is unavailable.");
            Mesh* mesh = m_scene.getMeshById(uuids.front());
            // A layer whose mesh is gone gives no evidence. If this happens for each of them,
            // `found` stays false and the check after the loop refuses.
            if (!mesh)
                continue;
            PCBSourceService::syncMeshHierarchy(mesh);
            const QString role = roleOf(layer, *mesh);
            const auto parsed = m_parsed.find(role);
            const auto claimed = m_roles.find(role);
            // An empty role from roleOf() is refused here too, since parse() never stores one. The
            // second test stops two layers from claiming the same role.
            if (parsed == m_parsed.end() || (claimed != m_roles.end() && claimed->second != layer))
                return tr("The existing Gerber sublayer identity is missing or ambiguous; no "
                          "layers were restored.");
            // World matrix on the board times the inverse of the one in the parse. With plain
            // shifts: parsed at x = 5 and standing at x = 25 gives a shift of 20, so a missing
            // layer parsed at x = 7 belongs at 27.
            const glm::mat4 q = mesh->worldMatrix * glm::inverse(parsed->second->worldMatrix);
            if (!usablePlacement(q) || (m_place.found && !samePlacement(q, m_place.matrix)))
                return tr("The placement of the existing Gerber layers could not be determined.");
            m_place.matrix = q;
            m_place.found = true;
            m_roles[role] = layer;

            Coordinates* system = lastSystemHolding(project, layer);
            Mesh* systemMesh = m_scene.getCoordinateBelongTo(mesh);
            // The first layer sets the coordinate system and its mesh; later layers must match
            // both, because new layers are attached to a single parent.
            if (!system || !systemMesh ||
                (m_place.system && (m_place.system != system || m_place.systemMesh != systemMesh)))
                return tr("The existing Gerber layers are in different coordinates; no layers "
                          "were restored.");
            m_place.system = system;
            m_place.systemMesh = systemMesh;
        }
        if (!m_place.found || !m_place.system || !m_place.systemMesh)
            return tr("The placement of the existing Gerber layers could not be determined.");
        // restore() rewrites the imported layer list from m_roles, so a recorded role the file
        // lacks would silently drop out of the record.
        for (const PCBImportedLayerInfo& info : m_source.importedLayers)
            if (!m_parsed.count(info.role))
                return tr("This file no longer contains an originally imported Gerber sublayer.");
        return QString();
    }

    // Puts the missing roles into the scene; how many layers were made.
    int restore(ProjectInfo& project, PcbSceneContext* interaction, ParsedMeshes& parsed,
                const QString& hash)
    {
        QList<Graphics*> sourceLayers = m_existing;
        // A working copy: new layers are appended here and handed back in one setGraphics() call
        // after the loop.
        QList<Graphics*> systemLayers = m_place.system->getGraphics();
        m_place.systemMesh->syncTransform();
        const QColor colour = m_existing.front()->getColor();
        int made = 0;
        for (Mesh* mesh : parsed.list()) {
            const QString role =
                PCBSourceService::importedLayerRole(QString::fromStdString(mesh->name));
            // This sublayer is still on the board. Its parsed twin is not released, so
            // ParsedMeshes deletes it.
            if (m_roles.count(role))
                continue;
            auto* layer = new Graphics();
            layer->setId(project.nGraphihcessMaxNum++);
            layer->setType(static_cast<GraphicsType>(pcbsource::kBoardLayerKind));
            layer->setName(m_source.originalFileName + QStringLiteral("--") + role);
            layer->setMeshesUuidList({mesh->uuid});
            layer->setColor(colour);
            layer->setActiveState(false);
            layer->setShowState(true);

            // Read before add(), so the matrix from the file is used whatever reparenting does to
            // it.
            const glm::mat4 local = mesh->localMatrix;
            m_place.systemMesh->add(mesh);
            // Must follow add() directly: from here the scene owns the mesh, and a slot still
            // holding it would delete it a second time.
            parsed.release(mesh);
            mesh->setTransform(m_place.matrix * local, true);
            PCBSourceService::syncMeshHierarchy(mesh);
            mesh->updateBoundingBox();
            if (interaction)
                interaction->colourLayer(layer, float(colour.redF()), float(colour.greenF()),
                                         float(colour.blueF()));
            systemLayers.append(layer);
            sourceLayers.append(layer);
            m_roles[role] = layer;
            ++made;
        }
        m_place.system->setGraphics(systemLayers);

        // Rebuilt from scratch so that old and new layers are both listed with their present mesh
        // ids. m_roles is a sorted map, so the entries come out in role order.
        m_source.importedLayers.clear();
        for (const auto& [role, layer] : m_roles) {
            PCBImportedLayerInfo info;
            info.role = role;
            info.objectReference = PCBObjectReference();
            PCBSourceService::appendGraphicsToReference(info.objectReference, {layer});
            m_source.importedLayers.append(info);
        }
        // A record that had no hash gains one here, and the next restoration will insist on the
        // same content.
        m_source.importContentSha256 = hash;
        m_source.objectReference = PCBObjectReference();
        PCBSourceService::appendGraphicsToReference(m_source.objectReference, sourceLayers);
        return made;
    }

private:
    // The recorded mapping decides first. If the record lists layers but not this one, the result
    // is empty and findPlacement() refuses; names are consulted only for records without a list,
    // the mesh's before the layer's.
    QString roleOf(Graphics* layer, const Mesh& mesh) const
    {
        for (const auto& [role, mapped] : m_roles)
            if (mapped == layer)
                return role;
        if (!m_source.importedLayers.isEmpty())
            return QString();
        QString role = PCBSourceService::importedLayerRole(QString::fromStdString(mesh.name));
        if (role.isEmpty())
            role = PCBSourceService::importedLayerRole(layer->getName());
        return role;
    }

    Scene& m_scene;
    PCBSourceRecord& m_source;
    QList<Graphics*> m_existing;
    std::map<QString, Graphics*> m_roles;
    // Borrowed pointers: ParsedMeshes must outlive their use.
    std::map<QString, Mesh*> m_parsed;
    Placement m_place;
};

} // namespace

// Brings world matrices up to date from the root downwards, then through the mesh's own subtree. A
// child's world matrix builds on its parent's, so the reverse order would leave stale values. Null
// is ignored.
void PCBSourceService::syncMeshHierarchy(Mesh* mesh)
{
    if (!mesh)
        return;
    std::vector<Mesh*> ancestors;
    for (Mesh* up = mesh->parent; up; up = up->parent)
        ancestors.push_back(up);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        (*it)->syncTransform();
    mesh->traverse([](Mesh* node) { node->syncTransform(); });
}

// NothingRestored leaves `error` alone, while Refused fills it if the caller passed one. `changed`
// is only ever set to true, never cleared, so the caller must initialise it.
PCBSourceService::SublayerRestoreOutcome PCBSourceService::restoreMissingGerberSublayers(
    ProjectInfo& project, const QString& path, PCBSourceRecord& source,
    PcbSceneContext* interaction, QString* error, bool& changed)
{
    const auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return Outcome::Refused;
    };
    if (source.strSourceKind != QLatin1String("Gerber"))
        return Outcome::NothingRestored;
    Scene* scene = pcbSceneOf(interaction);
    const QList<Graphics*> existing = graphicsForReference(project, source.objectReference);
    if (!scene || existing.isEmpty())
        return Outcome::NothingRestored;

    Restore restore(*scene, source, existing);
    restore.mapRecordedRoles();
    if (restore.nothingMissing())
        return Outcome::NothingRestored;
    const QString hash = contentSha256(path);
    // An empty hash means the file could not be read. A record without a stored hash accepts any
    // readable file; the parse and the placement checks then have to vouch for it.
    if (hash.isEmpty() ||
        (!source.importContentSha256.isEmpty() && source.importContentSha256 != hash))
        return refuse(tr("The source file is unreadable or has changed since import; missing "
                         "layers were not restored."));
    ParsedMeshes parsed;
    QString refusal = restore.parse(path, parsed);
    if (refusal.isEmpty())
        refusal = restore.findPlacement(project);
    if (!refusal.isEmpty())
        return refuse(refusal);
    const int made = restore.restore(project, interaction, parsed, hash);
    // Set even when no layer was made, because restore() has rewritten the record's hash and
    // references by then.
    changed = true;
    return made > 0 ? Outcome::Restored : Outcome::NothingRestored;
}
