#include "machine/protocol/StatusReportApply.h"

#include "machine/protocol/MachineModelTable.h"
#include "machine/protocol/MachineNumberText.h"

#include <cmath>

using machine_text::truncToInt32;

namespace {

bool isSet(double value)
{
    return value != 0;
} // not-a-number counts as set

void applyPosition(const std::vector<double>* values, AxisPosition& position, double unitScale)
{
    if (!values || values->size() < 3)
        return;
    position.x = (*values)[0] * unitScale;
    position.y = (*values)[1] * unitScale;
    position.z = (*values)[2] * unitScale;
    if (values->size() >= 4)
        position.a = (*values)[3];
}

bool isWholeSlotNumber(double value)
{
    return std::isfinite(value) && value >= 0 && value <= 2147483647.0 &&
           std::floor(value) == value;
}

void applyTool(const std::vector<double>* t, CNCStatus& working, StatusReportEffects& effects)
{
    ToolInfo& tool = working.tool;
    if (!t) {
        tool.toolNumber = -1;
        tool.toolLengthOffset = 0;
        tool.targetTool = -1;
        tool.voltage = 0;
        tool.changePending = false;
        return;
    }
    const int32_t oldTool = tool.toolNumber;
    tool.toolNumber = truncToInt32((*t)[0]);
    if (t->size() >= 2)
        tool.toolLengthOffset = (*t)[1];
    if (t->size() == 3) {
        tool.targetTool = truncToInt32((*t)[2]);
        tool.changePending = tool.toolNumber != tool.targetTool;
    } else if (t->size() >= 4) {
        tool.targetTool = -1;
        tool.changePending = false;
        const double slot = (*t)[2];
        const double mode = (*t)[3];
        if (isWholeSlotNumber(slot) && (mode == 0 || mode == 1)) {
            tool.atcSlot = static_cast<int32_t>(slot);
            tool.atcSlotMode = static_cast<int32_t>(mode);
        }
    }
    if (tool.toolNumber != oldTool) {
        effects.toolChanged = true;
        effects.oldTool = oldTool;
        effects.newTool = tool.toolNumber;
    }
}

void applySpindle(const std::vector<double>* s, CNCStatus& working, bool running,
                  StatusReportEffects& effects)
{
    if (!s || s->size() < 2)
        return;
    const auto& v = *s;
    working.spindle.speed = v[0];
    working.spindle.targetSpeed = v[1];
    if (v.size() >= 3)
        working.spindle.scalePercent = truncToInt32(v[2]);
    if (v.size() >= 4)
        working.vacuum.autoVacuum = truncToInt32(v[3]) != 0;
    if (v.size() >= 5) {
        working.spindle.temperature = v[4];
        const auto& limit = working.config.spindleMaxTemp;
        effects.spindleOverheated = running && limit && std::isfinite(v[4]) && v[4] > *limit - 5;
    }
    if (v.size() >= 6)
        working.spindleValue6 = v[5];
    if (v.size() >= 7)
        working.spindleFlag7 = isSet(v[6]);
    if (v.size() >= 8)
        working.spindleFlag8 = isSet(v[7]);
    if (v.size() >= 9)
        working.autoExtOut = isSet(v[8]);
    if (v.size() >= 10)
        working.spindleFlag10 = isSet(v[9]);
}

CNCState stateFromWord(const std::string& word)
{
    static const char* const names[] = {"Idle",  "Run",  "Sleep", "Pause",   "Wait", "Tool",
                                        "Alarm", "Home", "Hold",  "Disable", "Jog"};
    for (int i = 0; i < 11; ++i)
        if (word == names[i])
            return static_cast<CNCState>(i + 1);
    return CNCState::Unknown;
}

} // namespace

StatusReportEffects applyStatusReport(const StatusReportText& report, CNCStatus& working,
                                      double unitScale)
{
    StatusReportEffects effects;
    bool running = false;
    if (report.hasContent) {
        working.stateText = report.stateWord;
        working.state = stateFromWord(report.stateWord);
        running = working.state == CNCState::Run;
    }

    applyPosition(report.field("MPos"), working.machinePos, unitScale);
    applyPosition(report.field("WPos"), working.workPos, unitScale);
    working.workOffset.x = working.machinePos.x - working.workPos.x;
    working.workOffset.y = working.machinePos.y - working.workPos.y;
    working.workOffset.z = working.machinePos.z - working.workPos.z;
    working.workOffset.a = working.machinePos.a - working.workPos.a;

    if (const auto* f = report.field("F"); f && f->size() >= 2) {
        working.feed.feedRate = (*f)[0];
        working.feed.targetFeedRate = (*f)[1];
        if (f->size() >= 3)
            working.feed.scalePercent = truncToInt32((*f)[2]);
    }

    applySpindle(report.field("S"), working, running, effects);

    working.tool.atcSlot = -1;
    working.tool.atcSlotMode = -1;
    applyTool(report.field("T"), working, effects);

    if (const auto* c = report.field("C"); c && c->size() >= 4) {
        MachineInfo& info = working.info;
        info.modelCode = machine_model::code(truncToInt32((*c)[0]), truncToInt32((*c)[1]));
        info.modelFlags = truncToInt32((*c)[1]);
        info.inchMode = isSet((*c)[2]);
        info.absoluteMode = isSet((*c)[3]);
        info.modelName = machine_model::name(info.modelCode).toStdString();
        effects.newUnitScale = info.inchMode ? 25.4 : 1.0;
    }

    const auto* p = report.field("P");
    if (p && p->size() >= 3) {
        working.playing = true;
        working.currentLine = truncToInt32((*p)[0]);
        working.playValue2 = truncToInt32((*p)[1]);
        working.playValue3 = truncToInt32((*p)[2]);
    } else {
        working.playing = false;
        working.currentLine = 0;
        if (!p) {
            working.playValue2 = 0;
            working.playValue3 = 0;
        }
    }

    if (const auto* l = report.field("L"); l && l->size() >= 5) {
        working.laser.enabled = isSet((*l)[0]);
        working.laser.flag2 = isSet((*l)[1]);
        working.laser.testOn = isSet((*l)[2]);
        working.laser.power = (*l)[3];
        working.laser.scalePercent = (*l)[4];
    }
    if (const auto* a = report.field("A"))
        working.statusA1 = truncToInt32((*a)[0]);
    if (const auto* w = report.field("W"))
        working.tool.voltage = (*w)[0];
    if (const auto* o = report.field("O"))
        working.zMaxDelta = (*o)[0];
    if (const auto* h = report.field("H"))
        working.haltReason = truncToInt32((*h)[0]);
    if (const auto* e = report.field("E"); e && e->size() >= 5) {
        working.statusE1 = static_cast<uint8_t>(truncToInt32((*e)[0]));
        working.statusE2 = static_cast<uint8_t>(truncToInt32((*e)[1]));
        working.statusE3 = static_cast<uint8_t>(truncToInt32((*e)[2]));
        working.statusE4 = truncToInt32((*e)[3]);
        working.statusE5 = truncToInt32((*e)[4]);
    }
    const auto* ota = report.field("OTA");
    if (!ota) {
        working.ota1 = 255;
        working.ota2 = 255;
    } else if (ota->size() >= 2) {
        working.ota1 = static_cast<uint8_t>(truncToInt32((*ota)[0]));
        working.ota2 = static_cast<uint8_t>(truncToInt32((*ota)[1]));
    }
    return effects;
}
