#pragma once
// The writer records of the job export: for each toolpath mesh a fresh
// ContourParam (every field at its new-record default) with what the writer
// of its kind reads, taken from the operation and the cutter that made the
// mesh.

#include "toolpath/engine/ContourParam.h"

class LaserImagePath;
class LaserVectorPath;
class Paths;
class Tool;

namespace JobRecords {

// A laser picture: power as a fraction (percent / 100), the scan angle and
// the line interval, one-way (2) or back and forth (3).
ContourParam laserImage(const LaserImagePath& path);
// A laser outline: speed, power / 100, passes and the Z step per pass.
ContourParam laserVector(const LaserVectorPath& path);
// A milling toolpath cut by `tool`. `preview` goes to rotaryStartMove.
ContourParam milling(Paths& path, const Tool& tool, bool preview);
// Whether the operation asks for a move to its start position first; the
// V-carve, rotary V, V-bit and knife kinds never do in a job.
bool startPositionEnabled(Paths& path);

} // namespace JobRecords
