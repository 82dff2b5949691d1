#pragma once
// The control panel's host of the machining-task flow: the job wizard on
// the page of the table diagram, entered by Start, by a shortcut button on
// one page, or again after 3D probing; its requests turned into the
// panel's run configurations and work-origin command; its way out; the
// diagram following the machine's work origin; and the hold of the
// wizard's Run while the Device page sends a job. The panel owns one.

#include "machine/protocol/CNCStatus.h"
#include "ui/device/DiagramOriginFollow.h"
#include "ui/device/WorkOriginWatch.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QObject>

class ControlWidgetDisplayPanel;
struct ControlPanelForm;
struct ControlPanelParts;

class PanelTaskFlowHost : public QObject
{
    Q_OBJECT

public:
    PanelTaskFlowHost(ControlWidgetDisplayPanel* panel, const ControlPanelForm& form,
                      const ControlPanelParts& parts);

    void start();
    void resume(MachiningTaskManager::ResumeMode mode);
    void openShortcutPage(MachiningTaskManager::TaskPage page,
                          MachiningTaskManager::PageEntrySource source);
    void exit();
    bool isActive() const { return m_active; }
    // The job has started on the machine: the flow ends with it when
    // `exitFlow`.
    void jobStarted(bool exitFlow);
    // The machine link is gone: what the wizard kept for this machine goes
    // and the flow ends.
    void forgetMachine();
    void afterJobLoaded();
    void followWorkOrigin(const CNCStatus& status);
    // The link went: the origin the machine reports when it is back is
    // checked against the one it held.
    void linkLost();
    // Empty while a job may start on the machine's origin; else why not.
    QString originRefusal() const;

    void setWorkOrigin(int anchorIndex, double x, double y);
    // Why that origin may not be set: the loaded job would leave the
    // machine's travel from it (JobTravelGuard). Empty: it may.
    QString workOriginRefusal(int anchorIndex, double x, double y) const;
    void runScanMargin();
    void runAutoLeveling(int nx, int ny, int clearanceHeight, int zProbeOriginRef,
                         double zProbeOffsetX, double zProbeOffsetY);
    void runZProbe(int originRef, double offsetX, double offsetY);
    void runJob();
    void allowDirectRun(bool allowed);

    // The Device page prepares a job (its upload, the tool question): the
    // wizard's Run and Start wait until it is sent or given up.
    void setRunPreparing(bool preparing);
    bool isRunPreparing() const { return m_runPreparing; }

private:
    // The flow's pages: the diagram over the wizard, the wizard's stack on
    // its first page, and Run Directly for a three-axis job only.
    void enter(bool fourAxis);
    void setWorkPointFieldsEnabled(bool enabled);

    ControlWidgetDisplayPanel* m_panel;
    const ControlPanelForm& m_form;
    const ControlPanelParts& m_parts;
    bool m_active = false;
    bool m_runPreparing = false;
    DiagramOriginFollow m_diagramOrigin;
    DiagramOriginFollow m_shownOrigin; // the origin the summaries show
    WorkOriginWatch m_originWatch;
};
