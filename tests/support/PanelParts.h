#pragma once
// The control panel's widgets as tests reach them: found by the object
// names the panel's form gives them, not through members of the panel.

#include "base/TimerClock.h"
#include "ui/device/ControlPanelVideo.h"
#include "ui/device/PanelAssistSwitches.h"
#include "ui/device/PanelGCodeFile.h"
#include "ui/device/PanelJobProgress.h"
#include "ui/device/PanelJogControls.h"
#include "ui/device/PanelMachineControls.h"
#include "ui/device/PanelPreviewPlayer.h"
#include "ui/device/PanelProbeResolution.h"
#include "ui/device/PanelProbing.h"
#include "ui/device/PanelTaskFlowHost.h"
#include "ui/device/PanelValuePopups.h"
#include "ui/device/PanelVisionCalibration.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/OperationDetailsDlg.h"
#include "ui/jobsetup/Probe3DTaskManager.h"

#include <QObject>
#include <QString>

#include <memory>

template <class T> T* panelChild(const QObject& panel, const char* name)
{
    return panel.findChild<T*>(QLatin1String(name));
}

// The G-code preview beside the camera picture.
inline GCodeGLWidget* panelPreview(const QObject& panel)
{
    return panelChild<GCodeGLWidget>(panel, "gcodeGLWidget");
}

// The program's text view under the console.
inline DisplayGCodeMDIWdg* panelGCodeText(const QObject& panel)
{
    return panelChild<DisplayGCodeMDIWdg>(panel, "widget_GcodeMDI");
}

inline MachineDiagramWidget* panelDiagram(const QObject& panel)
{
    return panelChild<MachineDiagramWidget>(panel, "widget_machineDiagram");
}

// The job wizard on the diagram page (not the spare on the task page).
inline MachiningTaskManager* panelWizard(const QObject& panel)
{
    return panelChild<MachiningTaskManager>(panel, "wgtMachineTaskManager");
}

// The 3D probing wizard on the probing page.
inline Probe3DTaskManager* panelProbeWizard(const QObject& panel)
{
    return panelChild<Probe3DTaskManager>(panel, "widget_3DProbeTaskManager");
}

// The panel's collaborators, each a child of the panel by its name.
inline ControlPanelVideo* panelVideo(const QObject& panel)
{
    return panelChild<ControlPanelVideo>(panel, "panelVideo");
}

inline PanelValuePopups* panelValuePopups(const QObject& panel)
{
    return panelChild<PanelValuePopups>(panel, "panelValuePopups");
}

inline PanelPreviewPlayer& panelPlayer(const QObject& panel)
{
    return *panelChild<PanelPreviewPlayer>(panel, "panelPreviewPlayer");
}

inline PanelJogControls& panelJog(const QObject& panel)
{
    return *panelChild<PanelJogControls>(panel, "panelJogControls");
}

inline PanelProbing& panelProbing(const QObject& panel)
{
    return *panelChild<PanelProbing>(panel, "panelProbing");
}

inline PanelProbeResolution& panelProbeResolution(const QObject& panel)
{
    return *panelChild<PanelProbeResolution>(panel, "panelProbeResolution");
}

inline PanelVisionCalibration& panelVision(const QObject& panel)
{
    return *panelChild<PanelVisionCalibration>(panel, "panelVisionCalibration");
}

inline PanelJobProgress& panelProgress(const QObject& panel)
{
    return *panelChild<PanelJobProgress>(panel, "panelJobProgress");
}

inline PanelMachineControls& panelControls(const QObject& panel)
{
    return *panelChild<PanelMachineControls>(panel, "panelMachineControls");
}

inline PanelTaskFlowHost& panelTaskFlow(const QObject& panel)
{
    return *panelChild<PanelTaskFlowHost>(panel, "panelTaskFlowHost");
}

inline PanelGCodeFile& panelFile(const QObject& panel)
{
    return *panelChild<PanelGCodeFile>(panel, "panelGCodeFile");
}

// Puts `clock` into each of the panel's parts that measures time through
// its own setter: the job's read-outs, the pause button, the camera's
// resolution wait, the probing moves, the value pop-ups, the assist
// switches, the job wizard and the hidden operation-details dialog.
inline void setPanelClock(const QObject& panel, const std::shared_ptr<TimerClock>& clock)
{
    panelProgress(panel).setClock(clock);
    panelControls(panel).setClock(clock);
    panelProbeResolution(panel).setClock(clock);
    panelProbing(panel).setClock(clock);
    panelValuePopups(panel)->setClock(clock);
    panelChild<PanelAssistSwitches>(panel, "panelAssistSwitches")->setClock(clock);
    JobWizardNavigator::of(*panelWizard(panel)).setClock(clock);
    panelChild<OperationDetailsDlg>(panel, "OperationDetailsDlg")->setClock(clock);
}
