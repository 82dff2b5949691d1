#pragma once
// STEP model meshes made in code for the face query tests: face records,
// neighbour lists and display triangles with face ids, added to a scene
// installed as the main scene.

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/TopShading.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace stepmeshfixture {

inline StepFaceRecord faceRecord(int32_t id, int32_t kind, glm::vec3 axis, double low = 0.0,
                                 double high = 0.0, double radius = 0.0)
{
    StepFaceRecord r;
    r.faceIndex = id;
    r.surfaceKind = kind;
    r.axis = axis;
    r.zMin = low;
    r.zMax = high;
    r.radius = radius;
    return r;
}

inline StepFaceRecord planeRecord(int32_t id, glm::vec3 normal, double low = 0.0, double high = 0.0)
{
    return faceRecord(id, StepSurfaceKind::Plane, normal, low, high);
}

// An internal vertical bore wall about (x, y) from `low` to `high`.
inline StepFaceRecord boreRecord(int32_t id, double x, double y, double radius, double low,
                                 double high, double span)
{
    StepFaceRecord r = faceRecord(id, StepSurfaceKind::Cylinder, {0, 0, 1}, low, high, radius);
    r.isInternal = true;
    r.origin = {float(x), float(y), 0.0f};
    r.angularSpan = span;
    r.wallZMin = low;
    r.wallZMax = high;
    r.wallHeight = high - low;
    return r;
}

using Quad = std::pair<float, std::array<glm::vec3, 4>>;

// A horizontal rectangle at height z.
inline Quad level(float face, float x0, float y0, float x1, float y1, float z)
{
    return {face, {{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}}};
}

// Two triangles over four corners, every vertex carrying the face id.
inline void addQuad(Geometry& g, const Quad& quad)
{
    const auto base = static_cast<uint32_t>(g.position.data.size());
    for (const glm::vec3& c : quad.second) {
        g.position.data.push_back(c);
        g.face_id.data.push_back(quad.first);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        g.indices.data.push_back(base + i);
}

// The feature shading of a mesh as though the analysis had just run, with
// the listed faces shaded: queries that ask for it take it as cached.
inline void presetFeatureShading(Mesh* mesh, const std::vector<int32_t>& shaded = {})
{
    ASSERT_TRUE(StepFaceSelection::ensureCurrentStepFaceSignatures(mesh));
    const std::size_t n = mesh->stepFaceCache->stepFaceWorldRecords.size();
    StepTopShadingCache& slot = mesh->stepFaceCache->stepFaceFeatureCache;
    slot.valid = true;
    slot.parameterA = slot.parameterB = 1.0;
    slot.topShaded.assign(n, false);
    slot.topShadingFaceIndex.assign(n, -1);
    for (int32_t id : shaded)
        slot.topShaded.at(static_cast<std::size_t>(id) - 1) = true;
    StepFaceSelection::topShadingUpDirections()[mesh->uuid + ":feature"] = {0.0f, 0.0f, 1.0f};
}

class StepMeshScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StepFaceSelection::resetStepFaceChooseStateForTest();
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    void TearDown() override
    {
        SceneView::install(nullptr);
        StepFaceSelection::resetStepFaceChooseStateForTest();
        StepFaceSelection::topShadingUpDirections().clear();
    }

    // A STEP model mesh in the scene (or under `parent`), its records in
    // model coordinates.
    Mesh* stepMesh(std::vector<StepFaceRecord> records,
                   std::vector<std::vector<int32_t>> neighbours, const std::vector<Quad>& quads,
                   Mesh* parent = nullptr)
    {
        auto* mesh = new Mesh("part.step", parent, MeshType::StepModel);
        mesh->stepFaceCount = static_cast<int32_t>(records.size());
        mesh->stepFaceCache->stepFaceRecords = std::move(records);
        mesh->stepFaceCache->stepFaceNeighbours = std::move(neighbours);
        auto* g = new Geometry();
        g->face_id.enabled = true;
        for (const Quad& q : quads)
            addQuad(*g, q);
        mesh->geometry = g;
        if (parent)
            parent->children.push_back(mesh);
        else
            scene.add("Models", mesh);
        return mesh;
    }

    Scene scene;
    SceneView view;
};

} // namespace stepmeshfixture
