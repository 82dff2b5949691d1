#pragma once
// Picks cutters of the official cutter-library groups for the processes of
// a PCB project: engraving tools (and a 1.0 mm corn bit) for copper
// isolation, solder-mask removers, drills for holes and dowel pins, corn
// bits for slots and the board outline. Chooses ids only and stores
// nothing. Static functions; main thread only.

#include "pcb/model/PCBEnums.h"
#include "pcb/services/toolpath/PCBCopperToolRecommendation.h"
#include "pcb/services/toolpath/PCBToolRole.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Scene;

class ProjectInfo;
class Tool;
class Tools;

class PCBToolRecommendationService
{
public:
    PCBToolRecommendationService() = delete;

    // Group names (equal, any case) or tool-name parts (contained, any case)
    // that mark corn bits and solder-mask removers.
    static const QStringList& cornBitNames();
    static const QStringList& solderMaskRemoverNames();

    // A size of 0 or less asks for 2.0 mm dowel-pin drills and 1.0 mm slot
    // and outline cutters, and for the first candidate of the other roles.
    // Empty when nothing fits.
    static QString recommendToolId(PCBToolRole role, double sizeMm);
    // To 0.01 mm, halves away from zero; 0 for anything not positive and
    // finite.
    static double roundedHoleSizeMm(double sizeMm);
    // The widest of the 0.6, 1.0 and 1.5 mm corn bits that leaves the slot
    // `kMillingMarginMm` to pocket (a bit as wide as the slot would find
    // nothing to cut in it); empty where none does.
    static QString recommendSlotToolId(double slotWidthMm);
    // A hole or slot at least this much wider than a milling cutter is
    // pocketed by it; a round hole less wider is plunged.
    static constexpr double kMillingMarginMm = 0.012;

    // `progress` (may be empty) hears the suitability analysis'
    // percentages, synchronously.
    static PCBCopperToolRecommendation
    recommendCopperTools(Scene* scene, const ProjectInfo& info, PCBExecutionSide side,
                         const std::function<void(int)>& progress);

    // The cutters of the groups that serve the role, in library order.
    static QList<Tool> candidateToolsForRole(const QList<Tools>& groups, PCBToolRole role);
    // The first candidate of that size (the first one at all for a size of
    // 0 or less); a tool with an empty id when none.
    static Tool toolForRole(const QList<Tools>& groups, PCBToolRole role, double sizeMm);
    // The width an engraving tool cuts at that depth, capped at its
    // diameter; +infinity when its tip, angle or the depth is unusable.
    static double engravingWidthAtDepth(const Tool& tool, double depthMm);
};
