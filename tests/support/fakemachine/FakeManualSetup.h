#pragma once
// What the fake machine answers when a person tries the Device page by
// hand: the status report at rest, the model, version, serial number and
// running time the start-up sequence asks for, the file type, a
// configuration file naming the machine, and an empty job folder; its
// reported position follows the moves it is sent. Tests set their own
// replies; the command line starts from these.

#include "tests/support/fakemachine/FakeMachineCore.h"

#include <string>

namespace fakemachine {

struct ManualSetup
{
    std::string machineName = "FakeMill";
    // "lz" when the machine keeps its job files compressed; empty for plain.
    std::string fileType;
};

void applyManualSetup(FakeMachineCore& core, const ManualSetup& setup);

// "TYPE:TEXT" with TYPE one or two hexadecimal digits ("81:<Idle|...>"):
// a frame of that type carrying TEXT. False for anything else.
bool parseFrameText(const std::string& text, Frame& frame);

} // namespace fakemachine
