// The face-ring members and the forwards of FuncYK; the searches and the
// cutter-list helpers live in files of their own.
#include "workspace/FuncYK.h"

#include "workspace/Interaction.h"
#include "workspace/StepFaceRings.h"

bool FuncYK::StepParse(Mesh* model, FaceTable& faceEdges, FaceTable& edgeFaces, FaceTable& faceRing)
{
    stepfacerings::parse(model, faceEdges, edgeFaces, faceRing);
    return true;
}

std::vector<std::pair<glm::vec3, glm::vec3>> FuncYK::ExtractBoundaryEdges(Mesh* face)
{
    return stepfacerings::boundaryEdges(face);
}

glm::vec3 FuncYK::GetFaceNormal(Mesh* face)
{
    return stepfacerings::faceNormal(face);
}

float FuncYK::getAngleToBase(const glm::vec3& a, const glm::vec3& b)
{
    return stepfacerings::angleToBase(a, b);
}

void FuncYK::ShowModel(std::string uuid, bool show)
{
    Interaction::getInstance()->setStepShow_ID(uuid, show);
}

void FuncYK::ResetStepModel(std::string uuid)
{
    Interaction::getInstance()->ResetStepShow(uuid);
}

void FuncYK::SetSelectIgnore(MeshType kind)
{
    Interaction::getInstance()->SetSelectIgnore(kind);
}
