#pragma once
// The six assist switches of the control panel's direct-run page
// (AssistSwitchSet.h): a click sends the machine the command that turns
// the function's automatic mode on or off, and every status record sets
// the switches from the modes the machine reports, except a switch the
// user clicked less than two seconds ago.

#include "ui/jobsetup/AssistSwitchSet.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

class PanelAssistSwitches : public QObject
{
    Q_OBJECT

public:
    // Binds the switches found under `root` by their object names.
    explicit PanelAssistSwitches(QWidget* root);

    void setClock(std::shared_ptr<TimerClock> clock) { m_switches.setClock(std::move(clock)); }
    void updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut, bool antiStatic,
                            bool delayRecord)
    {
        m_switches.updateSwitchStatus(vacuum, blow, bedClean, extOut, antiStatic, delayRecord);
    }
    // The modes of one status record.
    void followStatus(const CNCStatus& status) { m_switches.followStatus(status); }
    void markWidgetAsOperated(QObject* widget) { m_switches.markWidgetAsOperated(widget); }
    bool shouldUpdateWidget(QObject* widget) const { return m_switches.shouldUpdateWidget(widget); }

signals:
    void sigExecCommand(QString command);

private:
    AssistSwitchSet m_switches;
};
