#pragma once
// The PCB layer sources of the open project: static functions over the
// project's PCB part and the scene, no instance. Each function group lives
// in a file of its own (PCBSourceClassify.cpp, PCBSourceRegistration.cpp,
// PCBSourceReferences.cpp). Main thread only; nothing throws.
//
// The open project comes from ProjectManager, the scene from
// WorkspaceServices::get(); unbound, there is no scene and the scene steps
// are skipped.

#include "pcb/model/PCBEnums.h"
#include "pcb/model/PCBObjectReference.h"

#include <QList>
#include <QString>

class Graphics;
class PCBSourceRecord;
class ProjectInfo;
class SchemeInfoPCB;

class PCBSourceService
{
public:
    PCBSourceService() = delete;

    // Which derived PCB layer the layer is; 0 when it is none. The workflow
    // makes no derived layers yet (registration pins, board outline).
    static int derivedLayerKind(const Graphics* layer)
    {
        (void)layer;
        return 0;
    }

    // --- classification ---
    // The proposed side and type of a layer file; `conflicting` when the
    // evidence of suffix, content and name disagrees.
    struct Classification
    {
        PCBSourceSide side = PCBSourceSide::Unknown;
        PCBLayerType layerType = PCBLayerType::Unknown;
        bool conflicting = false;

        bool operator==(const Classification& other) const
        {
            return side == other.side && layerType == other.layerType &&
                   conflicting == other.conflicting;
        }
    };
    // Reads at most the first 64 KiB of the file; a missing or unreadable
    // file gives no content evidence.
    static Classification classifyFile(const QString& path);
    // The suffix is one the PCB import takes as a layer file.
    static bool hasPCBLayerSuffix(const QString& path);

    // --- registration ---
    // Records a freshly imported file as a source of the open project's PCB
    // part: `layers` are the scene layers the import made for it (may be
    // empty); an empty `originalPath`/`originalFileName` and a null
    // `contentHash` are taken from the file. False, with nothing changed,
    // for a file with no layers and no layer suffix, or a read-only part.
    static bool registerSource(const QString& path, const QList<Graphics*>& layers,
                               const QString& originalPath = QString(),
                               const QString& originalFileName = QString(),
                               const QString& contentHash = QString());
    static bool mappingNeedsReview(PCBSourceSide side, PCBLayerType type);
    static PCBExecutionSide executionSide(PCBSourceSide side);
    // Derives the board mode from the counting sources, then the machining
    // side of drills and shared outlines from it.
    static void refreshBoardMode(SchemeInfoPCB& pcb);
    static bool isMachiningEligible(const PCBSourceRecord& record);

    // The canonical path if there is one, else the absolute one, cleaned.
    static QString normalizedSourcePath(const QString& path);
    // Lower-case hex SHA-256 of the whole file; empty when unreadable.
    static QString contentSha256(const QString& path);
    // Adds the layers' ids and mesh uuids the reference lacks; a reference
    // that then names something is Valid.
    static void appendGraphicsToReference(PCBObjectReference& reference,
                                          const QList<Graphics*>& layers);
    // "basic" or "pad" from a mesh name's last "--" part; else empty.
    static QString importedLayerRole(const QString& meshName);

    // --- scene layers of a reference ---
    // The PCB layers of the project the reference designates, by id or by
    // a mesh uuid, each once, in coordinate-system and layer order.
    static QList<Graphics*> graphicsForReference(const ProjectInfo& project,
                                                 const PCBObjectReference& reference);
};
