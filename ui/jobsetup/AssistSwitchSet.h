#pragma once
// The machine's six assist switches as a page holds them: vacuum, air
// blow, bed cleaning, the external output, static removal and time-lapse
// recording. A click turns the function's automatic mode on or off by its
// command; every status record sets the switches from the modes the
// machine reports, except a switch the user clicked within the hold-off (a
// record that left the machine before the click still shows the old
// mode). Setting a switch from a record sends nothing. The control panel's
// direct-run page, the job wizard's assist page and the operation-details
// dialog each hold one over their own check boxes.

#include "base/TimerClock.h"
#include "ui/jobsetup/OperatedWidgetHoldOff.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QObject;
struct CNCStatus;

class AssistSwitchSet
{
public:
    // In the order vacuum, blow, bed clean, external output, anti-static,
    // time-lapse; a null box is left out.
    using Boxes = std::array<QCheckBox*, 6>;

    explicit AssistSwitchSet(const Boxes& boxes);

    void setClock(std::shared_ptr<TimerClock> clock) { m_holdOff.setClock(std::move(clock)); }
    // A click turned `box` on or off: its command goes to `send`, then the
    // box is marked as operated. False for a box that is none of the set's.
    bool click(const QObject* box, bool on, const std::function<void(const QString&)>& send);
    void updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut, bool antiStatic,
                            bool delayRecord);
    // The modes of one status record.
    void followStatus(const CNCStatus& status);
    void markWidgetAsOperated(const QObject* widget) { m_holdOff.markWidgetAsOperated(widget); }
    bool shouldUpdateWidget(const QObject* widget) const
    {
        return m_holdOff.shouldUpdateWidget(widget);
    }

private:
    Boxes m_boxes;
    OperatedWidgetHoldOff m_holdOff;
};
