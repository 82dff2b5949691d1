/*
 * Pairs meshes across the two sides purely by position, without comparing their shapes. Each
 * selected mesh is tried against the shared outline records in turn until one holds it, and its
 * index there picks the mesh on the other side. The result is all or nothing: one mesh without a
 * partner fails the whole call.
 */
#include "pcb/services/outline/PCBOutlineCounterparts.h"

#include "pcb/model/PCBSourceRecord.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineContourExtraction.h"

#include "project/ProjectInfo.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

namespace {

bool takesPartAsSharedOutline(const PCBSourceRecord& source)
{
    return source.sourceSide == PCBSourceSide::SharedMechanical &&
           source.layerType == PCBLayerType::Outline && source.objectReference.hasReference() &&
           source.sharedBottomObjectReference.hasReference();
}

// Returns a reference into the record, so it must not outlive it. Any side but Bottom reads the
// main reference.
const QStringList& sharedUuidsOn(const PCBSourceRecord& source, PCBExecutionSide side)
{
    return side == PCBExecutionSide::Bottom ? source.sharedBottomObjectReference.meshUuids
                                            : source.objectReference.meshUuids;
}

// A mesh counts as below itself; a null mesh is below nothing.
bool isOrBelow(const Mesh* mesh, const Mesh* ancestor)
{
    for (const Mesh* node = mesh; node; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

// NotHere lets the caller try the next record, while Abandon ends the whole search.
enum class CounterpartSearch { Found, NotHere, Abandon };

CounterpartSearch counterpartIn(const PCBSourceRecord& source, Mesh* selected,
                                PCBExecutionSide from, PCBExecutionSide to, Scene* scene,
                                const QList<Mesh*>& taken, Mesh*& counterpart)
{
    const QStringList& own = sharedUuidsOn(source, from);
    const QStringList& other = sharedUuidsOn(source, to);
    // Lists of different length cannot be paired index by index.
    if (own.isEmpty() || own.size() != other.size())
        return CounterpartSearch::NotHere;
    for (int k = 0; k < own.size(); ++k) {
        Mesh* a = scene->getMeshById(own[k].toStdString());
        Mesh* b = scene->getMeshById(other[k].toStdString());
        if (!a || !b || !isOrBelow(selected, a))
            continue;
        QList<Mesh*> ownLines;
        QList<Mesh*> otherLines;
        collectLineMeshes(a, ownLines);
        collectLineMeshes(b, otherLines);
        // Both subtrees are collected in the same order, so equal counts let a position stand for
        // the same line: the third line under `own[1]` pairs with the third under `other[1]`. The
        // index is -1 when the selected mesh is not itself a collected line, such as a group above
        // the lines.
        const int at = ownLines.indexOf(selected);
        if (ownLines.size() != otherLines.size() || at < 0)
            continue;
        Mesh* candidate = otherLines[at];
        // A partner may serve only one selected mesh, so a selection that lists the same mesh
        // twice fails.
        if (!candidate->geometry || candidate->geometry->position.data.empty() ||
            taken.contains(candidate))
            return CounterpartSearch::Abandon;
        counterpart = candidate;
        return CounterpartSearch::Found;
    }
    return CounterpartSearch::NotHere;
}

} // namespace

bool sharedOutlineCounterparts(const ProjectInfo& project, const QList<Mesh*>& selected,
                               PCBExecutionSide source, PCBExecutionSide target, Scene* scene,
                               QList<Mesh*>& counterparts)
{
    counterparts.clear();
    const auto topOrBottom = [](PCBExecutionSide side) {
        return side == PCBExecutionSide::Top || side == PCBExecutionSide::Bottom;
    };
    if (!scene || source == target || !topOrBottom(source) || !topOrBottom(target))
        return false;
    // Gathered apart from the output, which therefore stays empty when a later mesh fails. An
    // empty selection succeeds with no counterparts.
    QList<Mesh*> found;
    for (Mesh* mesh : selected) {
        Mesh* counterpart = nullptr;
        if (mesh)
            for (const PCBSourceRecord& record : project.SchemeInfoPCB.sources) {
                if (!takesPartAsSharedOutline(record))
                    continue;
                const CounterpartSearch outcome =
                    counterpartIn(record, mesh, source, target, scene, found, counterpart);
                if (outcome == CounterpartSearch::Abandon)
                    return false;
                if (outcome == CounterpartSearch::Found)
                    break;
            }
        if (!counterpart)
            return false;
        found.append(counterpart);
    }
    counterparts = found;
    return true;
}
