/*
 * Finds the assist check boxes by object name, hands them to AssistSwitchSet and passes the
 * commands it produces on as a signal.
 */
#include "ui/device/PanelAssistSwitches.h"

#include <QCheckBox>
#include <QWidget>

namespace {

AssistSwitchSet::Boxes panelAssistBoxes(QWidget* root)
{
    // The order matches the arguments of updateSwitchStatus(); a name that is not found leaves
    // null in its slot.
    const char* const names[] = {"chkSwitchAutoVacuum",   "chkSwitchAutoBlow",
                                 "chkSwitchAutoBedClean", "chkSwitchAutoExtOut",
                                 "chkSwitchAutoStatic",   "chkSwitchAutoDelayRecord"};
    AssistSwitchSet::Boxes boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = root->findChild<QCheckBox*>(QLatin1String(names[i]));
    return boxes;
}

} // namespace

PanelAssistSwitches::PanelAssistSwitches(QWidget* root)
    : QObject(root), m_switches(panelAssistBoxes(root))
{
    for (QCheckBox* box : panelAssistBoxes(root)) {
        if (!box)
            continue;
        // `clicked` fires for the user only, not for setChecked(), so a status update that moves a
        // switch sends no command.
        connect(box, &QCheckBox::clicked, this, [this, box](bool checked) {
            m_switches.click(box, checked,
                             [this](const QString& command) { emit sigExecCommand(command); });
        });
    }
}
