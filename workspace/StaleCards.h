#pragma once
// Which made toolpaths still hold. A toolpath is made on a basis (the work
// origin, the stock and where the meshes it machines lie: model/WorkBasis.h);
// each generation records the basis it starts from, and a check compares
// every made toolpath's basis with the present one. One that differs is
// stale: its card says so and the job leaves it out until it is generated
// again. The check is cheap (a matrix per machined mesh), so it runs after
// every change that may move something and once more before every export.
// Main thread only.

#include "model/WorkBasis.h"

#include <QList>

class Coordinates;
class Paths;
class Scene;
struct ProjectInfo;

namespace StaleCards {

// The basis `path` of `system` stands on now: the system's origin, the
// project's stock and the world matrices of the meshes it machines (the
// chosen meshes and STEP models, and the models a contour or chamfer was
// measured off; with none chosen, every model and every drawing of the
// system).
WorkBasis present(Scene& scene, const ProjectInfo& project, const Coordinates& system,
                  const Paths& path);

// Records the present basis on `path` (as its generation starts).
void record(Scene& scene, const ProjectInfo& project, Paths& path);

// Every made toolpath of the project whose basis differs from the present
// one becomes stale with the reason; a made toolpath with no basis (one
// opened from a file) takes the present one. Returns those it made stale.
QList<Paths*> check(Scene& scene, const ProjectInfo& project);

} // namespace StaleCards
