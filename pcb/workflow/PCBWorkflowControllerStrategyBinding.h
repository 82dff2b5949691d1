#pragma once
// What the wizard's controller does to the project and the scene for a
// strategy page, as free functions. Main thread only.

class SchemeScenePort;
using PcbSceneContext = SchemeScenePort;
class PCBStrategyWidget;
class ProjectInfo;
class SchemeInfoPCB;

// Every copper process forgets its tools: a new board outline changes the
// area they were recommended for.
void resetCopperToolSelection(SchemeInfoPCB& pcb);
// The page's side of `project` alone in the scene, or only its current
// layer's sources when the page asks for that; nothing without an
// interaction.
void applyStrategyPageVisibility(const ProjectInfo& project, const PCBStrategyWidget& page,
                                 PcbSceneContext* interaction);
