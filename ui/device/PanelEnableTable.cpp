#include "ui/device/PanelEnableTable.h"

#include "ui/device/JogAreaRule.h"

namespace {

bool isOneOf(CNCState state, std::initializer_list<CNCState> states)
{
    for (CNCState s : states)
        if (state == s)
            return true;
    return false;
}

} // namespace

bool isWirelessProbeModel(int modelIndex)
{
    return modelIndex == 0 || modelIndex == 4 || modelIndex == 5;
}

PanelEnables panelEnableTable(const PanelFacts& f)
{
    using S = CNCState;
    const bool plays = f.line >= 1;
    const bool idle = f.state == S::Idle;
    // Stop stays within reach on any open link; everything that needs the
    // machine to answer waits until it has.
    const bool on = f.connected && !f.connecting;
    PanelEnables e;
    e.openGCode = !plays || idle;
    // Start opens the job's flow, which reaches the machine later; not while
    // a link opens with the old link's state word still shown.
    e.start = !f.connecting && idle && f.hasFile && !plays && !f.probePageShown && !f.jobPreparing;
    e.end = plays && isOneOf(f.state, {S::Run, S::Pause, S::Hold});
    e.stop = f.connected;
    e.taskStop = f.connected;
    const JogAreaRule jog = jogAreaRule(on, f.state, plays);
    e.navigation = jog.navigation;
    e.zeroButton = jog.zeroButton;
    e.unlock = on && isOneOf(f.state, {S::Idle, S::Sleep, S::Alarm});
    e.reset = on && !isOneOf(f.state, {S::Run, S::Home}) && !plays;
    e.setOrigin = on && idle && !f.inTaskFlow;
    e.quickMove = on && idle;
    e.wirelessPairing = on && idle && isWirelessProbeModel(f.modelIndex);
    e.probe3D = e.setOrigin;
    e.autoProbe = e.setOrigin && f.hasFile;
    // Typed commands are the user's own: the console keeps its rule, once
    // the machine can take one. A line typed into the start-up's download
    // or a transfer would be taken as the transfer's answer.
    e.commandInput = on && !f.linkBusy && isOneOf(f.state, {S::Idle, S::Hold, S::Pause});
    return e;
}

PauseButtonLook pauseButtonLook(CNCState state, int line)
{
    PauseButtonLook look;
    if (state == CNCState::Pause || state == CNCState::Hold) {
        look.objectName = QStringLiteral("btnImgProgressResume");
        look.toolTip = "Resume";
        look.enabled = true;
    } else {
        look.objectName = QStringLiteral("btnImgProgressPause");
        look.toolTip = "Pause";
        look.enabled = state == CNCState::Run && line >= 1;
    }
    return look;
}

bool pauseLookFollowsStatus(std::int64_t nowMs, std::int64_t lastPressMs, int holdOffMs)
{
    return lastPressMs < 0 || nowMs - lastPressMs >= holdOffMs;
}
