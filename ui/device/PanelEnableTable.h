#pragma once
// Which of the control panel's controls a user may reach, from what the
// panel knows of the machine and itself. Pure, so the whole table is
// tested without a window. A job "plays" while the machine reports a line
// above 0; hand motion (the jog area and the zero button) also needs that
// no job plays, so the page never moves the machine under a running job.

#include "machine/protocol/CNCStatus.h"

#include <QString>

#include <cstdint>

struct PanelFacts
{
    bool connected = false;
    CNCState state = CNCState::Unknown;
    int line = 0;                // of the current status record
    bool inTaskFlow = false;     // the job wizard occupies the panel
    bool hasFile = false;        // a job file is selected
    int modelIndex = -1;         // of the current status record
    bool probePageShown = false; // the 3D probing page is in front
    bool jobPreparing = false;   // the page uploads or starts a job
    bool linkBusy = false;       // the start-up sequence or a file transfer runs
    // The link opens or reopens and no machine has answered on it yet: the
    // last state word is the old link's, and a move would go nowhere.
    bool connecting = false;
};

struct PanelEnables
{
    bool openGCode = false;
    bool start = false;
    bool end = false;
    bool stop = false;
    bool taskStop = false; // the job wizard's stop button
    bool navigation = false;
    bool zeroButton = false;
    bool unlock = false;
    bool reset = false;
    bool setOrigin = false;
    bool quickMove = false;
    bool wirelessPairing = false;
    bool probe3D = false;
    bool autoProbe = false;
    bool commandInput = false;
};

PanelEnables panelEnableTable(const PanelFacts& facts);

// Models with the wireless probe: QB1 (index 0 or 4) and DV1ATC (5).
bool isWirelessProbeModel(int modelIndex);

// The pause button's look: one button pauses a job the machine runs and
// resumes one it holds. The style sheet draws it by its object name.
struct PauseButtonLook
{
    QString objectName;
    const char* toolTip = ""; // untranslated
    bool enabled = false;
};

PauseButtonLook pauseButtonLook(CNCState state, int line);

// Whether a status record may set the pause button's look: not within
// `holdOffMs` of its last press, so a record that still shows the old
// state does not undo the press. Monotonic milliseconds; a negative
// `lastPressMs` means no press yet.
bool pauseLookFollowsStatus(std::int64_t nowMs, std::int64_t lastPressMs, int holdOffMs);
