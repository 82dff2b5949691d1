#pragma once
// The read-outs of the control panel's job: every status record on the
// panel's side (the status tiles, the popups' parts of it, the diagram's
// work origin), and while the machine plays a job its progress, line,
// elapsed and remaining time, the text pages' highlight and the preview's
// drawn part; the program's time estimate and its seconds-to-lines
// mapping; and the box that says the machine has finished the job. The
// panel owns one.

#include "base/TimerClock.h"
#include "machine/protocol/CNCStatus.h"
#include "ui/device/JobElapsedTime.h"
#include "ui/device/JobEndWatch.h"
#include "ui/jobsetup/MachiningProgressTracker.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>

class ControlWidgetDisplayPanel;
struct ControlPanelForm;
struct ControlPanelParts;

class PanelJobProgress : public QObject
{
    Q_OBJECT

public:
    PanelJobProgress(ControlWidgetDisplayPanel* panel, const ControlPanelForm& form,
                     const ControlPanelParts& parts);

    void onStatus(const CNCStatus& status);
    // The read-outs and the preview back to their idle look.
    void reset();
    // A new program: no run of the last one is counted on.
    void forgetRun();
    // A new link's start-up: the read-outs go back to idle, unless they
    // hold a job the lost link left (followed on, or interrupted at its
    // last progress), which keeps them until it ends or another starts.
    void resetForNewLink();
    // The progress texts at nought, as after a load.
    void showIdle();
    // The job's whole time (the header's, else the preview's estimate) as
    // the time remaining; "0m" with no job.
    void showWholeJobTime();
    // The time estimate and the seconds-to-lines mapping of the program.
    void refreshMapping();

    // The link dropped: while a job was shown, a box says where it stood
    // and that the machine's state is not known, and the read-outs keep
    // the last progress instead of taking the link's silence for an end.
    // Once the link is back, the first status tells whether the machine
    // still runs the job, and a box says so; the job stays loaded either
    // way.
    void onLinkLost();
    void onLinkRestored();
    QDialog* linkNoticeBox() const { return m_linkBox; }

    float estimatedSeconds() const { return m_estimatedSeconds; }
    const MachiningProgressTracker& tracker() const { return m_tracker; }
    QDialog* jobFinishedBox() const { return m_jobFinishedBox; }

    // The clock of the elapsed machining time; the steady system clock
    // unless a test puts in its own.
    void setClock(std::shared_ptr<TimerClock> clock) { m_clock = std::move(clock); }

private:
    void showJobProgress(const CNCStatus& status, int total);
    // The line at which the program's motion is done: the timeline's last
    // line, else the motion count.
    int programEndLine(int total) const;
    // The machine left its play after the program's end: the read-outs
    // show the whole job and a box says so.
    void showJobFinished();
    void showLinkNotice(const char* name, const QString& title, const QString& text);
    // The first status after the link came back.
    void reportLinkBack(const CNCStatus& status);

    ControlWidgetDisplayPanel* m_panel;
    const ControlPanelForm& m_form;
    const ControlPanelParts& m_parts;
    MachiningProgressTracker m_tracker;
    float m_estimatedSeconds = 0.0f;
    // The program's own time from its header; 0 when it gives none.
    double m_programSeconds = 0.0;
    JobEndWatch m_jobEnd;
    QPointer<QDialog> m_jobFinishedBox;
    JobElapsedTime m_elapsed;
    bool m_runStarted = false;
    bool m_jobShown = false;
    // Where the job stood at its last shown status.
    struct LastShown
    {
        int percent = 0;
        int line = 0;
        int total = 0;
    } m_lastShown;
    enum class Link { Up, Lost, Back } m_link = Link::Up;
    // The job shown when the link was lost, until its end is seen, a run
    // starts afresh or another program is loaded.
    bool m_jobThroughLoss = false;
    QPointer<QDialog> m_linkBox;
    std::shared_ptr<TimerClock> m_clock = TimerClock::system();
};
