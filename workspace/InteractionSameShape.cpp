// The same-shape searches in 2D and the single-shape tests (forwarded to
// SameShapeGroups), and the thin entry points to the feature detectors.
#include "workspace/Interaction.h"

#include "recommend/detect/NarrowestDetector.h"
#include "recommend/detect/RoundCornerDetector.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/FuncYK.h"
#include "workspace/SameShapeGroups.h"

// Finds equal 2D shapes and measures features of meshes. Searches and single-shape tests go to the
// facade's SameShapeGroups, whereas the feature members make a detector on the spot, so no
// detector state lasts from one call to the next. The scene is fetched here only where a detector
// or search needs it as an argument.
std::vector<SameSizeGroup2D> Interaction::FindSameBox2DFromScene()
{
    return sameShapes->findSameBoxes();
}

std::vector<SameSizeGroup2D> Interaction::FindSameRect2DFromScene()
{
    return sameShapes->findSameRectangles();
}

std::vector<SameCircleGroup2D> Interaction::FindSameCircle2DFromScene()
{
    return sameShapes->findSameCircles();
}

SameGeometry2DMatch Interaction::FindSameGeometry2DFromScene(Mesh* mesh)
{
    return sameShapes->findSameGeometry(mesh);
}

int Interaction::ClassifyMeshType(Mesh* mesh)
{
    return sameShapes->classify(mesh);
}

CircleTest Interaction::IsCircle(Mesh* mesh)
{
    return sameShapes->circleTest(mesh);
}

RectangleTest Interaction::IsRectangle(Mesh* mesh)
{
    return sameShapes->rectangleTest(mesh);
}

// A null mesh gives a default BoxSize2D instead of being dereferenced.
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

// Shares its detector class with the 2D and 3D corner searches but runs the vertical face search,
// which also takes a value from the caller.
float Interaction::detectVerticalRounderCorner(const std::vector<Mesh*>& meshes, float value,
                                               bool option)
{
    RoundCornerDetector detector;
    return detector.detectVerticalFace_3D(meshes, value, option);
}

// Without a scene the list is empty, which a caller cannot tell from a search that found no
// suitable diameter.
std::vector<float> Interaction::detectSuitableKniefDiameters(Mesh* mesh,
                                                             const std::vector<float>& diameters,
                                                             bool option)
{
    // A fixed list, ordered from largest to smallest, that goes to the detector beside the
    // caller's own diameters. Keep the order when adding a size, as the detector receives the list
    // exactly as written.
    const std::vector<float> standard = {6.35f, 6.0f, 4.0f, 3.175f, 2.5f, 2.0f, 1.5f, 1.0f};
    Scene* scene = getScene();
    if (!scene)
        return {};
    NarrowestDetector detector;
    return detector.detectSuitableClearKnief(scene, mesh, diameters, standard, option);
}

// Runs the two-plane search on the current selection and returns nothing to the caller.
void Interaction::YKTT()
{
    Scene* scene = getScene();
    if (!scene)
        return;
    // A copy: the search must not see the selection change under it.
    const std::vector<Mesh*> selected = scene->selectedMeshes;
    // The search works between two planes, so with fewer than two selected meshes nothing happens.
    if (selected.size() >= 2)
        FuncYK::FindMeshesFromTwoPlane3D(getScene(), selected);
}
