#include "ui/device/PanelJobProgress.h"

#include "ui/device/ControlPanelForm.h"
#include "ui/device/ControlPanelParts.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/HeaderProgramTime.h"
#include "ui/device/JobProgressEstimate.h"
#include "ui/device/PanelMachineControls.h"
#include "ui/device/PanelPreviewPlayer.h"
#include "ui/device/PanelStatusReadOuts.h"
#include "ui/device/PanelTaskFlowHost.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "widgets/MyMessageBox.h"

#include <QLabel>
#include <QProgressBar>
#include <QSlider>

#include <algorithm>
#include <cmath>

PanelJobProgress::PanelJobProgress(ControlWidgetDisplayPanel* panel, const ControlPanelForm& form,
                                   const ControlPanelParts& parts)
    : QObject(panel), m_panel(panel), m_form(form), m_parts(parts)
{
    // A job the user stops or ends has not finished, whatever its line.
    connect(panel, &ControlWidgetDisplayPanel::sigStopProcess, this,
            [this] { m_jobEnd.onStoppedByUser(); });
    connect(panel, &ControlWidgetDisplayPanel::sigAbortProcess, this,
            [this] { m_jobEnd.onStoppedByUser(); });
}

void PanelJobProgress::refreshMapping()
{
    GCodeGLWidget* preview = m_form.preview;
    if (preview->getGCodeType() != 0)
        preview->setRotaryMoveSpeed(1800.0f);
    else
        preview->setFastMoveSpeed(m_parts.controls->rapidMoveSpeed());
    m_estimatedSeconds = preview->GetEstimatedTotalCuttingTime();
    const std::vector<std::int32_t> lines = preview->mappingLineAtSecondSnapshot();
    m_tracker.resetFromMapping(std::vector<int>(lines.begin(), lines.end()));
    // The preview's simulation tells which line runs when; the program's
    // own time, where its header gives one, tells how long the whole job
    // takes on the machine.
    m_programSeconds = programSecondsFromHeader(m_form.gcodeText->getFirstLines());
    if (m_programSeconds > 0.0)
        m_tracker.stretchTimeline(std::max(1, static_cast<int>(std::lround(m_programSeconds))));
    // Before the start the whole job is what remains.
    if (!m_runStarted)
        showWholeJobTime();
}

void PanelJobProgress::showWholeJobTime()
{
    const double seconds = m_programSeconds > 0.0 ? m_programSeconds : m_estimatedSeconds;
    const int whole = static_cast<int>(std::lround(std::max(0.0, seconds)));
    m_form.remainingTime->setText(whole > 0
                                      ? MachiningProgressTracker::formatRemainingTimeDisplay(whole)
                                      : QStringLiteral("0m"));
}

int PanelJobProgress::programEndLine(int total) const
{
    if (m_tracker.isValid())
        return m_tracker.timelineRuns().back().line;
    return total;
}

void PanelJobProgress::onStatus(const CNCStatus& status)
{
    // A machine that reports its play again is back, whatever the link's
    // own signals said. The blank record a new link's start-up puts in
    // (state unknown) is no report of the machine's.
    const bool fromTheMachine = status.state != CNCState::Unknown;
    if ((m_link == Link::Back && fromTheMachine) || (m_link == Link::Lost && status.playing))
        reportLinkBack(status);
    m_panel->setCurrentState(status.state);
    m_parts.controls->setCurrentLine(status.currentLine);
    emit m_panel->sigUpdateZMaxDelta(status.zMaxDelta);
    m_parts.readOuts->showStatus(status);
    emit m_panel->sigUpdateToolInfo(status.tool);
    emit m_panel->sigUpdateFeedState(status.feed);
    emit m_panel->sigUpdateLaserState(status.laser);
    emit m_panel->sigUpdateSpindleState(status);
    m_parts.taskFlow->followWorkOrigin(status);
    // While a load runs the worker owns the preview's program.
    GCodeGLWidget* preview = m_form.preview;
    const int total = preview->isLoading() ? 0 : preview->getTotalLines();
    if (m_link != Link::Up) {
        // Records while the link is down (the state reset as it is torn
        // down, or as the next link starts) say nothing of the job: its
        // read-outs keep where it was.
        m_panel->updateUiState();
        return;
    }
    if (status.playing && total > 0) {
        showJobProgress(status, total);
    } else {
        m_parts.player->setEnabled(true);
        // The job is over: its preparations no longer apply.
        if (m_jobShown)
            m_panel->setPreparationStatus(false, false, false);
        if (m_jobEnd.settle(m_jobShown, status.state))
            showJobFinished();
        if (m_jobShown)
            m_jobThroughLoss = false; // its end was seen
        m_jobShown = false;
        m_runStarted = false;
    }
    m_panel->updateUiState();
}

void PanelJobProgress::showJobProgress(const CNCStatus& status, int total)
{
    m_jobShown = true;
    if (!m_runStarted) {
        m_jobThroughLoss = false;
        m_tracker.resetRuntime();
        m_elapsed.reset();
    }
    m_runStarted = true;

    const qint64 now = m_clock->now();
    const int line = status.currentLine;
    const float override = static_cast<float>(status.feed.scalePercent);
    // Time counts only while the machine really cuts.
    const bool accumulate = allowProgressAccumulate(status);
    m_elapsed.onRecord(now, accumulate);
    const int endLine = programEndLine(total);
    m_jobEnd.onPlaying(line, endLine);
    const float jobSeconds =
        m_programSeconds > 0.0 ? static_cast<float>(m_programSeconds) : m_estimatedSeconds;
    const JobProgressEstimate estimate =
        estimateJobProgress(m_tracker, now, accumulate, line, endLine, override, jobSeconds);
    // The whole job shows only once the machine reports its end.
    const int percent = std::min(99, static_cast<int>(100.0f * estimate.fraction + 0.5f));
    m_lastShown = {percent, line, total};
    m_form.progressValue->setText(QStringLiteral("%1%").arg(percent));
    m_form.progressBar->setValue(percent);
    m_form.playLines->setText(QStringLiteral("%1/%2").arg(line).arg(total));
    m_form.gcodeText->setCurrentGCodeLine(line);
    m_form.elapsedTime->setText(
        MachiningProgressTracker::formatElapsedWallClockDisplay(m_elapsed.seconds()));
    m_form.remainingTime->setText(
        MachiningProgressTracker::formatRemainingTimeDisplay(estimate.remainingSeconds));
    GCodeGLWidget* preview = m_form.preview;
    if (preview->displayMode() != GCodeGLWidget::Machining)
        preview->setDisplayMode(GCodeGLWidget::Machining);
    m_parts.player->showProgress(estimate.fraction);
    m_parts.player->setEnabled(false);
    // The first motion line itself is left to the whole drawing: before it
    // nothing is cut yet.
    if (m_form.gcodeText->getStartLineNo() < line && line <= total)
        preview->setDisplayLines(line);
}

void PanelJobProgress::forgetRun()
{
    m_jobThroughLoss = false;
    m_tracker.resetFromMapping({});
    m_elapsed.reset();
    m_runStarted = false;
}

void PanelJobProgress::showIdle()
{
    m_form.progressBar->setValue(0);
    m_form.progressValue->setText(QStringLiteral("0%"));
    m_form.elapsedTime->setText(QStringLiteral("0s"));
    showWholeJobTime();
}

void PanelJobProgress::reset()
{
    forgetRun();
    GCodeGLWidget* preview = m_form.preview;
    preview->setDisplayMode(GCodeGLWidget::Preview);
    preview->updateMachiningProgress(0.0f);
    preview->setDisplayLines(0);
    preview->showAllPaths();
    m_form.playSlider->setValue(0);
    m_form.gcodeText->setCurrentGCodeLine(0);
    showIdle();
}

void PanelJobProgress::resetForNewLink()
{
    if (!m_jobThroughLoss)
        reset();
}

void PanelJobProgress::showJobFinished()
{
    m_form.progressBar->setValue(100);
    m_form.progressValue->setText(QStringLiteral("100%"));
    m_form.remainingTime->setText(MachiningProgressTracker::formatRemainingTimeDisplay(0));
    m_parts.player->showProgress(1.0f);
    const QString elapsed =
        MachiningProgressTracker::formatElapsedWallClockDisplay(m_elapsed.seconds());
    const QString text =
        ControlWidgetDisplayPanel::tr("The machine has finished the job \"%1\" in %2.")
            .arg(m_form.name->text(), elapsed);
    if (m_jobFinishedBox)
        m_jobFinishedBox->close();
    // Not modal: the machine and the page stay in reach under it.
    auto* box =
        new MyMessageBox(MyMessageBox::Information, ControlWidgetDisplayPanel::tr("Job Finished"),
                         text, QMessageBox::Ok, m_panel->window());
    box->setObjectName(QStringLiteral("JobFinishedBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, box, &QObject::deleteLater);
    box->setWindowModality(Qt::NonModal);
    box->show();
    m_jobFinishedBox = box;
}

void PanelJobProgress::onLinkLost()
{
    if (!m_jobShown || m_link == Link::Lost)
        return;
    m_link = Link::Lost;
    m_jobThroughLoss = true;
    // The console keeps it after the box is closed.
    m_form.gcodeText->appendMdiLog(
        ControlWidgetDisplayPanel::tr("Link lost during the job \"%1\" at %2% (line %3 of %4); "
                                      "the machine's state is not known.")
            .arg(m_form.name->text())
            .arg(m_lastShown.percent)
            .arg(m_lastShown.line)
            .arg(m_lastShown.total),
        MdiError);
    showLinkNotice(
        "JobLinkLostBox", ControlWidgetDisplayPanel::tr("Link Lost"),
        ControlWidgetDisplayPanel::tr(
            "The link to the machine was lost during the job \"%1\", at %2% (line %3 of %4). "
            "What the machine does now is not known: it may still be cutting, or it may have "
            "stopped. The job stays loaded; reconnect to see where the machine stands.")
            .arg(m_form.name->text())
            .arg(m_lastShown.percent)
            .arg(m_lastShown.line)
            .arg(m_lastShown.total));
}

void PanelJobProgress::onLinkRestored()
{
    if (m_link == Link::Lost)
        m_link = Link::Back;
}

void PanelJobProgress::reportLinkBack(const CNCStatus& status)
{
    m_link = Link::Up;
    if (status.playing) {
        m_form.gcodeText->appendMdiLog(
            ControlWidgetDisplayPanel::tr("The machine is still running the job \"%1\".")
                .arg(m_form.name->text()),
            MdiInfo);
        showLinkNotice("JobLinkBackBox", ControlWidgetDisplayPanel::tr("Link Restored"),
                       ControlWidgetDisplayPanel::tr(
                           "The link to the machine is back, and it is still running the job "
                           "\"%1\": its progress follows again.")
                           .arg(m_form.name->text()));
        return;
    }
    // Not an end the machine reported: no finished box, and the read-outs
    // keep where the job was last seen.
    m_jobShown = false;
    m_runStarted = false;
    m_form.gcodeText->appendMdiLog(
        ControlWidgetDisplayPanel::tr("The job \"%1\" was interrupted at %2% (line %3 of %4); "
                                      "it stays loaded to start again.")
            .arg(m_form.name->text())
            .arg(m_lastShown.percent)
            .arg(m_lastShown.line)
            .arg(m_lastShown.total),
        MdiError);
    showLinkNotice(
        "JobLinkBackBox", ControlWidgetDisplayPanel::tr("Link Restored"),
        ControlWidgetDisplayPanel::tr(
            "The link to the machine is back, and it is not running the job \"%1\" any more: "
            "the job was interrupted at %2% (line %3 of %4), when the link was lost. What the "
            "machine did after that is not known. The job stays loaded: check the part and the "
            "machine's position, then start it again from the panel.")
            .arg(m_form.name->text())
            .arg(m_lastShown.percent)
            .arg(m_lastShown.line)
            .arg(m_lastShown.total));
    m_form.progressValue->setText(QStringLiteral("%1%").arg(m_lastShown.percent));
    m_form.progressBar->setValue(m_lastShown.percent);
}

void PanelJobProgress::showLinkNotice(const char* name, const QString& title, const QString& text)
{
    if (m_linkBox)
        m_linkBox->close();
    // Not modal, as the finished box: the page stays in reach under it.
    auto* box =
        new MyMessageBox(MyMessageBox::Warning, title, text, QMessageBox::Ok, m_panel->window());
    box->setObjectName(QLatin1String(name));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, box, &QObject::deleteLater);
    box->setWindowModality(Qt::NonModal);
    box->show();
    m_linkBox = box;
}
