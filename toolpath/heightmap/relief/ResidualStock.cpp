/*
 * Plays a job's G-code through a stock simulator and turns the surface left at the end into a
 * scene mesh. Control runs in a fixed order: load, wait until loaded, play, wait until the last
 * move is done, then take the surface, place it and hang it in the scene. Both waits poll the
 * simulator's status against one shared deadline, and every failure leaves as an exception through
 * the same helper. Adding to the scene is the last step that can fail, so a throw leaves no mesh
 * behind.
 */
#include "toolpath/heightmap/relief/ResidualStock.h"

#include "toolpath/heightmap/HeightMapServices.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <stdexcept>
#include <string>

namespace ResidualStock {
namespace {

[[noreturn]] void fail(const std::string& cause)
{
    throw std::runtime_error("Rest machining needs the stock left by the preceding operations: " +
                             cause);
}

// Polls until `done` holds; fails once `limit` has passed on the services'
// clock.
template <typename Done>
ResidualStockStatus waitFor(const ResidualStockSimulator& simulator, const Done& done,
                            std::int64_t deadline, std::chrono::milliseconds limit)
{
    const HeightMapServices& services = HeightMapServices::get();
    for (;;) {
        const ResidualStockStatus st = simulator.status();
        // The status is tested before the clock, so a simulation found finished on the last poll
        // counts even when the deadline has just passed.
        if (done(st))
            return st;
        // The clock has to count in milliseconds, as the deadline is its reading plus the limit's
        // count. The message cuts to whole seconds: 90500 ms reads as 90 s.
        if (services.now() >= deadline)
            fail("the simulation did not finish within " + std::to_string(limit.count() / 1000) +
                 " s.");
        services.pause(std::chrono::milliseconds(1));
    }
}

std::string failureText(const ResidualStockStatus& st)
{
    return st.text.empty() ? std::string("the simulation failed.") : st.text;
}

} // namespace

Mesh* simulate(Scene* scene, const QList<Paths*>& operations, std::chrono::milliseconds limit)
{
    if (scene == nullptr)
        fail("there is no scene.");
    AxisNodeMesh* frame = scene->getCoordinateById(scene->currentCoordinateId);
    if (frame == nullptr)
        fail("the scene has no active coordinate system.");
    const HeightMapServices& services = HeightMapServices::get();
    std::unique_ptr<ResidualStockSimulator> simulator = services.makeResidualSimulator();
    if (!simulator)
        fail("no stock simulation is available.");

    const std::string gcode = services.precedingJobText(operations);
    // Taken once, after the job text is built, so loading and playing share the limit: of 60 s, a
    // load that takes 20 s leaves 40 s for the play.
    const std::int64_t deadline = services.now() + limit.count();
    simulator->load(gcode, 0.6);
    ResidualStockStatus st = waitFor(
        *simulator, [](const ResidualStockStatus& s) { return s.loaded || s.failed; }, deadline,
        limit);
    if (st.failed || !st.loaded)
        fail(failureText(st));
    simulator->play();
    st = waitFor(
        *simulator,
        [](const ResidualStockStatus& s) {
            // Not playing is not enough to be finished: a simulation standing still with moves
            // left keeps the wait going until it moves on, fails or runs out of time.
            return s.failed || (s.loaded && !s.playing && s.currentMove >= s.moveCount);
        },
        deadline, limit);
    if (st.failed)
        fail(failureText(st));

    ResidualStockSurface surface;
    if (!simulator->consumeSurface(surface) || surface.positions.empty() || surface.indices.empty())
        fail("the simulation left no stock surface.");
    // The loop below reads both lists with the same index, so a shorter normal list would be read
    // past its end.
    if (surface.normals.size() != surface.positions.size())
        fail("the stock surface has no normal for every vertex.");

    const glm::mat4 m = glm::make_mat4(st.placement.data());
    // The upper 3x3 part leaves out the translation, which must not move a direction. Normalising
    // then takes out the length that a scale in the placement would add.
    const glm::mat3 turn(m);
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    positions.reserve(surface.positions.size());
    normals.reserve(surface.normals.size());
    for (std::size_t k = 0; k < surface.positions.size(); ++k) {
        positions.emplace_back(m * glm::vec4(surface.positions[k], 1.0f));
        normals.push_back(glm::normalize(turn * surface.normals[k]));
    }
    Mesh* mesh = MeshHelper::createMeshFrom(positions, surface.indices, normals, {});
    if (mesh == nullptr)
        fail("the stock surface is not a triangle mesh.");
    frame->syncTransform();
    mesh->name = "MillingTridexelResidualMaterial";
    mesh->show(false);
    // A null answer means the scene did not take the mesh, so it is still owned here and must be
    // freed before the throw.
    if (scene->addToCoordinate(mesh) == nullptr) {
        delete mesh;
        fail("the scene has no active coordinate system.");
    }
    return mesh;
}

void remove(Scene* scene, Mesh* mesh)
{
    if (scene == nullptr || mesh == nullptr)
        return;
    // Detached before it is freed, so the scene is not left holding a dead pointer. The caller's
    // own pointer is invalid afterwards.
    scene->remove(mesh);
    delete mesh;
}

} // namespace ResidualStock
