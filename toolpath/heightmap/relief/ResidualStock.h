#pragma once
// The stock the preceding operations leave, learnt by simulating their job
// on the services' residual-stock simulator, as a hidden scene mesh
// "MillingTridexelResidualMaterial" under the active coordinate system.

#include <QList>

#include <chrono>

class Mesh;
class Paths;
class Scene;

namespace ResidualStock {

// Simulates the operations' G-code (cell 0.6 mm), polling every 1 ms up to
// `limit`, and hangs the remaining stock (placed by the simulation's
// matrix) hidden under the active coordinate system; the scene owns it.
// Throws std::runtime_error "Rest machining needs the stock left by the
// preceding operations: " and the cause when there is no scene, active
// coordinate system or simulator, when the simulation fails, times out or
// leaves no surface; nothing is added to the scene then.
Mesh* simulate(Scene* scene, const QList<Paths*>& operations, std::chrono::milliseconds limit);

// Takes the mesh out of the scene and frees it; null does nothing.
void remove(Scene* scene, Mesh* mesh);

} // namespace ResidualStock
