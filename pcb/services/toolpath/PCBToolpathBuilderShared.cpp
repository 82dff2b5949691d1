/*
 * Gathers the mesh ids a machining operation selects and carries the small text and lookup helpers
 * around that. The uuids of a layer are resolved to scene meshes, each mesh is walked down to line
 * nodes with vertices, and their ids land in a list and a set that the caller passes through the
 * whole chain. The list keeps the order and the set keeps repeats out, so both must travel
 * together when several layers feed one selection.
 */
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"

#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <QObject>

QString PCBToolpathBuilderShared::sideName(PCBExecutionSide side)
{
    return side == PCBExecutionSide::Bottom ? QObject::tr("Bottom") : QObject::tr("Top");
}

void PCBToolpathBuilderShared::setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The result points into `pcb.sources`, so it is good only until that list changes; null when no
// source has the id.
const PCBSourceRecord* PCBToolpathBuilderShared::findSource(const SchemeInfoPCB& pcb,
                                                            const QString& sourceId)
{
    for (const PCBSourceRecord& source : pcb.sources)
        if (source.sourceId == sourceId)
            return &source;
    return nullptr;
}

void PCBToolpathBuilderShared::appendUniqueMeshId(const QString& id, QStringList& ids,
                                                  QSet<QString>& seen)
{
    if (id.isEmpty() || seen.contains(id))
        return;
    seen.insert(id);
    ids.append(id);
}

void PCBToolpathBuilderShared::appendMachiningLeafMeshes(const Mesh* mesh, QStringList& ids,
                                                         QSet<QString>& seen)
{
    if (!mesh)
        return;
    if (mesh->kind == MeshType::Vector2D && mesh->geometry &&
        !mesh->geometry->position.data.empty()) {
        appendUniqueMeshId(QString::fromStdString(mesh->uuid), ids, seen);
        return;
    }
    for (const Mesh* child : mesh->children)
        appendMachiningLeafMeshes(child, ids, seen);
}

void PCBToolpathBuilderShared::appendSceneMesh(Scene* scene, const QString& id, QStringList& ids,
                                               QSet<QString>& seen)
{
    if (id.isEmpty())
        return;
    // Without a scene or a mesh for the id nothing is added or reported, so callers judge by what
    // the list holds.
    if (const Mesh* mesh = scene ? scene->getMeshById(id.toStdString()) : nullptr)
        appendMachiningLeafMeshes(mesh, ids, seen);
}

void PCBToolpathBuilderShared::appendGraphicsMeshes(Scene* scene, const Graphics* graphics,
                                                    QStringList& ids, QSet<QString>& seen)
{
    if (!graphics)
        return;
    for (const std::string& uuid : graphics->getMeshesUuidList())
        appendSceneMesh(scene, QString::fromStdString(uuid), ids, seen);
}
