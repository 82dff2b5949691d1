// The older operation-details dialog and a second work-origin dialog, built
// hidden with the panel and wired like its own controls: their run choice,
// work origin and commands leave through the panel's signals. The page
// never shows them.

#include "ui/device/ControlWidgetDisplayPanel.h"

#include "ui/jobsetup/OperationDetailsCfgWorkOriginDlg.h"
#include "ui/jobsetup/OperationDetailsDlg.h"

void ControlWidgetDisplayPanel::__setupOperationDetailsDialogs()
{
    m_operationDetailsDlg = new OperationDetailsDlg(this);
    m_operationDetailsDlg->hide();
    m_operationDetailsDlg->setClock(m_clock);
    connect(m_operationDetailsDlg, &OperationDetailsDlg::sigRunAllConfig, this,
            &ControlWidgetDisplayPanel::sigRunConfig);
    connect(m_operationDetailsDlg, &OperationDetailsDlg::sigWorkOriginConfigured, this,
            &ControlWidgetDisplayPanel::onSetWorkOrigin);
    connect(m_operationDetailsDlg, &OperationDetailsDlg::sigExecCommand, this,
            &ControlWidgetDisplayPanel::sigExecCommand);

    // Without a parent it is a window of its own; the panel deletes it.
    m_workOriginCfgDlg = new OperationDetailsCfgWorkOriginDlg(nullptr);
    connect(this, &QObject::destroyed, m_workOriginCfgDlg, &QObject::deleteLater);
    connect(m_workOriginCfgDlg, &OperationDetailsCfgWorkOriginDlg::sigAnchorConfigured, this,
            &ControlWidgetDisplayPanel::onSetWorkOrigin);
    connect(m_workOriginCfgDlg, &OperationDetailsCfgWorkOriginDlg::sigXYZProbe, this,
            &ControlWidgetDisplayPanel::sigExecCommand);
}
