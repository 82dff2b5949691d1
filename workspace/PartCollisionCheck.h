#pragma once
// The check after generation: the program an operation exports, read as
// the simulation reads it, against the project's 3D models in the frame of
// the current coordinate system (the frame the programs are written in).

#include "geometry/Aabb.h"
#include "simulation/LoadOptions.h"
#include "simulation/PartCollision.h"

#include <QList>
#include <QString>

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

class Graphics;
class Paths;
class Scene;

namespace partcheck {

// Whether the operation's kind machines a 3D part it must stay out of: the
// 3D roughing, finishing and contour kinds and the rotary ones. Chamfers,
// threads and drills cut the model's edges and holes on purpose, a 2D
// operation works on a drawing and a laser has no cutter.
bool machinesPart(const Paths& path);

// How far the operation's tool may go into the part: 0.1 mm of the
// generators' own approximation, and any negative allowance it states.
double tolerance(const Paths& path);

// The smallest stock the operation says it leaves on the part (its
// machining, side, radial and axial allowances), 0 when it states none.
double statedAllowance(const Paths& path);
// The most the operation says it leaves anywhere (its floors' allowance
// where its sides keep less); 0 when it states none.
double largestAllowance(const Paths& path);

// The thickness of the holding tabs a contour operation leaves on purpose;
// 0 for one that sets none, and for every other kind.
double holdingTabHeight(const Paths& path);

// The line `number` (from 1) of the job text, without its end; empty past
// the text's end.
std::string jobLine(const std::string& job, std::uint64_t number);

// The triangles of the models' meshes in the frame of the scene's current
// coordinate system. The cones and cylinders a four-axis job hangs under
// its part to join it to the bar's ends hold it, they are not the part.
std::vector<glm::dvec3> partCorners(Scene& scene, const QList<Graphics*>& models);

// The part as the stock leaves it, the corners the check takes: the
// models' triangles (partCorners), on a block (`blockStock` not empty, in
// the same frame) cut off at the stock's top, since what stands above it
// is air (tridexel::partUnderTop). A bar's part is the model whole.
std::vector<glm::dvec3> machinedPart(Scene& scene, const QList<Graphics*>& models,
                                     const glm::AABB& blockStock);

// The sentence for the card and the export when the job's tool goes
// deeper than `tolerance` into the part; empty when it stays out, and when
// the job cannot be read (nothing is claimed of a program not checked).
QString finding(const std::string& job, const tridexel::LoadOptions& options,
                const tridexel::PartSolid& part, double tolerance);

} // namespace partcheck
