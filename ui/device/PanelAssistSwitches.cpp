#include "ui/device/PanelAssistSwitches.h"

#include <QCheckBox>
#include <QWidget>

PanelAssistSwitches::PanelAssistSwitches(QWidget* root)
    : QObject(root), m_switches{{{"chkSwitchAutoVacuum", "M331", "M332"},
                                 {"chkSwitchAutoBlow", "M331.1", "M332.1"},
                                 {"chkSwitchAutoBedClean", "M331.2", "M332.2"},
                                 {"chkSwitchAutoExtOut", "M331.3", "M332.3"},
                                 {"chkSwitchAutoStatic", "M331.4", "M332.4"},
                                 {"chkSwitchAutoDelayRecord", "M951", "M952"}}}
{
    for (Switch& each : m_switches) {
        each.box = root->findChild<QCheckBox*>(QLatin1String(each.name));
        if (!each.box)
            continue;
        const QString on = QLatin1String(each.on);
        const QString off = QLatin1String(each.off);
        QCheckBox* box = each.box;
        connect(box, &QCheckBox::clicked, this, [this, box, on, off](bool checked) {
            emit sigExecCommand(checked ? on : off);
            markWidgetAsOperated(box);
        });
    }
}

void PanelAssistSwitches::updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut,
                                             bool antiStatic, bool delayRecord)
{
    const bool modes[] = {vacuum, blow, bedClean, extOut, antiStatic, delayRecord};
    for (std::size_t i = 0; i < m_switches.size(); ++i) {
        QCheckBox* box = m_switches[i].box;
        if (box && shouldUpdateWidget(box))
            box->setChecked(modes[i]);
    }
}

void PanelAssistSwitches::followStatus(const CNCStatus& status)
{
    updateSwitchStatus(status.vacuum.autoVacuum, status.spindleFlag7, status.spindleFlag8,
                       status.autoExtOut, status.spindleFlag10, status.statusE2 != 0);
}
