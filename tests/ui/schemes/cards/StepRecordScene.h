#pragma once
// A main scene for the 3D card tests, installed as the current scene view
// for as long as it lives, with STEP model meshes whose face records are
// written in code: vertical bores (closed holes) and flat faces. The face
// choose state is reset on both ends.

#include "cad/step/StepFaceCache.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "geometry/MathConstants.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <cstdint>
#include <vector>

namespace steprecords {

// A vertical bore wall of `radius` about (x, 0) from z `low` to `high`.
inline StepFaceRecord bore(int32_t id, double x, double radius, double low, double high,
                           double span = Math::kTwoPi)
{
    StepFaceRecord r;
    r.faceIndex = id;
    r.surfaceKind = StepSurfaceKind::Cylinder;
    r.isInternal = true;
    r.axis = {0.0f, 0.0f, 1.0f};
    r.origin = {static_cast<float>(x), 0.0f, 0.0f};
    r.radius = radius;
    r.angularSpan = span;
    r.zMin = r.wallZMin = low;
    r.zMax = r.wallZMax = high;
    r.wallHeight = high - low;
    return r;
}

inline StepFaceRecord flat(int32_t id, double z)
{
    StepFaceRecord r;
    r.faceIndex = id;
    r.surfaceKind = StepSurfaceKind::Plane;
    r.axis = {0.0f, 0.0f, 1.0f};
    r.zMin = r.zMax = z;
    return r;
}

struct StepRecordScene
{
    StepRecordScene()
    {
        StepFaceSelection::resetStepFaceChooseStateForTest();
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    ~StepRecordScene()
    {
        SceneView::install(nullptr);
        StepFaceSelection::resetStepFaceChooseStateForTest();
    }
    StepRecordScene(const StepRecordScene&) = delete;
    StepRecordScene& operator=(const StepRecordScene&) = delete;

    Mesh* stepMesh(std::vector<StepFaceRecord> records)
    {
        auto* mesh = new Mesh("part.step", nullptr, MeshType::StepModel);
        std::vector<std::vector<int32_t>> neighbours(records.size());
        mesh->stepFaceCache->stepFaceRecords = std::move(records);
        mesh->stepFaceCache->stepFaceNeighbours = std::move(neighbours);
        scene.add("Models", mesh);
        return mesh;
    }

    // A plate 10 deep with through bores: face 1 of diameter 6 at x 0,
    // face 2 of diameter 6 at x 20, face 3 of diameter 8 at x 40, face 4
    // its top.
    Mesh* boredPlate()
    {
        return stepMesh(
            {bore(1, 0, 3, 0, 10), bore(2, 20, 3, 0, 10), bore(3, 40, 4, 0, 10), flat(4, 10)});
    }

    Scene scene;
    SceneView view;
};

} // namespace steprecords
