#pragma once
// The control panel's collaborators, one per concept, as the panel made
// them; each reaches the others it works with through this record. The
// panel owns them all (they are its Qt children).

class ControlPanelVideo;
class MachineController;
class PanelAssistSwitches;
class PanelDirectRunSummary;
class PanelGCodeFile;
class PanelJobProgress;
class PanelJogControls;
class PanelMachineControls;
class PanelPreviewPlayer;
class PanelProbeResolution;
class PanelStatusReadOuts;
class PanelProbing;
class PanelTaskFlowHost;
class PanelValuePopups;
class PanelVisionCalibration;

struct ControlPanelParts
{
    PanelStatusReadOuts* readOuts = nullptr;
    ControlPanelVideo* video = nullptr;
    PanelGCodeFile* file = nullptr;
    PanelPreviewPlayer* player = nullptr;
    PanelJobProgress* progress = nullptr;
    PanelMachineControls* controls = nullptr;
    PanelJogControls* jog = nullptr;
    PanelValuePopups* popups = nullptr;
    PanelAssistSwitches* assist = nullptr;
    PanelTaskFlowHost* taskFlow = nullptr;
    PanelDirectRunSummary* summary = nullptr;
    PanelProbing* probing = nullptr;
    PanelProbeResolution* resolution = nullptr;
    PanelVisionCalibration* vision = nullptr;
    // The machine the panel drives, as its setMachineController was last given.
    MachineController* controller = nullptr;
};
