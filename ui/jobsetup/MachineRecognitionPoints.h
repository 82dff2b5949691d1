#pragma once

#include "ui/jobsetup/MachineRecognitionResult.h"
#include "ui/jobsetup/MachineRecognitionScene.h"

// Turns what a recognition algorithm found into the points the probing
// wizard offers for a probe-type card (3 to 6): the corners of boss or
// pocket features for a corner card, their centres (given, or where the
// diagonals cross) for a centre card, on the frame that shows more of
// them; with the outlines to draw and the lines to tell the user.
MachineRecognitionResult machineRecognitionPoints(const MachineRecognitionScene& scene,
                                                  int probeType);
