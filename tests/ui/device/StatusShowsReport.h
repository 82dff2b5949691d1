#pragma once
// Whether a status the page took is the one a status line reports. Polls
// answered before the fake's reply changed are still on their way when a
// test has the machine report a new state; a wait that counted any status
// would take one of those for the new report.

#include "machine/protocol/CNCStatus.h"
#include "machine/protocol/StatusReportApply.h"
#include "machine/protocol/StatusReportText.h"

#include <optional>
#include <string>
#include <tuple>

namespace pageonfake {

namespace detail {

// The record's fields a status line sets, side by side for comparison.
inline auto reportedFields(const CNCStatus& s)
{
    const auto position = [](const AxisPosition& p) { return std::make_tuple(p.x, p.y, p.z, p.a); };
    return std::make_tuple(
        s.stateText, position(s.machinePos), position(s.workPos),
        std::make_tuple(s.feed.feedRate, s.feed.targetFeedRate, s.feed.scalePercent),
        std::make_tuple(s.spindle.speed, s.spindle.targetSpeed, s.spindle.scalePercent,
                        s.spindle.temperature, s.vacuum.autoVacuum, s.spindleValue6, s.spindleFlag7,
                        s.spindleFlag8, s.autoExtOut, s.spindleFlag10),
        std::make_tuple(s.tool.toolNumber, s.tool.toolLengthOffset, s.tool.targetTool,
                        s.tool.atcSlot, s.tool.atcSlotMode, s.tool.voltage, s.tool.changePending),
        std::make_tuple(s.info.modelCode, s.info.modelFlags, s.info.inchMode, s.info.absoluteMode),
        std::make_tuple(s.playing, s.currentLine, s.playValue2, s.playValue3),
        std::make_tuple(s.laser.enabled, s.laser.flag2, s.laser.testOn, s.laser.power,
                        s.laser.scalePercent),
        std::make_tuple(s.statusA1, s.zMaxDelta, s.haltReason, s.statusE1, s.statusE2, s.statusE3,
                        s.statusE4, s.statusE5, s.ota1, s.ota2));
}

} // namespace detail

// True when `status` already holds everything `line` reports: applying the
// line to it changes none of the fields a line sets.
inline bool showsReport(const CNCStatus& status, const std::string& line)
{
    const std::optional<StatusReportText> report = StatusReportText::parse(line);
    if (!report)
        return false;
    CNCStatus applied = status;
    applyStatusReport(*report, applied, status.info.inchMode ? 25.4 : 1.0);
    return detail::reportedFields(applied) == detail::reportedFields(status);
}

} // namespace pageonfake
