#pragma once
// The board-outline choice of each side kept in step with the generated
// outline layers. Static functions over the PCB part and the scene each is
// handed (the outline meshes and previews live there; without one nothing
// is detected, resolved or deleted); main thread only.

#include "pcb/model/PCBAlignmentDatumPair.h"
#include "pcb/model/PCBEnums.h"
#include "pcb/services/outline/PCBOutlineViewState.h"

#include <QList>
#include <QString>
#include <QStringList>

class SchemeScenePort;
using PcbSceneContext = SchemeScenePort;
class PCBOutlineFallbackState;
class PCBSourceRecord;
class ProjectInfo;
class Scene;
class SchemeInfoPCB;

class PCBOutlineSelectionService
{
public:
    PCBOutlineSelectionService() = delete;

    // The side whose outline the board is cut by: Top for SingleTop,
    // Bottom for SingleBottom, for DoubleSided the chosen outline side
    // (Top unless Bottom); Unassigned otherwise.
    static PCBExecutionSide outlineSide(const SchemeInfoPCB& pcb);
    // The same side under the name the wizard asks for.
    static PCBExecutionSide sourceSide(const SchemeInfoPCB& pcb);
    // Whether the board mode lets `side` hold the outline choice.
    static bool isConfigurableSide(PCBBoardMode mode, PCBExecutionSide side);
    // Moves the outline side of a double-sided board to `side`, handing
    // machining and the tool over; false when nothing moved. The caller
    // marks the project changed.
    static bool setSourceSide(Scene* scene, ProjectInfo& project, PCBExecutionSide side);
    // The sources the side's outline may come from: every eligible Outline
    // layer when there is one, else the side's cleanly parsed layers with
    // scene geometry; in source order.
    static QStringList selectableSourceIds(const ProjectInfo& project, PCBExecutionSide side);
    // The side's outline source: the one its selected contours lie on, the
    // one remembered for it, else the Outline layer, the ".GTL"/".GBL" file,
    // the first copper layer or the first selectable one; null when none.
    static QString selectedSourceId(const ProjectInfo& project, PCBExecutionSide side);
    // Remembers the user's choice; true when it changed the side's source,
    // which leaves the side's outline unselected and not in use.
    static bool setSelectedSourceId(Scene* scene, ProjectInfo& project, PCBExecutionSide side,
                                    const QString& sourceId);
    // Gives every mesh the pickable flag it had before the outline pick
    // filter, forgets the saved flags and clears the selection.
    static void restoreSelectionFilter(PcbSceneContext* interaction);

    // Takes the board-outline loops of `side` out of the line meshes that
    // `meshIds` names: a mesh of outline loops only is dropped, one with
    // other geometry is replaced by a hidden filtered copy in world
    // coordinates (reused while unchanged), groups give their line meshes.
    // Without an outline the list stays as it was.
    // The meshes are read in, and the copies made in, `scene`.
    static void filterMatchingOutlineGeometry(Scene* scene, const ProjectInfo& project,
                                              PCBExecutionSide side, QStringList& meshIds);

    // Bottom of a double-sided board while Top cuts an outline in use.
    static bool isLockedByTop(const SchemeInfoPCB& pcb, PCBExecutionSide side);
    // Turns outline machining off on the Bottom state.
    static void disableBottomMachining(SchemeInfoPCB& pcb);
    // Leaves only the side's chosen outline source (and what belongs to no
    // source) pickable; an earlier filter is removed first.
    static void applySelectionFilter(const ProjectInfo& project, PcbSceneContext* interaction,
                                     PCBExecutionSide side);
    // Brings the side's outline state in line with the layers, detecting
    // the outline where none is known; `changed` (may be null) says whether
    // anything moved.
    static PCBOutlineViewState synchronize(Scene* scene, ProjectInfo& project,
                                           PCBExecutionSide side, bool* changed);
    // Clears the outline whose generated layer the user deleted; true when
    // it did (the project is then marked changed).
    static bool synchronizeDeletedLayer(Scene* scene, ProjectInfo& project);
    // Clears an editable side's selection: "Missing" when `missing`, else
    // "UserCleared".
    static bool clearSelection(Scene* scene, ProjectInfo& project, PCBExecutionSide side,
                               bool missing);
    static PCBOutlineViewState viewState(Scene* scene, const ProjectInfo& project,
                                         PCBExecutionSide side);
    // Configurable, the outline source side and not under the Top lock.
    static bool isEditableSide(const SchemeInfoPCB& pcb, PCBExecutionSide side);

    // The canvas selection's meshes on the side's chosen source.
    static int currentSelectionCount(const ProjectInfo& project, PcbSceneContext* interaction,
                                     PCBExecutionSide side);
    // Makes the selected contour (or nested pair) the side's outline, in
    // use and machined; false with a sentence for the user otherwise, the
    // state left as it was.
    static bool useCurrentSelection(ProjectInfo& project, PcbSceneContext* interaction,
                                    PCBExecutionSide side, QString* error);
    // Makes the box around every layer's copper (grown by the copper box
    // margin) the side's single-line outline, in use and machined; false
    // with a sentence for the user where the board has an Outline file or
    // no copper to draw it around, the state left as it was.
    static bool useCopperBox(Scene* scene, ProjectInfo& project, PCBExecutionSide side,
                             QString* error);
    // Single or double line on an editable side; true when it changed.
    static bool setMode(Scene* scene, ProjectInfo& project, PCBExecutionSide side,
                        PCBOutlineFallbackMode mode);
    // The outline source side's machining switch and cutting tool; true
    // when changed.
    static bool setMachiningEnabled(ProjectInfo& project, PCBExecutionSide side, bool enabled);
    static bool setTool(ProjectInfo& project, PCBExecutionSide side, const QString& toolId);

    // The side's stored state, appended ("Missing", disabled, DoubleLine,
    // fresh ids) when the side has none.
    static PCBOutlineFallbackState& ensureFallbackState(SchemeInfoPCB& pcb, PCBExecutionSide side);
    // The side's stored state, or null; never creates one.
    static PCBOutlineFallbackState* fallbackState(SchemeInfoPCB& pcb, PCBExecutionSide side);
    static const PCBOutlineFallbackState* fallbackState(const SchemeInfoPCB& pcb,
                                                        PCBExecutionSide side);
    // Some source is an Outline layer fit for machining.
    static bool hasMappedOutline(const SchemeInfoPCB& pcb);
    // The key of the side's remembered source and detection entry: the
    // state's id, or "top"/"bottom" without one.
    static QString selectionKey(const PCBOutlineFallbackState* state, PCBExecutionSide side);
    // Records on the enabled outline choice of the outline side that a
    // generated outline layer exists for `side` (Top or Bottom); the
    // project is marked changed when that record changes.
    static void markGeneratedLayer(SchemeInfoPCB& pcb, PCBExecutionSide side);
    // The enabled outline choice of the outline side says a generated
    // outline layer exists that the project no longer holds.
    static bool generatedLayerMissing(const ProjectInfo& project);

    // One closed contour per side, drawn by the sources in `scene`, with
    // compatible dimensions: the pair whose smaller bounding box is largest,
    // mapped Outline layers before inferred contours. Reads the sources and
    // the scene and changes neither.
    static PCBAlignmentDatumPair resolveAlignmentDatumPair(Scene* scene,
                                                           const QList<PCBSourceRecord>& sources);
};
