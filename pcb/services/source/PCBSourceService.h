#pragma once
// The PCB layer sources of the open project: static functions over the
// project's PCB part and the scene, no instance. Each function group lives
// in a file of its own (PCBSourceClassify.cpp, PCBSourceRegistration.cpp,
// PCBSourceReferences.cpp). Main thread only; nothing throws.
//
// The project is handed to each function that uses it: its record alone to
// those that only read it or leave the changed mark to their caller, the
// record with its changed mark (ProjectRecord) to those that mark it. The
// scene, its camera and the workspace's scene work are handed the same way,
// as a scene context (the workspace's port) or the scene itself. Without
// one the scene steps are skipped.

#include "pcb/model/PCBAlignmentDatumPair.h"
#include "pcb/model/PCBEnums.h"
#include "pcb/model/PCBObjectReference.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class Coordinates;
class Graphics;
class SchemeScenePort;
using PcbSceneContext = SchemeScenePort;
class Mesh;
class Scene;
namespace glm {
struct AABB;
}
class PCBSourceRecord;
class ProjectRecord;
class ProjectInfo;
class SchemeInfoPCB;

class PCBSourceService
{
public:
    PCBSourceService() = delete;

    // --- derived layers and registration pins (PCBDerivedLayers.cpp,
    // PCBRegistrationPins.cpp) ---
    // The layers the program builds itself, told by their meshes' id prefix.
    enum class DerivedLayer {
        None = 0,
        RegistrationPins = 1,
        TopOutline = 2,
        BottomOutline = 3,
    };
    // "pcb-derived-<n>:".
    static QString derivedMeshPrefix(DerivedLayer layer);
    // None for a null layer or one none of whose meshes has a prefix.
    static DerivedLayer derivedLayerKind(const Graphics* layer);
    // The first such layer in coordinate and layer order, or null.
    static Graphics* derivedLayer(const ProjectInfo& project, DerivedLayer layer);
    // Creates the layer in its home coordinate when missing (Top; Bottom
    // for the Bottom outline) and gives it the meshes; a default name
    // brought up to date marks the project changed.
    static void registerDerivedLayer(const ProjectRecord& record, DerivedLayer layer,
                                     const QStringList& meshIds);
    // Takes every such layer out of its coordinate; the meshes stay.
    static void removeDerivedLayer(ProjectInfo& project, DerivedLayer layer);
    static void setDerivedLayerVisible(ProjectInfo& project, DerivedLayer layer, bool visible);
    // The same in the open project, for the outline previews: they are
    // resolved, and their layer registered, wherever the board is read,
    // from a project handed read-only.
    static void registerDerivedLayer(DerivedLayer layer, const QStringList& meshIds);
    // Grows whenever a derived layer is renamed, gets other meshes, is
    // removed or changes visibility; pages compare it with what they saw.
    static int derivedLayerRevision();
    // A layer still carrying a default name takes the current translation;
    // true when it was renamed. Names the user gave are kept.
    static bool normalizeDerivedLayerName(Graphics* layer, DerivedLayer kind);

    static bool hasEditableRegistrationPins(const ProjectInfo& project);
    // The pin meshes live in `scene`, under the node of the project's Top
    // coordinate: with no scene there are none.
    // The pins become meshes the user can move (adopting saved meshes by
    // uuid); true when they are editable now, the project marked changed
    // when they became so.
    static bool materializeRegistrationPins(const ProjectRecord& record, Scene* scene);
    // Reads the pin meshes' positions back; true, the project marked
    // changed, when the pin state changed.
    static bool synchronizeEditableRegistrationPins(const ProjectRecord& record, Scene* scene);
    static void showEditableRegistrationPins(const ProjectInfo& project, Scene* scene, bool visible,
                                             bool pickable);
    // Back to the parameter layout: the pin meshes are parked outside the
    // saved scene, and operations that machine them lose their toolpaths.
    static void resetRegistrationPinsToParameters(ProjectInfo& project, Scene* scene);
    // The group node of the pin meshes under the Top coordinate, or null.
    static Mesh* editableRegistrationPinGroup(const ProjectInfo& project, Scene* scene);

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
    // The layers' meshes are read in `scene` (none without one).
    static bool registerSource(ProjectInfo& project, Scene* scene, const QString& path,
                               const QList<Graphics*>& layers,
                               const QString& originalPath = QString(),
                               const QString& originalFileName = QString(),
                               const QString& contentHash = QString());
    static bool mappingNeedsReview(PCBSourceSide side, PCBLayerType type);
    static PCBExecutionSide executionSide(PCBSourceSide side);
    // Derives the board mode from the counting sources, then the machining
    // side of drills and shared outlines from it.
    static void refreshBoardMode(SchemeInfoPCB& pcb);
    // The side a shared outline is cut from, and a Shared drill file drilled
    // from, on a board of `mode`; Unassigned for an unknown mode.
    static PCBExecutionSide sharedOutlineSide(PCBBoardMode mode);
    static PCBExecutionSide sharedDrillSide(PCBBoardMode mode);
    // Whether the source has layers in the machining coordinate of `side`:
    // its own side's, a shared outline's on Top and its Bottom copy, a
    // Shared drill file's where it is drilled from.
    static bool machinedOnSide(const PCBSourceRecord& source, PCBExecutionSide side);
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

    // --- import (PCBSourceImport.cpp) ---
    // How an incoming file compares with a same-named source.
    enum class ContentMatch {
        DifferentContent = 1,
        UnverifiedContent = 2,
    };
    // (existing source's original path, incoming source key, match): true
    // imports the incoming file beside the existing source.
    using DuplicateCallback = std::function<bool(const QString&, const QString&, ContentMatch)>;
    // Files chosen by the user into the open project. In a PCB project each
    // file (or layer entry of a ZIP archive) becomes a source; elsewhere the
    // files only go to the scene import. `messages` (may be null) receives
    // at most 20 HTML fragments and one note. True when the PCB part changed.
    static bool importFiles(const ProjectRecord& record, PcbSceneContext* interaction,
                            const QList<QString>& paths, QStringList* messages,
                            const DuplicateCallback& onDuplicate = DuplicateCallback());
    // Deletes the sources whose scene layers are all gone; true when any.
    static bool removeOrphanedSources(const ProjectRecord& record, PcbSceneContext* interaction);

    // --- lookup, visibility and selection (PCBSourceVisibility.cpp) ---
    static const PCBSourceRecord* findSourceById(const SchemeInfoPCB& pcb, const QString& sourceId);
    static QList<Graphics*> graphicsForSource(const ProjectInfo& project,
                                              const PCBSourceRecord& source);
    // The shared outline's Bottom copy for the Bottom side, else the
    // source's own layers.
    static QList<Graphics*> graphicsForSourceSide(const ProjectInfo& project,
                                                  const PCBSourceRecord& source,
                                                  PCBExecutionSide side);
    // The layers one machining side's pages show.
    static void applyStrategyVisibility(const ProjectInfo& project, PCBExecutionSide side,
                                        PcbSceneContext* interaction);
    // Every PCB layer as its own show state says.
    static void restoreGraphicsVisibility(const ProjectInfo& project, PcbSceneContext* interaction);
    static void applySourcesVisibility(const ProjectInfo& project, PCBExecutionSide side,
                                       const QStringList& sourceIds, PcbSceneContext* interaction);
    // The mapping page: the sources the user did not hide.
    static void applyMappingVisibility(const ProjectInfo& project,
                                       const QSet<QString>& hiddenSourceIds,
                                       PcbSceneContext* interaction);
    static void selectSourceGraphics(const ProjectInfo& project, const QString& sourceId,
                                     PcbSceneContext* interaction);

    // --- deletion and legacy recovery (PCBSourceDeletion.cpp) ---
    // The source, its scene layers (its shared Bottom copy's too) and its
    // mentions in the layer strategies. False, with nothing changed, for an
    // unknown id, no scene context or a read-only part.
    static bool deleteSource(const ProjectRecord& record, const QString& sourceId,
                             PcbSceneContext* interaction);
    // A PCB project saved before its layers were sources: one source per
    // file the scene's layers came from, marked for review. Also brings
    // derived layer names up to date. True when anything changed.
    static bool recoverLegacySources(ProjectInfo& project);

    // --- restoring lost sublayers (PCBSublayerRestore.cpp) ---
    enum class SublayerRestoreOutcome {
        NothingRestored = 0,
        Restored = 1,
        Refused = 2,
    };
    // `path` holds the same content as `source`: the sublayers the user
    // deleted from the scene are parsed again and put back with the
    // placement the remaining layers show. A refusal (with `error`) changes
    // nothing; `changed` is set when the record was rewritten.
    static SublayerRestoreOutcome restoreMissingGerberSublayers(ProjectInfo& project,
                                                                const QString& path,
                                                                PCBSourceRecord& source,
                                                                PcbSceneContext* interaction,
                                                                QString* error, bool& changed);
    // --- how a Gerber source's strokes are read (PCBStrokeReading.cpp) ---
    // A layer of `layerType` has its strokes read as their centre lines:
    // an outline, or any layer of a .gko file (the reader's own rule).
    static bool strokesReadAsCentreLines(const PCBSourceRecord& source, PCBLayerType layerType);
    // The source's layers were read for a layer of `readFor` (Unknown: as
    // the reader took the file's name). When its layer type wants the
    // other reading, the Gerber file at `path` (the content it was imported
    // from) is read again and its outlines take the place of the old ones
    // under the layers' group meshes; a shared Bottom copy takes copies of
    // them where it stands (dropped, to be made again, when its layers no
    // longer match). False, with nothing changed, when no other reading is
    // wanted, or the file is unreadable or changed, or the layers no longer
    // match the file's: `refusal` (may be null) then says why in a sentence
    // naming the file (`shownPath`, else `path`), or is empty when no file
    // was to be read.
    static bool readStrokesForRole(const ProjectRecord& record, PcbSceneContext* interaction,
                                   PCBSourceRecord& source, PCBLayerType readFor,
                                   const QString& path, QString* refusal = nullptr,
                                   const QString& shownPath = QString());
    // The same from the file the source was imported from: the file at its
    // original path, or its entry of the archive it came in, unpacked again.
    static bool readStrokesForRole(const ProjectRecord& record, PcbSceneContext* interaction,
                                   PCBSourceRecord& source, PCBLayerType readFor,
                                   QString* refusal = nullptr);
    // An Outline source not named .gko whose layers hold a stroked line's
    // two edges (one outline within another, never farther from it than a
    // stroke is wide), as projects saved before outlines were read along
    // their lines hold them.
    static bool outlineHoldsStrokeEdges(const ProjectInfo& project, Scene* scene,
                                        const PCBSourceRecord& source);
    struct SavedOutlineReading
    {
        QStringList readAgain; // the files read again along their lines
        QStringList refused;   // a paragraph for each that could not be
    };
    // Every such outline of the open project read again along its line, as
    // the mapping reads it, and then every operation of the two sides is to
    // be generated again. One whose file is gone or changed keeps what it
    // has and is told in `refused`.
    static SavedOutlineReading readSavedOutlinesAlongTheirLines(const ProjectRecord& record,
                                                                PcbSceneContext* interaction);

    // World matrices of the mesh's ancestors, the mesh and its subtree
    // brought up to date, from the root down.
    static void syncMeshHierarchy(Mesh* mesh);

    // --- Top and Bottom placement (PCBSourcePlacement.cpp) ---
    // Every mapped layer into its side's machining coordinate (Top id 0,
    // Bottom id 1, created when missing), the Bottom side mirrored once
    // and the shared outline copied to it. False with `error` on failure;
    // a failure that changed anything still marks the project changed.
    static bool reconcileCoordinatePlacement(const ProjectRecord& record,
                                             PcbSceneContext* interaction,
                                             QString* error = nullptr);
    static Coordinates* ensureMachiningCoordinate(ProjectInfo& project, PCBExecutionSide side,
                                                  PcbSceneContext* interaction);
    // Mirrors the Bottom layers left-right, as one step of the undo history
    // (which marks `project` changed when it runs) unless `recordStep` is
    // false (taking the mirror back before layers move). True when a mesh
    // was mirrored.
    static bool mirrorBottomPlacement(const ProjectRecord& record,
                                      const QList<Graphics*>& bottomLayers,
                                      PcbSceneContext* interaction, Scene* scene,
                                      bool recordStep = true);
    // The layers' meshes (derived layers left out) that no other of them
    // contains, in layer order.
    static QList<Mesh*> rootMeshesOfGraphics(const QList<Graphics*>& layers, Scene* scene);
    // Extends `box` by those roots' world bounds, brought up to date; true
    // when the box is then valid.
    static bool layerRootsWorldBounds(const QList<Graphics*>& layers, Scene* scene, glm::AABB& box);

    // --- the shared outline's Bottom copy (PCBSharedOutline.cpp) ---
    // Keeps a copy of every shared outline's layers in the Bottom machining
    // coordinate and drops copies no longer wanted.
    static bool synchronizeSharedOutlineRepresentations(const ProjectRecord& record,
                                                        PcbSceneContext* interaction,
                                                        QString* error = nullptr);
    // Deletes the copy's layers and meshes and clears the reference; true
    // when it named something.
    static bool removeSharedBottomCopy(ProjectInfo& project, PCBObjectReference& reference,
                                       PcbSceneContext* interaction);

    // --- scene layers of a reference ---
    // The PCB layers of the project the reference designates, by id or by
    // a mesh uuid, each once, in coordinate-system and layer order.
    static QList<Graphics*> graphicsForReference(const ProjectInfo& project,
                                                 const PCBObjectReference& reference);

    // --- the alignment datum pair and the execution side (PCBDatumPair.cpp) ---
    // One datum per side for the automatic alignment: from the outline
    // matching when a Ready Outline source has a reference, otherwise the
    // Top layers' rectangle carried from the Top placement to the Bottom
    // one. `usesSharedTopReference` (may be null) tells which.
    static PCBAlignmentDatumPair alignmentDatumPair(const ProjectInfo& project, Scene* scene,
                                                    bool* usesSharedTopReference);
    // Makes the side's machining coordinate the active one of the project
    // and the scene and turns the camera to it; false, with no coordinate
    // touched, when that cannot be done.
    static bool activateExecutionSide(const ProjectRecord& record, PCBExecutionSide side,
                                      PcbSceneContext* interaction);
    // Turns the context's camera only: from above for Top, from below for
    // Bottom.
    static void applyExecutionView(PCBExecutionSide side, PcbSceneContext* interaction);
};
