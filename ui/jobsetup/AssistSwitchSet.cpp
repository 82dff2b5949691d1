/*
 * Links six check boxes to their on and off commands and to the modes in a status record. Position
 * is the only link: box i uses command pair i and mode i, so all three orders must change
 * together. A click sends a command and starts the hold-off, which later status updates respect.
 */
#include "ui/jobsetup/AssistSwitchSet.h"

#include "machine/protocol/CNCStatus.h"

#include <QCheckBox>

namespace {

struct AssistCommands
{
    const char* on;
    const char* off;
};

// In the order of AssistSwitchSet::Boxes.
constexpr AssistCommands kAssistCommands[] = {
    {"M331", "M332"},     {"M331.1", "M332.1"}, {"M331.2", "M332.2"},
    {"M331.3", "M332.3"}, {"M331.4", "M332.4"}, {"M951", "M952"},
};

} // namespace

AssistSwitchSet::AssistSwitchSet(const Boxes& boxes) : m_boxes(boxes)
{
}

bool AssistSwitchSet::click(const QObject* box, bool on,
                            const std::function<void(const QString&)>& send)
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        // Skipping null entries also means a null argument matches nothing and sends nothing.
        if (!m_boxes[i] || m_boxes[i] != box)
            continue;
        // For example, turning on the box at index 2 sends M331.2, and turning it off sends
        // M332.2.
        send(QLatin1String(on ? kAssistCommands[i].on : kAssistCommands[i].off));
        markWidgetAsOperated(box);
        return true;
    }
    return false;
}

void AssistSwitchSet::updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut,
                                         bool antiStatic, bool delayRecord)
{
    const bool modes[] = {vacuum, blow, bedClean, extOut, antiStatic, delayRecord};
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        QCheckBox* box = m_boxes[i];
        // A held-off box keeps its clicked state; the others still update.
        if (box && shouldUpdateWidget(box))
            box->setChecked(modes[i]);
    }
}

void AssistSwitchSet::followStatus(const CNCStatus& status)
{
    updateSwitchStatus(status.vacuum.autoVacuum, status.spindleFlag7, status.spindleFlag8,
                       status.autoExtOut, status.spindleFlag10, status.statusE2 != 0);
}
