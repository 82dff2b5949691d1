#pragma once
// The six assist switches of the control panel's direct-run page: a click
// sends the machine the command that turns the function's automatic mode
// on or off, and every status record sets the switches from the modes the
// machine reports, except a switch the user clicked less than two seconds
// ago (a record that left the machine before the click still shows the
// old mode). Setting a switch from a record never sends anything.

#include "machine/protocol/CNCStatus.h"
#include "ui/jobsetup/OperatedWidgetHoldOff.h"

#include <QObject>
#include <QString>

#include <array>

class QCheckBox;
class QWidget;

class PanelAssistSwitches : public QObject
{
    Q_OBJECT

public:
    // Binds the switches found under `root` by their object names.
    explicit PanelAssistSwitches(QWidget* root);

    void setClock(std::shared_ptr<MonotonicClock> clock) { m_holdOff.setClock(std::move(clock)); }
    void updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut, bool antiStatic,
                            bool delayRecord);
    // The modes of one status record.
    void followStatus(const CNCStatus& status);
    void markWidgetAsOperated(QObject* widget) { m_holdOff.markWidgetAsOperated(widget); }
    bool shouldUpdateWidget(QObject* widget) const { return m_holdOff.shouldUpdateWidget(widget); }

signals:
    void sigExecCommand(QString command);

private:
    struct Switch
    {
        const char* name;
        const char* on;
        const char* off;
        QCheckBox* box = nullptr;
    };
    std::array<Switch, 6> m_switches;
    OperatedWidgetHoldOff m_holdOff;
};
