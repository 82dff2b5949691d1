#pragma once
// The parts of a laser vector operation and their order: each part is an
// outer outline with its holes (or, for the plain outline mode without an
// inset, one outline), visited nearest-first from where the part before
// ends. Also the pass type and spacing checks of the laser modes.

#include "toolpath/special/LaserParams.h"

#include <vector>

class Mesh;

namespace SpecialPaths {

using LaserPart = std::vector<Mesh*>;

// The pass type the offset engine gets for a laser mode: 3 along the
// outlines ("Line" and any unknown mode), 0 or 1 hatch lines ("Fill", 1
// alternating), 2 concentric rings ("Offset Fill").
int laserPassType(const LaserVectorParam& param);

// Whether the mode fills the outlines (hatch lines or rings).
bool laserFills(const LaserVectorParam& param);

// Throws std::invalid_argument "The line interval must be greater than 0."
// for a filling mode whose line interval is not a finite number above the
// offset engine's grid step.
void checkLaserLineInterval(const LaserVectorParam& param);

// The line mesh a selected mesh's outline is read from: the mesh itself
// when it has vertices of its own, else the last line mesh of its subtree;
// null when there is none.
Mesh* laserOutlineSource(Mesh* mesh);

// The parts of the selection (meshes already replaced by their outline
// sources): -2 when a filling mode meets an open outline, -1 when grouping
// finds no group, else 0.
int laserParts(const std::vector<Mesh*>& meshes, const LaserVectorParam& param,
               std::vector<LaserPart>& parts);

// Reorders three parts or more so that each is followed by the part whose
// start lies nearest to its end (a group starts and ends at its outer
// outline's first vertex, a single outline starts at its first and ends at
// its last vertex); the first part keeps its place, ties keep their order.
void orderLaserParts(std::vector<LaserPart>& parts, bool groups);

} // namespace SpecialPaths
