// The control panel's 3D probing, the camera's probe resolution before the
// probing page opens, and the vision calibration.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "ui/device/ControlPanelForm.h"
#include "ui/device/PanelProbeResolution.h"
#include "ui/device/PanelProbing.h"
#include "ui/device/PanelTaskFlowHost.h"
#include "ui/device/PanelVisionCalibration.h"

#include <QStackedWidget>

// Passes probing requests, progress and results to m_parts.probing and calibration events to
// m_parts.vision. A click on the probe button first goes to m_parts.resolution, so the camera's
// resolution is requested before any probing cycle. Cycles then arrive through the requested slots
// and end in either stopProcess3DProbeState or finished3DProbe. Leaving the probing page is
// decided here, by whether the task manager holds a suspended session.
void ControlWidgetDisplayPanel::sltBtn3DProbeClicked()
{
    setMachineVideoResolutionForProbe();
}

void ControlWidgetDisplayPanel::setMachineVideoResolutionForProbe()
{
    m_parts.resolution->request();
}

void ControlWidgetDisplayPanel::slt3DProbeRequested(int tabIndex, int modeId, double x, double y,
                                                    double z, double d)
{
    m_parts.probing->requestCycle(tabIndex, modeId, x, y, z, d);
}

void ControlWidgetDisplayPanel::slt3DProbeXYZRequested(double height, double diameter, bool buffer)
{
    m_parts.probing->requestXyzProbe(height, diameter, buffer);
}

void ControlWidgetDisplayPanel::slt3DProbeProgress()
{
    m_parts.probing->showProgress();
}

void ControlWidgetDisplayPanel::stopProcess3DProbeState()
{
    m_parts.probing->endFailed();
}

void ControlWidgetDisplayPanel::finished3DProbe()
{
    m_parts.probing->endSucceeded();
}

void ControlWidgetDisplayPanel::on_btnTxt_3DProbeCancel_clicked()
{
    __exit3DProbeTaskFlow(MachiningTaskManager::ResumeMode::RestoreCaptured);
}

// Probing may have interrupted a machining task. If so, that task is resumed in the given mode and
// the page changes below are skipped; otherwise the panel returns to its first main page and the
// MDI page.
void ControlWidgetDisplayPanel::__exit3DProbeTaskFlow(MachiningTaskManager::ResumeMode mode)
{
    if (m_form->taskManager->hasSuspendedSession()) {
        __resumeMachiningTaskFlow(mode);
        return;
    }
    m_form->mainPages->setCurrentIndex(0);
    m_form->showControlPage("page_MDI");
    // Must follow the page change, because the enable rules read which control page is in front.
    updateUiState();
}

void ControlWidgetDisplayPanel::prepareMachineRecognition(int probeType)
{
    m_parts.probing->prepareRecognition(probeType);
}

void ControlWidgetDisplayPanel::moveToMachineRecognitionPoint(const MachineRecognitionPoint& point,
                                                              int probeTool)
{
    m_parts.probing->moveToRecognitionPoint(point, probeTool);
}

// Asks a static function, so the answer does not depend on m_parts.vision.
bool ControlWidgetDisplayPanel::isVisionCalibrationSupported() const
{
    return PanelVisionCalibration::currentModelSupported();
}

void ControlWidgetDisplayPanel::updateVisionCalibrationUi()
{
    m_parts.vision->updateUi();
}

void ControlWidgetDisplayPanel::on_btnTxt_VisionCal_clicked()
{
    m_parts.vision->openPage();
}

void ControlWidgetDisplayPanel::on_btnCancelVCal_clicked()
{
    m_parts.vision->cancel();
}

void ControlWidgetDisplayPanel::on_btnStartVCal_clicked()
{
    m_parts.vision->start();
}

void ControlWidgetDisplayPanel::onVisionCalibrationFinished(bool succeeded, QString message)
{
    m_parts.vision->finished(succeeded, message);
}
