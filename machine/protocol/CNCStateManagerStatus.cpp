// Status reports, the commit, the 100 ms monitor and the reset.
#include "base/Clock.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/MachineStateTable.h"
#include "machine/protocol/StatusReportApply.h"
#include "machine/protocol/StatusReportText.h"

#include <chrono>
#include <cmath>
#include <exception>

void CNCStateManager::parseStatusReport(const std::string& text)
{
    try {
        const auto report = StatusReportText::parse(text);
        if (!report)
            return;
        StatusReportEffects effects;
        CommitNotice notice;
        {
            // Read, apply and commit under one lock, so a configuration load
            // or reset on the other thread is never overwritten by a stale copy.
            std::lock_guard lock(m_mutex);
            CNCStatus working = m_status;
            effects = applyStatusReport(*report, working, m_unitScale);
            if (effects.newUnitScale)
                m_unitScale = *effects.newUnitScale;
            working.timestamp = steadyNowNs();
            notice = commitLocked(working);
        }
        if (effects.toolChanged)
            announceToolChange(effects.oldTool, effects.newTool);
        emitCommit(notice);
        if (effects.spindleOverheated)
            emit sigSpindleOverheated(static_cast<qlonglong>(notice.committed.timestamp / 1000));
    } catch (const std::exception& e) {
        sendMessage(1, std::string("Status parse error: ") + e.what());
    }
}

void CNCStateManager::updateStatus(const CNCStatus& status)
{
    CommitNotice notice;
    {
        std::lock_guard lock(m_mutex);
        notice = commitLocked(status);
    }
    emitCommit(notice);
}

CNCStateManager::CommitNotice CNCStateManager::commitLocked(const CNCStatus& status)
{
    CommitNotice notice;
    notice.oldState = m_status.state;
    notice.modelChanged = m_status.info.modelName != status.info.modelName;
    m_status = status;
    notice.committed = m_status;
    return notice;
}

void CNCStateManager::emitCommit(const CommitNotice& notice)
{
    const CNCStatus& status = notice.committed;
    if (status.state != notice.oldState) {
        emit sigStateChanged(notice.oldState, status.state);
        if (status.state == CNCState::Alarm)
            emit alarmTriggered("Machine alarm triggered");
        else if (status.state == CNCState::Home)
            emit machineHomed();
    }
    if (notice.modelChanged)
        emit sendMachineType(status.info.modelCode);
    emit sigStatusUpdated(status);
    emit positionChanged(status.workPos.x, status.workPos.y, status.workPos.z, status.workPos.a);
}

void CNCStateManager::onUpdateTimeout()
{
    checkForStateChanges();
    const CNCStatus status = getCurrentStatus();
    if (validateStatus(status)) {
        m_positionBeyondBoundTold = false;
        return;
    }
    if (machine_state::plausibleBesidesPosition(status)) {
        // The machine's own report of where it stands: wiping the record
        // would blank the Device page until the position came back, so the
        // record stays (the page marks the position) and it is told once.
        if (!m_positionBeyondBoundTold)
            sendMessage(1, std::string("Machine position outside the travel range on ") +
                               machine_state::axisBeyondBound(status));
        m_positionBeyondBoundTold = true;
        return;
    }
    sendMessage(1, "Invalid status detected, resetting state monitor");
    // A bad report says nothing about the controller's configuration,
    // which is downloaded only once per connection: keep it.
    resetRecord(true);
}

void CNCStateManager::checkForStateChanges()
{
    const CNCStatus status = getCurrentStatus();
    if (status.tool.targetTool != -1 && status.tool.targetTool == status.tool.toolNumber)
        notifyToolChange(-1, status.tool.targetTool);

    if (status.playing != m_lastPlaying) {
        if (status.playing)
            emit playbackProgress(0, 0, 0);
        else
            emit playbackProgress(100, status.currentLine, 0);
        m_lastPlaying = status.playing;
    }

    if (std::abs(m_lastAnnouncedSpeed - status.spindle.speed) > 1) {
        emit spindleStateChanged(status.spindle);
        m_lastAnnouncedSpeed = status.spindle.speed;
    }
}

bool CNCStateManager::validateStatus(const CNCStatus& status)
{
    return machine_state::plausible(status);
}

void CNCStateManager::reset()
{
    resetRecord(false);
}

void CNCStateManager::resetRecord(bool keepConfig)
{
    CommitNotice notice;
    {
        std::lock_guard lock(m_mutex);
        CNCStatus fresh;
        fresh.timestamp = steadyNowNs();
        if (keepConfig)
            fresh.config = m_status.config;
        else
            m_ftype.clear(); // the next machine tells its own, or none
        m_selectedFilePath.clear();
        notice = commitLocked(fresh);
    }
    emitCommit(notice);
}
