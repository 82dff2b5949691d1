// Tool change notices, the alarm clear and the halt-reason texts.
#include "machine/protocol/CNCStateManager.h"

#include <QtGlobal>

// Translation sources of the context "CNCStateManager"; the Device page
// translates the text of a record's haltReason.
const QMap<int32_t, QString> CNCStateManager::HALT_REASON_MAP = {
    {1, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Halt Manually"))},
    {2, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Home Fail"))},
    {3, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Probe Fail"))},
    {4, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Calibrate Fail"))},
    {5, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "ATC Home Fail"))},
    {6, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "ATC Invalid Tool Number"))},
    {7, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "ATC Drop Tool Fail"))},
    {8, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "ATC Position Occupied"))},
    {9, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Spindle Overheated"))},
    {10, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Soft Limit Triggered"))},
    {11, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Cover opened when playing"))},
    {12, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Probe dead or not set"))},
    {13, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Emergency stop button pressed"))},
    {14, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Power Overheated"))},
    {15, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager",
                                             "Machine has not been homed,Please home first!"))},
    {21,
     QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Hard Limit Triggered, reset needed"))},
    {22,
     QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "X Axis Motor Error, reset needed"))},
    {23,
     QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Y Axis Motor Error, reset needed"))},
    {24,
     QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Z Axis Motor Error, reset needed"))},
    {25, QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Spindle Stall, reset needed"))},
    {26,
     QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "SD card read fail, reset needed"))},
    {41,
     QString::fromUtf8(QT_TRANSLATE_NOOP("CNCStateManager", "Spindle Alarm, power off/on needed"))},
};

const QMap<int32_t, QString>& CNCStateManager::getHaltReasonMap()
{
    return HALT_REASON_MAP;
}

void CNCStateManager::notifyToolChange(int32_t oldTool, int32_t newTool)
{
    if (oldTool == newTool)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_status.tool.changePending = false;
        m_status.tool.targetTool = -1;
    }
    announceToolChange(oldTool, newTool);
}

void CNCStateManager::announceToolChange(int32_t oldTool, int32_t newTool)
{
    emit toolChanged(oldTool, newTool);
    sendMessage(0,
                "Tool changed from " + std::to_string(oldTool) + " to " + std::to_string(newTool));
}

void CNCStateManager::clearAlarm()
{
    CommitNotice notice;
    {
        std::lock_guard lock(m_mutex);
        if (m_status.state != CNCState::Alarm)
            return;
        CNCStatus cleared = m_status;
        cleared.state = CNCState::Idle;
        cleared.stateText = "Idle";
        notice = commitLocked(cleared);
    }
    emitCommit(notice);
}
