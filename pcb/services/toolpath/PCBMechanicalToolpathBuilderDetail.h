#pragma once
// The mechanical builder's own rules: which groups and outlines are
// machined, where their geometry comes from, how a group's holes split
// into drilled, pocketed and dowel-pin holes, and the three operation
// factories.

#include "model/Tool.h"
#include "pcb/model/PCBEnums.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Scene;

class Paths;
class PCBDrillFeatureInfo;
class PCBDrillGroupInfo;
class PCBLayerStrategyInfo;
class PCBObjectReference;
class PCBOutlineFallbackState;
class PCBSourceRecord;
class SchemeInfoPCB;
struct ProjectInfo;

class PCBMechanicalToolpathBuilderDetail
{
public:
    PCBMechanicalToolpathBuilderDetail() = delete;

    // One hole group made ready for its operations; each list holds every
    // mesh id once, in the order the features give them.
    struct DrillGroupPathInput
    {
        Tool tool;
        double toolDiameterMm = -1.0;
        QStringList drillMeshIds;  // plunge-drilled with the tool
        QStringList pocketMeshIds; // milled as pockets
        QStringList pinMeshIds;    // dowel-pin holes, always drilled
    };

    // The stock's height: the board's thickness.
    static double stockThickness(const ProjectInfo& project);
    // How far a cut through the board goes past its bottom face, into the
    // spoil board: only a cut that leaves the board cuts its edge clean
    // (a hole) or frees it (the outline).
    static double breakthroughMm();
    // How deep the outline is cut: through the board by the breakthrough.
    static double outlineEndDepth(double thickness);
    // How deep a hole or slot through the board is made with `tool`: past
    // the board's thickness by the drill's point, so that its full
    // diameter leaves the board, and by a breakthrough beyond.
    static double throughHoleEndDepth(double thickness, const Tool& tool);
    // Enabled, machined and not Disabled.
    static bool isMachinedFallback(const PCBOutlineFallbackState& state);

    // A two-sided board's outline is always cut from the Bottom.
    static PCBExecutionSide outlineExecutionSide(const SchemeInfoPCB& pcb, PCBExecutionSide side);
    static bool isLayerEnabled(const SchemeInfoPCB& pcb, PCBExecutionSide side,
                               PCBLayerType layerType);
    static bool hasEnabledDrillStrategy(const SchemeInfoPCB& pcb);
    static bool hasEnabledOutlineStrategy(const SchemeInfoPCB& pcb);
    static bool isEnabledDrillGroup(const SchemeInfoPCB& pcb, const PCBDrillGroupInfo& group);
    static bool referencesSameGeometry(const PCBObjectReference& a, const PCBObjectReference& b);
    static bool isRegistrationPinFeature(const SchemeInfoPCB& pcb,
                                         const PCBDrillFeatureInfo& feature);
    // The process's Dowel Pins depth, -1 for a value that is not a number;
    // without one, the default depth for the pins' `drill` (null: none
    // known).
    static double registrationPinEndDepth(const SchemeInfoPCB& pcb, PCBExecutionSide side,
                                          const Tool* drill = nullptr);
    // 8 mm into the spoil board below, no deeper than the flute of the
    // pins' `drill` (null or without a flute: 8 mm), so that the shipped
    // drills take the shipped depth.
    static double defaultRegistrationPinDepth(const Tool* drill);
    // What keeps pin holes `depth` deep off the flute of `drill`: the
    // refusal the user reads, empty when the flute holds them.
    static QString pinDepthBeyondFluteText(double depth, const Tool& drill);

    static void appendReferenceMeshes(Scene* scene, const ProjectInfo& project,
                                      const PCBObjectReference& reference, QStringList& ids,
                                      QSet<QString>& seen);
    static QStringList referenceMeshes(Scene* scene, const ProjectInfo& project,
                                       const QList<PCBObjectReference>& references);
    // "the 0.55 mm slot at X12.30 Y4.00": a hole or slot by its size and
    // its centre in its side's frame (its size alone without a scene); an
    // entry of several, each where it is ("2 holes of 0.6 mm at X40.00
    // Y47.00, X60.00 Y47.00"), `several` then set.
    static QString featureText(Scene* scene, const ProjectInfo& project, PCBExecutionSide side,
                               const PCBDrillFeatureInfo& feature, bool* several = nullptr);
    // The one mesh that represents a manual outline on that side.
    static QStringList fallbackOutlineMeshes(Scene* scene, const ProjectInfo& project,
                                             const PCBOutlineFallbackState& state,
                                             PCBExecutionSide side);
    // The source's "--basic" layers when it has any, else all its layers;
    // never a "--pad" layer (markers in any letter case).
    static QStringList sourceBasicMeshes(Scene* scene, const ProjectInfo& project,
                                         const PCBSourceRecord& source, PCBExecutionSide side);
    static QStringList mappedOutlineMeshes(Scene* scene, const ProjectInfo& project,
                                           const PCBLayerStrategyInfo& process,
                                           PCBExecutionSide side);
    // The enabled manual outline of the board's outline side, or null.
    static const PCBOutlineFallbackState* activeOutlineOverride(const SchemeInfoPCB& pcb);
    // An Outline process' geometry: the manual override's when there is
    // one, else its mapped layers'.
    static QStringList outlineProcessMeshes(Scene* scene, const ProjectInfo& project,
                                            const PCBLayerStrategyInfo& process,
                                            PCBExecutionSide side);

    static bool loadTool(const QString& toolId, const QString& label, Tool& tool, QString* error);
    // A drill's drill diameter, an engraver's tip, else the diameter.
    static double effectiveToolDiameter(const Tool& tool);
    static bool prepareDrillGroupPathInput(Scene* scene, const ProjectInfo& project,
                                           const PCBDrillGroupInfo& group,
                                           DrillGroupPathInput& input, QString* error,
                                           bool withGeometry);
    static bool validateMappedOutline(Scene* scene, const ProjectInfo& project,
                                      const PCBLayerStrategyInfo& process, PCBExecutionSide side,
                                      QString* error, bool withGeometry);
    static bool validateFallbackOutline(Scene* scene, const ProjectInfo& project,
                                        const PCBOutlineFallbackState& state, PCBExecutionSide side,
                                        QString* error, bool withGeometry);

    // The operations, owned by the caller.
    static Paths* createRoundDrillPath(const PCBDrillGroupInfo& group, const Tool& tool,
                                       const QStringList& meshIds, double endDepthMm, bool isPin);
    static Paths* createSlotPocketPath(const PCBDrillGroupInfo& group, const Tool& tool,
                                       const QStringList& meshIds, double endDepthMm);
    // Null when the tool cannot be loaded.
    static Paths* createOutlinePath(const QStringList& meshIds, const QString& toolId,
                                    PCBExecutionSide side, double endDepthMm, bool withTabs,
                                    QString* error);
};
