// The control panel around a job's start and end: the wizard's Run and
// Start wait while the Device page sends a job, and the user hears when
// the machine has finished one.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "ui/jobsetup/MachiningTaskManager.h"
#include "widgets/MyMessageBox.h"

#include <QLabel>
#include <QProgressBar>

void ControlWidgetDisplayPanel::setRunPreparing(bool preparing)
{
    m_runPreparing = preparing;
    if (m_taskManager)
        m_taskManager->setRunHeld(preparing);
    updateUiState();
}

void ControlWidgetDisplayPanel::wireJobEnd()
{
    // A job the user stops or ends has not finished, whatever its line.
    connect(this, &ControlWidgetDisplayPanel::sigStopProcess, this,
            [this] { m_jobEnd.onStoppedByUser(); });
    connect(this, &ControlWidgetDisplayPanel::sigAbortProcess, this,
            [this] { m_jobEnd.onStoppedByUser(); });
}

void ControlWidgetDisplayPanel::showJobFinished()
{
    m_progressBar->setValue(100);
    m_progressValue->setText(QStringLiteral("100%"));
    m_remainingTime->setText(MachiningProgressTracker::formatRemainingTimeDisplay(0));
    updateProgressUI(1.0f);
    const QString elapsed =
        MachiningProgressTracker::formatElapsedWallClockDisplay(m_elapsed.seconds());
    const QString text =
        tr("The machine has finished the job \"%1\" in %2.").arg(m_nameLabel->text(), elapsed);
    if (m_jobFinishedBox)
        m_jobFinishedBox->close();
    // Not modal: the machine and the page stay in reach under it.
    auto* box = new MyMessageBox(MyMessageBox::Information, tr("Job Finished"), text,
                                 QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("JobFinishedBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, box, &QObject::deleteLater);
    box->setWindowModality(Qt::NonModal);
    box->show();
    m_jobFinishedBox = box;
}
