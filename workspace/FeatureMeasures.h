#pragma once
// Measures taken of what the user chose, for the operation cards: circle
// diameters from the same-2D group cache's circle groups, depths of meshes
// and STEP faces below the active work origin, the cut depth the stock
// requires, and whether a ring of points is a circle. The facade's measure
// members forward here.

#include "cad/step/selection/StepFaceSelectionMap.h"
#include "geometry/Aabb.h"
#include "workspace/WorkspaceReach.h"

#include <QList>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;
struct Same2DCircleGroup;

class FeatureMeasures
{
public:
    // The diameters come from `circleGroups`, the same-2D cache's circle
    // groups; the meshes and faces measured are the scene's it is handed.
    FeatureMeasures(const std::vector<Same2DCircleGroup>& circleGroups, Reach<Scene> mainScene)
        : circleGroups(circleGroups), mainScene(std::move(mainScene))
    {
    }

    double smallestDiameter(const std::vector<std::string>& ids) const;
    QList<double> diameters(const std::vector<std::string>& ids) const;
    bool hasNonCircular(const std::vector<std::string>& ids) const;

    static void stepFaceGeometry(Mesh* mesh, const std::vector<int>& faceIds, const glm::mat4& M,
                                 std::vector<std::vector<glm::vec3>>& geoms,
                                 std::vector<glm::AABB>& boxes);
    static double depthOfFaceBoxes(const std::vector<glm::AABB>& boxes);
    double depthOfMeshes(const std::vector<std::string>& ids) const;
    double depthOfFaces(const StepFaceSelectionMap& faces) const;
    double requiredCutDepth(const std::vector<std::string>& ids) const;
    double deepestCutDepth(const StepFaceSelectionMap& faces,
                           const std::vector<std::string>& ids) const;

    static bool isCircle(const std::vector<glm::vec3>& points);

private:
    const std::vector<Same2DCircleGroup>& circleGroups;
    Reach<Scene> mainScene;
};
