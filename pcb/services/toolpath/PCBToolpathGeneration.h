#pragma once
// The road by which a PCB project becomes machining operations: the checks
// the wizard asks before generating, the copper-isolation pockets and the
// builders' operations, each tagged with its side and layer and named by
// machining step, the coordinate made active for each while the generators
// run, and the commit into the Top and Bottom machining coordinates. One
// object per PCB strategy; it also carries the static analyses of a side's
// copper. Main thread only.
//
// A run keeps the coordinates' former operations until it commits: prepare
// detaches them (their toolpath meshes hidden), a commit deletes them once
// the new ones are stored, and a restore after any failure puts them back.

#include "pcb/model/PCBEnums.h"
#include "pcb/services/toolpath/PCBCopperClearanceAnalysis.h"
#include "pcb/services/toolpath/PCBCopperToolSuitability.h"
#include "pcb/services/toolpath/PCBWideToolCoverage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <unordered_map>

class SchemeScenePort;
using PcbSceneContext = SchemeScenePort;
class PCBLayerStrategyInfo;
class Paths;
class Scene;
class ProjectInfo;
class Tool;

class PCBToolpathGeneration
{
public:
    PCBToolpathGeneration() = default;
    // Operations still detached are deleted, their meshes with them.
    ~PCBToolpathGeneration();
    PCBToolpathGeneration(const PCBToolpathGeneration&) = delete;
    PCBToolpathGeneration& operator=(const PCBToolpathGeneration&) = delete;

    // Every enabled process can be generated, its geometry read in `scene`
    // (none without one); on failure `side` and `layer` (each may be null)
    // name the failing process.
    bool canGenerate(Scene* scene, QString* error, PCBExecutionSide* side,
                     PCBLayerType* layer) const;
    // The same checks without any scene geometry (the outline previews they
    // resolve still live in `scene`).
    bool canGenerateConfiguration(Scene* scene, QString* error) const;

    // `interaction` must outlive this generation (see preparedWith).
    bool prepare(PcbSceneContext* interaction, QString* error);
    // The new operations in generation order, built from the meshes of
    // `scene`, owned by the caller; empty on failure, nothing left over.
    QList<Paths*> createPaths(Scene* scene, QString* error);
    bool activateForPath(Paths* path, PcbSceneContext* interaction, QString* error);
    // All or nothing: on failure nothing is stored and the operations stay
    // with the caller.
    bool commitPaths(QList<Paths*>& paths, PcbSceneContext* interaction, QString* error);
    void finish();
    bool failureOrigin(const Paths* path, PCBExecutionSide& side, PCBLayerType& layer) const;
    // After a failure: the former operations back in their coordinates,
    // their toolpaths shown as they were, and the coordinate current before
    // the run active again.
    void restoreBeforeGenerationCoordinate(PcbSceneContext* interaction);

    bool isPrepared() const { return prepared; }

    // Rebuilds the hidden meshes the PCB operations select and the scene
    // file never holds (outline-filtered copies, outline representations)
    // under the ids they had, for every enabled process and outline state.
    // True when it made any.
    static bool restoreHiddenGeometry(Scene* scene, ProjectInfo& project);

    // Trigger mode when `minToolTriggerWidthMm` is above 0: the first
    // width below it ends the measurement. Otherwise per copper contour.
    static PCBCopperClearanceAnalysis analyzeCopperClearance(Scene* scene, const ProjectInfo& info,
                                                             PCBExecutionSide side,
                                                             double maxRelevantWidthMm,
                                                             double minToolTriggerWidthMm);
    // Candidates widest first; `progress` (may be empty) hears 5 to 95,
    // synchronously.
    static PCBCopperToolSuitability
    analyzeCopperToolSuitability(Scene* scene, const ProjectInfo& info, PCBExecutionSide side,
                                 const QList<double>& candidateWidthsMm, double coverageWidthMm,
                                 const std::function<void(int)>& progress);
    static PCBWideToolCoverage analyzeWideToolCoverage(Scene* scene, const ProjectInfo& info,
                                                       PCBExecutionSide side,
                                                       double toolDiameterMm);

private:
    bool runChecks(Scene* scene, QString* error, PCBExecutionSide* side, PCBLayerType* layer,
                   bool withGeometry) const;
    // The board on its stock and clear of the dowel pins.
    static bool boardPlacementHolds(Scene* scene, const ProjectInfo& project, QString* error,
                                    PCBExecutionSide* side, PCBLayerType* layer);
    static bool validateCopperStrategy(Scene* scene, const ProjectInfo& project,
                                       const PCBLayerStrategyInfo& process, QString* error,
                                       bool withGeometry);
    static bool loadCopperTools(const PCBLayerStrategyInfo& process, QList<Tool>& tools,
                                QString* error);
    static bool collectProcessCopperMeshes(Scene* scene, const ProjectInfo& project,
                                           const PCBLayerStrategyInfo& process,
                                           QStringList& meshIds, QString* error);
    // Deletes the detached operations and their meshes.
    void dropDetached(PcbSceneContext* interaction);
    // Gives the detached operations back to their coordinates, their
    // meshes shown as they were; those of a coordinate that is gone are
    // deleted. Without a context no mesh is shown or deleted.
    void reattachDetached(PcbSceneContext* interaction);

    QHash<const Paths*, PCBExecutionSide> sides;
    QHash<const Paths*, PCBLayerType> layerTypes;
    int beforeGenerationCoordinate = 0;
    bool prepared = false;
    // The context of the last prepare, which the destructor gives the
    // detached operations back through; it outlives this generation.
    PcbSceneContext* preparedWith = nullptr;
    // The former operations of coordinates 0 and 1 while a run goes, and
    // the visibility their toolpath meshes had.
    QList<Paths*> detached[2];
    std::unordered_map<std::string, bool> detachedMeshVisibility;
};
