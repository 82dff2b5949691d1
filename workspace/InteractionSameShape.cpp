// The same-shape searches in 2D, the single-shape tests and the thin entry
// points to the feature detectors.
#include "workspace/Interaction.h"

#include "recommend/detect/NarrowestDetector.h"
#include "recommend/detect/RoundCornerDetector.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/FeatureCandidates.h"
#include "workspace/FuncYK.h"

#include <algorithm>
#include <optional>

namespace {

// The mesh's matrix into the active system, or none without a scene, an
// active system, a mesh or its geometry.
std::optional<glm::mat4> shapeFrame(Scene* scene, const Mesh* mesh)
{
    if (!scene || !mesh || !mesh->geometry)
        return std::nullopt;
    const auto inverse = featurecandidates::activeInverse(*scene);
    if (!inverse)
        return std::nullopt;
    return featurecandidates::frameOf(*inverse, *mesh);
}

bool groupHolds(const std::vector<Mesh*>& meshes, const Mesh* mesh)
{
    return std::find(meshes.begin(), meshes.end(), mesh) != meshes.end();
}

} // namespace

std::vector<SameSizeGroup2D> Interaction::FindSameBox2DFromScene()
{
    Scene* scene = getScene();
    return scene ? sameshape::findSameBoxes(*scene) : std::vector<SameSizeGroup2D>();
}

std::vector<SameSizeGroup2D> Interaction::FindSameRect2DFromScene()
{
    Scene* scene = getScene();
    return scene ? sameshape::findSameRectangles(*scene) : std::vector<SameSizeGroup2D>();
}

std::vector<SameCircleGroup2D> Interaction::FindSameCircle2DFromScene()
{
    Scene* scene = getScene();
    return scene ? sameshape::findSameCircles(*scene) : std::vector<SameCircleGroup2D>();
}

SameGeometry2DMatch Interaction::FindSameGeometry2DFromScene(Mesh* mesh)
{
    if (!mesh || !mesh->geometry)
        return SameGeometry2DMatch{};
    const CircleTest circle = IsCircle(mesh);
    if (circle.isCircle) {
        for (const SameCircleGroup2D& group : FindSameCircle2DFromScene())
            if (groupHolds(group.meshes, mesh))
                return SameGeometry2DMatch{0, group.diameter / 2.0, group.diameter / 2.0,
                                           group.meshes};
        return SameGeometry2DMatch{};
    }
    const bool rectangle = IsRectangle(mesh).isRectangle;
    const std::vector<SameSizeGroup2D> groups =
        rectangle ? FindSameRect2DFromScene() : FindSameBox2DFromScene();
    for (const SameSizeGroup2D& group : groups)
        if (groupHolds(group.meshes, mesh))
            return SameGeometry2DMatch{rectangle ? 1 : 2, group.width, group.length, group.meshes};
    return SameGeometry2DMatch{};
}

int Interaction::ClassifyMeshType(Mesh* mesh)
{
    if (IsCircle(mesh).isCircle)
        return 0;
    if (IsRectangle(mesh).isRectangle)
        return 1;
    return 2;
}

CircleTest Interaction::IsCircle(Mesh* mesh)
{
    const auto frame = shapeFrame(getScene(), mesh);
    return frame ? sameshape::isCircle(*mesh, *frame) : CircleTest{};
}

RectangleTest Interaction::IsRectangle(Mesh* mesh)
{
    const auto frame = shapeFrame(getScene(), mesh);
    return frame ? sameshape::isRectangle(*mesh, *frame) : RectangleTest{};
}

BoxSize2D Interaction::GetBoundingBoxSize(glm::mat4 matrix, Mesh* mesh)
{
    return mesh ? sameshape::boundingBoxSize(matrix, *mesh) : BoxSize2D{};
}

float Interaction::detectRoundCorner_2D(const std::vector<Mesh*>& meshes, bool option)
{
    RoundCornerDetector detector;
    return detector.detect_2D(meshes, option);
}

float Interaction::detectNarrowDist_2D(const std::vector<Mesh*>& meshes, bool option)
{
    NarrowestDetector detector;
    return detector.detect(meshes, option);
}

float Interaction::detectRoundCorner_3D(const std::vector<Mesh*>& meshes)
{
    RoundCornerDetector detector;
    return detector.detect_3D(meshes);
}

float Interaction::detectVerticalRounderCorner(const std::vector<Mesh*>& meshes, float value,
                                               bool option)
{
    RoundCornerDetector detector;
    return detector.detectVerticalFace_3D(meshes, value, option);
}

std::vector<float> Interaction::detectSuitableKniefDiameters(Mesh* mesh,
                                                             const std::vector<float>& diameters,
                                                             bool option)
{
    const std::vector<float> standard = {6.35f, 6.0f, 4.0f, 3.175f, 2.5f, 2.0f, 1.5f, 1.0f};
    Scene* scene = getScene();
    if (!scene)
        return {};
    NarrowestDetector detector;
    return detector.detectSuitableClearKnief(scene, mesh, diameters, standard, option);
}

void Interaction::YKTT()
{
    Scene* scene = getScene();
    if (!scene)
        return;
    // A copy: the search must not see the selection change under it.
    const std::vector<Mesh*> selected = scene->selectedMeshes;
    if (selected.size() >= 2)
        FuncYK::FindMeshesFromTwoPlane3D(selected);
}
