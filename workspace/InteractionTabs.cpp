// Holding tabs placed by clicking (forwarded to TabClickPlacement) and the
// small scene operations around tab and connection meshes.

#include "workspace/Interaction.h"

#include "workspace/TabClickPlacement.h"

#include "model/Contour2DBasePath.h"
#include "model/Contour3DPath.h"
#include "model/Coordinates.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/Application.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <vector>

namespace {

// Origin offsets of the coordinate transfer, by origin code.
struct OriginShift
{
    // x and y are added after the sign has been applied, in the unit of the stock's length and
    // width.
    double x;
    double y;
    // Multiplies the x and z of a position but not its y; it is -1 for codes 5 to 9 and 1 for the
    // others.
    double sign;
    double z;
};

// Gives the shift from a position measured at the coded origin to one measured from the middle of
// the stock in x and y. With code 0 and a stock of 100 by 60, the point (10, 5) becomes (-40,
// -25).
OriginShift fromOrigin(int code, double lx, double ly, double h)
{
    switch (code) {
    case 0:
        return {-0.5 * lx, -0.5 * ly, 1.0, 0.0};
    case 1:
        return {0.5 * lx, -0.5 * ly, 1.0, 0.0};
    case 3:
        return {-0.5 * lx, 0.5 * ly, 1.0, 0.0};
    case 4:
        return {0.5 * lx, 0.5 * ly, 1.0, 0.0};
    case 5:
        return {0.5 * lx, -0.5 * ly, -1.0, h};
    case 6:
        return {-0.5 * lx, -0.5 * ly, -1.0, h};
    case 7:
        return {0.0, 0.0, -1.0, h};
    case 8:
        return {0.5 * lx, 0.5 * ly, -1.0, h};
    case 9:
        return {-0.5 * lx, 0.5 * ly, -1.0, h};
    default:
        // Code 2 and each unlisted code land here and leave the position as it is.
        return {0.0, 0.0, 1.0, 0.0};
    }
}

// Undoes the x and y shift of fromOrigin for the same code. For codes 5 to 9 the x offset is the
// same in both tables, because the sign is applied first: with code 5 and length 100, x = 10
// becomes -10 + 50 = 40, and then -40 + 50 = 10 again.
OriginShift toOrigin(int code, double lx, double ly, double h)
{
    switch (code) {
    case 0:
        return {0.5 * lx, 0.5 * ly, 1.0, 0.0};
    case 1:
        return {-0.5 * lx, 0.5 * ly, 1.0, 0.0};
    case 3:
        return {0.5 * lx, -0.5 * ly, 1.0, 0.0};
    case 4:
        return {-0.5 * lx, -0.5 * ly, 1.0, 0.0};
    case 5:
        return {0.5 * lx, 0.5 * ly, -1.0, -h};
    case 6:
        return {-0.5 * lx, 0.5 * ly, -1.0, -h};
    case 7:
        return {0.0, 0.0, -1.0, -h};
    case 8:
        return {0.5 * lx, -0.5 * ly, -1.0, -h};
    case 9:
        return {-0.5 * lx, -0.5 * ly, -1.0, -h};
    default:
        return {0.0, 0.0, 1.0, 0.0};
    }
}

} // namespace

void Interaction::addSupportToMeshes(int mode, int shape, int /*layout*/, float /*distance*/,
                                     float width, float height, Paths* path)
{
    tabPlacement->enter(mode, shape, width, height, path);
}

void Interaction::ClearSupportFuncs()
{
    tabPlacement->clearClickHandlers();
}

void Interaction::ResetSupportFuncs(int shape, float width, float height, QList<support>& supports)
{
    tabPlacement->resetTabs(shape, width, height, supports);
}

void Interaction::exitAddSupportMode()
{
    tabPlacement->leave();
}

void Interaction::deletegroupSupportAndMeshes(int group)
{
    if (Scene* scene = getScene())
        scene->deleteGroup(group);
}

void Interaction::clearSupportFromMeshes(const std::string& /*id*/)
{
}

void Interaction::deleteSupportFromMeshes(QList<std::string> /*ids*/)
{
}

Mesh* Interaction::GetMeshByUUID(const std::string& uuid)
{
    Scene* scene = getScene();
    return scene ? scene->getMeshById(uuid) : nullptr;
}

void Interaction::EraseMesh(std::vector<std::string>& uuids)
{
    Scene* scene = getScene();
    if (!scene)
        return;
    // Retired, not only taken out: nobody else owns them, and the scene
    // destroys them once nothing recorded before can reach them.
    for (const std::string& id : uuids)
        if (Mesh* mesh = scene->getMeshById(id)) {
            // Hidden at once, since a retired mesh may live on until the scene destroys it. Uuids
            // the scene does not know are skipped.
            mesh->show(false);
            scene->retire(mesh);
        }
}

bool Interaction::ClearTempConnectMesh(std::vector<std::string> uuids,
                                       std::vector<std::string> keep)
{
    Scene* scene = getScene();
    bool removed = false;
    for (const std::string& id : uuids) {
        // An id in keep stays untouched even when it is also listed in uuids.
        if (std::find(keep.begin(), keep.end(), id) != keep.end())
            continue;
        // Without a scene each look-up gives null, so the loop runs through and the result is
        // false.
        Mesh* mesh = scene ? scene->getMeshById(id) : nullptr;
        if (!mesh)
            continue;
        mesh->show(false);
        scene->retire(mesh);
        // True as soon as one mesh was retired; ids that were kept or not found do not count.
        removed = true;
    }
    return removed;
}

bool Interaction::ClearLastConnectMesh(std::vector<std::string> uuids,
                                       std::vector<std::string> keep)
{
    return ClearTempConnectMesh(std::move(uuids), std::move(keep));
}

glm::mat4 Interaction::GetMat4CoordinateTransfer(Mesh* coordinate, AxisNodeMesh* axis)
{
    // The axis supplies the rotation and scale columns of the result; the translation column is
    // replaced below only when there is a coordinate mesh.
    glm::mat4 result = axis ? axis->worldMatrix : glm::mat4(1.0f);
    if (!coordinate)
        return result;
    OriginPoint current = static_cast<OriginPoint>(0); // nothing answers: code 0
    Sigs::get()->sigOriginPoint(current);
    const StockInfo stock = ProjectManager::getInstance().getPrjWorkblankInfo();
    // Both shifts use the same stock size, so that the middle of the stock is a common reference
    // for the two origins.
    const OriginShift a =
        fromOrigin(coordinate->originPoint, stock.length, stock.width, stock.height);
    const OriginShift b = toOrigin(current, stock.length, stock.width, stock.height);
    // glm stores matrices by column, so index 3 is the translation.
    const glm::vec4 p = coordinate->localMatrix[3];
    const float x1 = static_cast<float>(p.x * a.sign + a.x);
    const float y1 = static_cast<float>(a.y + p.y);
    const float z1 = static_cast<float>(p.z * a.sign + a.z);
    // Example for a stock of 100 by 60, from code 0 to code 4: (10, 5) goes to (-40, -25) from the
    // middle and then to (-90, -55) from the opposite corner.
    result[3] = glm::vec4(static_cast<float>(x1 * b.sign + b.x), static_cast<float>(b.y + y1),
                          static_cast<float>(z1 * b.sign + b.z), p.w);
    return result;
}
