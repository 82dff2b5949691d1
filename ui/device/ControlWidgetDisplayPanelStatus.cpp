// The control panel's status side: the status tiles and the popups' parts
// of every record; the job's progress read-outs, the text pages' highlight
// and the preview's drawn part while the machine plays a job; the tool to
// confirm before a job; and which controls the machine's state leaves in
// reach.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/CircularControlWidget.h"
#include "ui/device/JobProgressEstimate.h"
#include "ui/device/JogAreaRule.h"
#include "ui/device/ProgramTime.h"
#include "ui/device/ToolConfirmRule.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* made = new QLabel(text, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

} // namespace

void ControlWidgetDisplayPanel::buildProgressArea(QBoxLayout* into)
{
    m_playSlider = new QSlider(Qt::Horizontal, this);
    m_playSlider->setObjectName(QStringLiteral("sliderGcodePlay"));
    m_playSlider->setRange(0, 1000);
    into->addLayout(buildPlayerRow(m_playSlider));

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("widget_Containers_Strage"));
    auto* column = new QVBoxLayout(area);
    auto* head = new QHBoxLayout;
    head->addWidget(label(area, "label_Processing", tr("Processing progress")));
    head->addStretch();
    m_openButton = new QPushButton(tr("Open"), area);
    m_openButton->setObjectName(QStringLiteral("btnOpenGCode"));
    head->addWidget(m_openButton);
    column->addLayout(head);

    auto* body = new QHBoxLayout;
    m_thumbnailLabel = label(area, "lblThumbnail", QString());
    m_thumbnailLabel->setFixedSize(96, 96);
    m_thumbnailLabel->setAlignment(Qt::AlignCenter);
    body->addWidget(m_thumbnailLabel);
    auto* facts = new QGridLayout;
    m_nameLabel = label(area, "lblGCodeName", tr("N/A"));
    facts->addWidget(m_nameLabel, 0, 0, 1, 4);
    // The line read-out is kept but not shown, as on the full panel.
    QLabel* linesCaption = label(area, "label_linenumber", tr("Number of lines:"));
    m_playLines = label(area, "lblGCodePlayLines", QStringLiteral("0/0"));
    linesCaption->hide();
    m_playLines->hide();
    facts->addWidget(linesCaption, 1, 0);
    facts->addWidget(m_playLines, 1, 1);
    facts->addWidget(label(area, "label_progress", tr("Progress\uFF1A")), 2, 0);
    m_progressValue = label(area, "lblProgressValue", QStringLiteral("0%"));
    facts->addWidget(m_progressValue, 2, 1, 1, 3);
    m_progressBar = new QProgressBar(area);
    m_progressBar->setObjectName(QStringLiteral("progressBar_Process"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(8);
    facts->addWidget(m_progressBar, 3, 0, 1, 4);
    facts->addWidget(label(area, "label_elatime", tr("Elapsed time:")), 4, 0);
    m_elapsedTime = label(area, "lblElaTime", QStringLiteral("0h0m0s"));
    facts->addWidget(m_elapsedTime, 4, 1);
    facts->addWidget(label(area, "label_esttime", tr("Remaining time:")), 4, 2);
    m_remainingTime = label(area, "lblEstTime", QStringLiteral("0h0m0s"));
    facts->addWidget(m_remainingTime, 4, 3);
    facts->setColumnStretch(1, 1);
    facts->setColumnStretch(3, 1);
    // The job's controls: one button pauses and resumes, End aborts the
    // job, Stop halts the machine at once.
    auto* controls = new QHBoxLayout;
    auto control = [area](const char* name, const QString& tip) {
        auto* button = new QPushButton(area);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(tip);
        button->setMinimumSize(30, 30);
        return button;
    };
    m_pauseButton = control("btnImgProgressPause", tr("Pause"));
    m_endButton = control("btnImgProgressEnd", tr("End"));
    m_stopButton = control("btnImgProgressStop", tr("Stop"));
    m_stopButton->setFixedWidth(32);
    m_endButton->setEnabled(false);
    controls->addWidget(m_pauseButton);
    controls->addWidget(m_endButton);
    controls->addWidget(m_stopButton);
    controls->addStretch();
    facts->addLayout(controls, 5, 0, 1, 4);
    body->addLayout(facts, 2);
    column->addLayout(body);
    into->addWidget(area);
}

void ControlWidgetDisplayPanel::refreshProgressMapping()
{
    if (m_glWidget->getGCodeType() != 0)
        m_glWidget->setRotaryMoveSpeed(1800.0f);
    else
        m_glWidget->setFastMoveSpeed(m_rapidMoveSpeed);
    m_estimatedSeconds = m_glWidget->GetEstimatedTotalCuttingTime();
    const std::vector<std::int32_t> lines = m_glWidget->mappingLineAtSecondSnapshot();
    m_progressTracker.resetFromMapping(std::vector<int>(lines.begin(), lines.end()));
    // The preview's simulation tells which line runs when; the program's
    // own time, where its header gives one, tells how long the whole job
    // takes on the machine.
    m_programSeconds = programSecondsFromHeader(m_gcodeMdi->getFirstLines());
    if (m_programSeconds > 0.0)
        m_progressTracker.stretchTimeline(
            std::max(1, static_cast<int>(std::lround(m_programSeconds))));
}

int ControlWidgetDisplayPanel::programEndLine(int total) const
{
    if (m_progressTracker.isValid())
        return m_progressTracker.timelineRuns().back().line;
    return total;
}

void ControlWidgetDisplayPanel::slotUpdateStatusData(const CNCStatus& status)
{
    m_currentState = status.state;
    m_currentLine = status.currentLine;
    emit sigUpdateZMaxDelta(status.zMaxDelta);
    m_statusReadOuts.showStatus(status);
    emit sigUpdateToolInfo(status.tool);
    emit sigUpdateFeedState(status.feed);
    emit sigUpdateLaserState(status.laser);
    emit sigUpdateSpindleState(status);
    followWorkOriginOnDiagram(status);
    // While a load runs the worker owns the preview's program.
    const int total = m_glWidget->isLoading() ? 0 : m_glWidget->getTotalLines();
    if (status.playing && total > 0) {
        showJobProgress(status, total);
    } else {
        setPreviewPlayerEnabled(true);
        // The job is over: its preparations no longer apply.
        if (m_jobProgressShown)
            setPreparationStatus(false, false, false);
        if (m_jobEnd.settle(m_jobProgressShown, status.state))
            showJobFinished();
        m_jobProgressShown = false;
        m_progressRunStarted = false;
    }
    updateUiState();
}

void ControlWidgetDisplayPanel::showJobProgress(const CNCStatus& status, int total)
{
    m_jobProgressShown = true;
    if (!m_progressRunStarted) {
        m_progressTracker.resetRuntime();
        m_elapsed.reset();
    }
    m_progressRunStarted = true;

    const qint64 now = nowMs();
    const int line = status.currentLine;
    const float override = static_cast<float>(status.feed.scalePercent);
    // Time counts only while the machine really cuts.
    const bool accumulate = allowProgressAccumulate(status);
    m_elapsed.onRecord(now, accumulate);
    const int endLine = programEndLine(total);
    m_jobEnd.onPlaying(line, endLine);
    const float jobSeconds =
        m_programSeconds > 0.0 ? static_cast<float>(m_programSeconds) : m_estimatedSeconds;
    const JobProgressEstimate estimate = estimateJobProgress(m_progressTracker, now, accumulate,
                                                             line, endLine, override, jobSeconds);
    const float fraction = estimate.fraction;
    const int remaining = estimate.remainingSeconds;
    // The whole job shows only once the machine reports its end.
    const int percent = std::min(99, static_cast<int>(100.0f * fraction + 0.5f));
    m_progressValue->setText(QStringLiteral("%1%").arg(percent));
    m_progressBar->setValue(percent);
    m_playLines->setText(QStringLiteral("%1/%2").arg(line).arg(total));
    m_gcodeMdi->setCurrentGCodeLine(line);
    m_elapsedTime->setText(
        MachiningProgressTracker::formatElapsedWallClockDisplay(m_elapsed.seconds()));
    m_remainingTime->setText(MachiningProgressTracker::formatRemainingTimeDisplay(remaining));
    if (m_glWidget->displayMode() != GCodeGLWidget::Machining)
        m_glWidget->setDisplayMode(GCodeGLWidget::Machining);
    updateProgressUI(fraction);
    setPreviewPlayerEnabled(false);
    // The first motion line itself is left to the whole drawing: before it
    // nothing is cut yet.
    if (m_gcodeMdi->getStartLineNo() < line && line <= total)
        m_glWidget->setDisplayLines(line);
}

void ControlWidgetDisplayPanel::resetWidgetStatus()
{
    m_progressTracker.resetFromMapping({});
    m_elapsed.reset();
    m_progressRunStarted = false;
    m_glWidget->setDisplayMode(GCodeGLWidget::Preview);
    m_glWidget->updateMachiningProgress(0.0f);
    m_glWidget->setDisplayLines(0);
    m_glWidget->showAllPaths();
    m_playSlider->setValue(0);
    m_gcodeMdi->setCurrentGCodeLine(0);
    m_progressBar->setValue(0);
    m_progressValue->setText(QStringLiteral("0%"));
    m_elapsedTime->setText(QStringLiteral("0s"));
    m_remainingTime->setText(QStringLiteral("0m"));
}

void ControlWidgetDisplayPanel::updateProgressUI(float fraction)
{
    if (m_playSlider->isSliderDown())
        return;
    const QSignalBlocker quiet(m_playSlider);
    m_playSlider->setValue(static_cast<int>(fraction * 1000.0f));
}

void ControlWidgetDisplayPanel::on_sliderGcodePlay_sliderPressed()
{
    qDebug() << "Slider pressed, dragging started" << m_glWidget->isPlaying();
    m_wasPlayingBeforeDrag = m_glWidget->isPlaying();
    if (m_wasPlayingBeforeDrag)
        m_glWidget->playPreview(false);
}

void ControlWidgetDisplayPanel::on_sliderGcodePlay_valueChanged(int value)
{
    qDebug() << "on_sliderGcodePlay_valueChanged"
             << "start" << value;
    if (!m_playSlider->isSliderDown())
        return;
    m_glWidget->setDisplayProgress(static_cast<float>(value) / 1000.0f);
    m_glWidget->update();
}

void ControlWidgetDisplayPanel::on_sliderGcodePlay_sliderReleased()
{
    qDebug() << "Slider released, dragging ended" << m_wasPlayingBeforeDrag;
    if (m_wasPlayingBeforeDrag)
        m_glWidget->playPreview(true);
}

void ControlWidgetDisplayPanel::setPreviewPlayerEnabled(bool enabled)
{
    // The play button is found by its pointer: its object name follows
    // the preview's playing state.
    m_playButton->setEnabled(enabled);
    m_playSlider->setEnabled(enabled);
    for (const char* name :
         {"btnPlayToStart", "btnPlayToEnd", "btnPlaySpeedUp", "btnPlaySpeedDown"})
        if (auto* control = findChild<QPushButton*>(QLatin1String(name)))
            control->setEnabled(enabled);
}

int ControlWidgetDisplayPanel::tipForCurrentTool(int currentTool, QString& tip)
{
    return toolToConfirm(m_gcodeMdi->parseFirst100LinesCommands(), currentTool, m_toolNames, tip);
}

ParsedMachineStatus ControlWidgetDisplayPanel::parseMachineStatus(const QByteArray& data)
{
    return ::parseMachineStatus(data);
}
