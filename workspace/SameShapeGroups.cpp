/*
 * Runs the shape searches and tests against the current main scene and combines them to find the
 * meshes that match a given one. Each call asks for the scene afresh and falls back to an empty or
 * default result without one. Shapes are tried as circle, then rectangle, then anything else, and
 * that order decides both the kind reported and the search that is run.
 */
#include "workspace/SameShapeGroups.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/FeatureCandidates.h"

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

std::vector<SameSizeGroup2D> SameShapeGroups::findSameBoxes() const
{
    Scene* scene = mainScene();
    return scene ? sameshape::findSameBoxes(*scene) : std::vector<SameSizeGroup2D>();
}

std::vector<SameSizeGroup2D> SameShapeGroups::findSameRectangles() const
{
    Scene* scene = mainScene();
    return scene ? sameshape::findSameRectangles(*scene) : std::vector<SameSizeGroup2D>();
}

std::vector<SameCircleGroup2D> SameShapeGroups::findSameCircles() const
{
    Scene* scene = mainScene();
    return scene ? sameshape::findSameCircles(*scene) : std::vector<SameCircleGroup2D>();
}

SameGeometry2DMatch SameShapeGroups::findSameGeometry(Mesh* mesh) const
{
    if (!mesh || !mesh->geometry)
        return SameGeometry2DMatch{};
    // A mesh can pass the test and still be in no group, as the search is stricter: an even circle
    // of 12 points passes here, but the search wants at least 20. The answer is then no match, and
    // neither rectangles nor boxes are tried.
    if (circleTest(mesh).isCircle) {
        for (const SameCircleGroup2D& group : findSameCircles())
            if (groupHolds(group.meshes, mesh))
                return SameGeometry2DMatch{0, group.diameter / 2.0, group.diameter / 2.0,
                                           group.meshes};
        return SameGeometry2DMatch{};
    }
    const bool rectangle = rectangleTest(mesh).isRectangle;
    // The choice of search must stay in step with the kind returned below, 1 for rectangles and 2
    // for boxes.
    const std::vector<SameSizeGroup2D> groups = rectangle ? findSameRectangles() : findSameBoxes();
    for (const SameSizeGroup2D& group : groups)
        if (groupHolds(group.meshes, mesh))
            return SameGeometry2DMatch{rectangle ? 1 : 2, group.width, group.length, group.meshes};
    return SameGeometry2DMatch{};
}

int SameShapeGroups::classify(Mesh* mesh) const
{
    // A null mesh or a missing scene fails both tests and so comes out as 2.
    if (circleTest(mesh).isCircle)
        return 0;
    if (rectangleTest(mesh).isRectangle)
        return 1;
    return 2;
}

CircleTest SameShapeGroups::circleTest(Mesh* mesh) const
{
    const auto frame = shapeFrame(mainScene(), mesh);
    // A frame exists only for a non-null mesh with geometry, so checking it also covers the
    // dereference of `mesh`.
    return frame ? sameshape::isCircle(*mesh, *frame) : CircleTest{};
}

RectangleTest SameShapeGroups::rectangleTest(Mesh* mesh) const
{
    const auto frame = shapeFrame(mainScene(), mesh);
    return frame ? sameshape::isRectangle(*mesh, *frame) : RectangleTest{};
}
