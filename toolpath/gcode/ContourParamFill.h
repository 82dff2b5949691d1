#pragma once
// Filling a ContourParam from the operation model: the cutter's fields, the
// operation's safe position and depths, and the ramp entry. Every generation
// operation of the workspace builds its records through these, so a record
// means the same whichever kind of operation made it.

#include "toolpath/engine/ContourParam.h"

class Paths;
class Ramping;
class Tool;

// A record with every default, filled from the cutter: id, name, type,
// radii (half the diameters), angles, corner radius, tool number, speed,
// feeds, step-down, step-over and coolant (any non-zero value is on). Doubles
// the cutter gives are narrowed to the record's floats. Nothing else changes.
ContourParam GetContourParam(Tool* tool);

// A copy of `base` with the operation's start position, safe and start
// heights, start and end depths and last-layer settings.
ContourParam SetContourParam(Paths* path, ContourParam base);

// The ramp entry from the operation's settings, into a record whose
// step-down is already the cutter's. False, with the ramp fields partly
// written, when the settings cannot be met: a ramp given by its length
// shorter than half a step-down or than the descent it must make, or, with
// ramping on, a fixed angle outside (0, 90] degrees. The length form is
// checked whether ramping is on or not, since the engine reads its angles
// either way.
bool fillContourParamRamp(ContourParam& param, const Ramping& ramping);

// The ramp of a 3D pocket's further cutters: as fillContourParamRamp, but a
// positive ramp height descends from |rampingZ - startDepth| instead of from
// rampingZ, the record's start depth standing for the pocket's top.
bool fillContourParamRampFromStart(ContourParam& param, const Ramping& ramping);
