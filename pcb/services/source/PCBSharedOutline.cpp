// The Bottom side's copy of a board outline both sides share: made from
// clones of the Top layers' meshes, replaced when it no longer matches,
// removed when the outline stops being shared.
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include "pcb/model/SchemeInfoPCB.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/services/PcbSceneContext.h"
#include "project/ProjectInfo.h"
#include "project/ProjectRecord.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

namespace {

using pcbsource::tr;

// Returns whether the state really changed, so callers can add the result to their `changed` flag.
bool markValid(PCBObjectReference& reference)
{
    if (reference.referenceState == PCBReferenceState::Valid)
        return false;
    reference.referenceState = PCBReferenceState::Valid;
    reference.reason.clear();
    return true;
}

// Whatever happened before a failure stays in memory: the project is
// marked changed so that a later save does not store half of it unnoticed.
bool fail(const ProjectRecord& record, QString* error, const QString& text, bool changed)
{
    if (error)
        *error = text;
    if (changed)
        record.markChanged();
    return false;
}

} // namespace

// Takes the copy out of the project and the scene and clears `reference`. False means there was no
// copy to remove; true is returned even if its layers could no longer be found, since the
// reference itself has changed.
bool PCBSourceService::removeSharedBottomCopy(ProjectInfo& project, PCBObjectReference& reference,
                                              PcbSceneContext* interaction)
{
    if (!reference.hasReference())
        return false;
    // The layers are resolved first, while the coordinates still list them.
    const QList<Graphics*> layers = graphicsForReference(project, reference);
    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        QList<Graphics*> list = system->getGraphics();
        bool removed = false;
        // Only unlists the layers, backwards so that the indices stay right. They are freed
        // further down, where their mesh ids are still needed.
        for (int i = list.size() - 1; i >= 0; --i)
            if (layers.contains(list[i])) {
                list.removeAt(i);
                removed = true;
            }
        if (removed)
            system->setGraphics(list);
    }
    Scene* scene = pcbSceneOf(interaction);
    for (Graphics* layer : layers) {
        if (!layer)
            continue;
        // The meshes are gathered before deleteLayer and retired after it, while the layer still
        // exists to name them. Without a scene the list stays empty, so the loop that uses `scene`
        // does not run.
        std::vector<Mesh*> meshes;
        for (const std::string& uuid : layer->getMeshesUuidList())
            if (Mesh* mesh = scene ? scene->getMeshById(uuid) : nullptr)
                meshes.push_back(mesh);
        if (interaction)
            interaction->deleteLayer(layer);
        for (Mesh* mesh : meshes)
            scene->retire(mesh);
        delete layer;
    }
    reference = PCBObjectReference();
    return true;
}

// Brings every source's Bottom copy in line with whether its outline is shared. Running it again
// with matching copies creates nothing. Without an interaction it returns false with an empty
// error; a read-only project or one without sources succeeds untouched.
bool PCBSourceService::synchronizeSharedOutlineRepresentations(const ProjectRecord& record,
                                                               PcbSceneContext* interaction,
                                                               QString* error)
{
    if (error)
        error->clear();
    if (!interaction)
        return false;
    ProjectInfo& project = record.info();
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (pcb.bReadOnly || pcb.sources.isEmpty())
        return true;

    bool changed = false;
    bool anyShared = false;
    // First pass: copies of outlines that are no longer shared go away, even when no shared one
    // remains.
    for (PCBSourceRecord& source : pcb.sources) {
        if (pcbsource::isSharedOutline(pcb, source))
            anyShared = true;
        else
            changed =
                removeSharedBottomCopy(project, source.sharedBottomObjectReference, interaction) ||
                changed;
    }
    if (anyShared) {
        // Noted before the call below, which may create the Bottom coordinate; a new one counts as
        // a change to the project.
        const bool hadBottom = project.lstCoordinate.value(1, nullptr) != nullptr;
        Coordinates* bottom =
            ensureMachiningCoordinate(project, PCBExecutionSide::Bottom, interaction);
        changed = changed || (!hadBottom && bottom);
        Coordinates* top = project.lstCoordinate.value(0, nullptr);
        Scene* scene = pcbSceneOf(interaction);
        Mesh* topNode = scene && top ? scene->getCoordinateById(top->getUuid()) : nullptr;
        Mesh* bottomNode = scene && bottom ? scene->getCoordinateById(bottom->getUuid()) : nullptr;
        if (!topNode || !bottomNode)
            return fail(record, error,
                        tr("The Top or Bottom machining coordinate is unavailable for the shared "
                           "PCB Outline."),
                        changed);

        for (PCBSourceRecord& source : pcb.sources) {
            if (!pcbsource::isSharedOutline(pcb, source))
                continue;
            // Copies are made from these layers, so an outline that resolves to none ends the run.
            // Sources handled earlier in the loop keep their copies.
            QList<Graphics*> topLayers = graphicsForReference(project, source.objectReference);
            if (topLayers.isEmpty())
                return fail(record, error,
                            tr("The shared PCB Outline source could not be resolved."), changed);
            changed = markValid(source.objectReference) || changed;

            PCBObjectReference& copyRef = source.sharedBottomObjectReference;
            QList<Graphics*> bottomLayers = graphicsForReference(project, copyRef);
            // A copy matches when its layers exist and it has as many meshes as the original: with
            // 3 on Top and 2 on Bottom it is removed and made anew.
            if (copyRef.hasReference() &&
                (bottomLayers.isEmpty() ||
                 copyRef.meshUuids.size() != source.objectReference.meshUuids.size())) {
                changed = removeSharedBottomCopy(project, copyRef, interaction) || changed;
                // The removal has freed these layers, so the pointers must go; the empty list then
                // leads on to the copying below.
                bottomLayers.clear();
            }
            if (!bottomLayers.isEmpty()) {
                changed = markValid(copyRef) || changed;
                continue;
            }

            QList<Graphics*> copies;
            for (const Graphics* layer : topLayers) {
                if (!layer)
                    continue;
                // The copy gets its own id from the project's counter and starts inactive, but
                // takes name, type, colour and show state from the Top layer.
                auto* copy = new Graphics();
                copy->setId(project.nGraphihcessMaxNum++);
                copy->setName(layer->getName());
                copy->setType(layer->getType());
                copy->setColor(layer->getColor());
                copy->setActiveState(false);
                copy->setShowState(layer->getShowState());
                std::vector<std::string> uuids;
                for (const std::string& uuid : layer->getMeshesUuidList()) {
                    Mesh* mesh = scene->getMeshById(uuid);
                    Mesh* clone = mesh ? mesh->clone() : nullptr;
                    if (!clone)
                        continue;
                    // The clone hangs below the Bottom node and so follows that coordinate. Its
                    // uuid is listed in the copy because removeSharedBottomCopy finds the meshes
                    // to retire by it.
                    bottomNode->add(clone);
                    uuids.push_back(clone->uuid);
                }
                // A layer whose meshes are all missing or cannot be cloned gets no copy, while the
                // other layers of the source still do.
                if (uuids.empty()) {
                    delete copy;
                    continue;
                }
                copy->setMeshesUuidList(uuids);
                copies.append(copy);
            }
            // Every clone added belongs to a kept copy, so an empty list means nothing was added
            // to the Bottom node for this source and nothing has to be undone.
            if (copies.isEmpty())
                return fail(record, error,
                            tr("The shared PCB Outline could not be copied to the Bottom side."),
                            changed);
            bottom->setGraphics(bottom->getGraphics() + copies);
            // Built from an empty reference so that it names only the new copies.
            copyRef = PCBObjectReference();
            appendGraphicsToReference(copyRef, copies);
            changed = true;
        }
    }
    // Marks the project once for the whole run; early exits do the same through fail.
    if (changed)
        record.markChanged();
    return true;
}
