#pragma once

#include "ui/jobsetup/MachineRecognitionRequest.h"
#include "ui/jobsetup/MachineRecognitionResult.h"

// The workpiece-recognition routine the control panel runs on a worker
// thread. This program carries no recognition algorithm: every request is
// answered with a failed result whose error says so, and the panel hands
// that error to the probing wizard.
MachineRecognitionResult detectMachineWorkpiece(const MachineRecognitionRequest& request);
