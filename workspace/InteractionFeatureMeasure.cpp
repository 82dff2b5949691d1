// The measure members hand their work to the facade's FeatureMeasures; the
// static ones reach it through the process-wide facade.
#include "workspace/Interaction.h"

#include "workspace/FeatureMeasures.h"

// Answers questions about diameters, circles and cutting depths through FeatureMeasures. Members
// that work on ids or on a face selection need the facade's measures object, while those that get
// their boxes or points as arguments call static functions and need no facade.
double Interaction::calcMinDiameterFromSelected(const std::vector<std::string>& ids) const
{
    return measures->smallestDiameter(ids);
}

QList<double>
Interaction::calcSelectedDiametersFromSelected(const std::vector<std::string>& ids) const
{
    return measures->diameters(ids);
}

bool Interaction::hasNonCircularSelected(const std::vector<std::string>& ids) const
{
    return measures->hasNonCircular(ids);
}

// Nothing is returned: the results come back in geoms and boxes, and boxes has the type that
// calcDepthFromFaceBoxes takes.
void Interaction::getStepFaceGeomsAndBoxes(Mesh* mesh, const std::vector<int>& faceIds,
                                           const glm::mat4& M,
                                           std::vector<std::vector<glm::vec3>>& geoms,
                                           std::vector<glm::AABB>& boxes)
{
    FeatureMeasures::stepFaceGeometry(mesh, faceIds, M, geoms, boxes);
}

double Interaction::calcDepthFromFaceBoxes(const std::vector<glm::AABB>& boxes)
{
    return FeatureMeasures::depthOfFaceBoxes(boxes);
}

// Static, so it goes through getInstance() to reach the measures object.
double Interaction::calcDepthFromMeshBounds(const std::vector<std::string>& ids)
{
    return getInstance()->measures->depthOfMeshes(ids);
}

double Interaction::calcDepthFromSelectedFaces(const StepFaceSelectionMap& faces)
{
    return getInstance()->measures->depthOfFaces(faces);
}

double Interaction::getRequiredCutDepth(const std::vector<std::string>& ids)
{
    return measures->requiredCutDepth(ids);
}

// Takes faces and mesh ids together, where the two static depth queries take one or the other.
double Interaction::getDeepestCutDepth(const StepFaceSelectionMap& faces,
                                       const std::vector<std::string>& ids)
{
    return measures->deepestCutDepth(faces, ids);
}

bool Interaction::isCircle2DMesh(std::vector<glm::vec3> points)
{
    return FeatureMeasures::isCircle(points);
}
