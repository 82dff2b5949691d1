#pragma once
// When the control panel lets the user move the machine by hand. The jog
// area follows the states that accept motion commands, the zero button
// (homing) only Idle; neither while a job plays, even in Hold or Pause,
// so the page never moves the machine under a running job.

#include "machine/protocol/CNCStatus.h"

struct JogAreaRule
{
    bool navigation = false;
    bool zeroButton = false;
};

JogAreaRule jogAreaRule(bool connected, CNCState state, bool jobPlays);
