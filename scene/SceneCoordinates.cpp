// User coordinate systems: the AxisNodeMesh nodes of the coordinate layer,
// their axes, placement, activation and removal.

#include "geometry/MathConstants.h"
#include "scene/Scene.h"

#include "scene/AxisHelper.h"
#include "scene/AxisNodeMesh.h"
#include "scene/CoordinateAxes.h"
#include "scene/SceneView.h"

#include "render/core/Camera.h"

#include <QDebug>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The start of a name marks a user-defined system: showActivated and addCoordinate compare it with
// this text to choose how the gizmo and camera behave.
const char* const kUserDefinedPrefix = "userdefined_coordinate";
// Stands for "no point recorded". It is compared exactly, so it must stay equal to the initial
// value of Scene::recordedOrigin.
const glm::vec3 kNoRecordedOrigin(-100000.0f, -100000.0f, -10000.0f);
// Grows for every user-defined system made; never saved or reset.
int userDefinedCounter = 0;

// May be null, so the callers test it before use.
SceneView* view()
{
    return SceneView::current();
}

// The hook is optional: without a view or an installed callback nothing happens.
void gizmoSelectAxis(const glm::vec3& origin)
{
    if (view() && view()->selectAxis)
        view()->selectAxis(origin);
}

void gizmoShowAxis(const glm::vec3& origin, const glm::vec3& a, const glm::vec3& b,
                   const glm::vec3& c)
{
    if (view() && view()->showAxis)
        view()->showAxis(origin, a, b, c);
}

// A world matrix with the three axes as its rows and the origin as
// translation: how plain systems are placed.
glm::mat4 rowAxesMatrix(const glm::vec3& x, const glm::vec3& y, const glm::vec3& z,
                        const glm::vec3& origin)
{
    // GLM indexes columns first, so column i collects component i of each axis. Multiplying a
    // direction d by the result gives (dot(x, d), dot(y, d), dot(z, d)). User-defined systems do
    // the opposite and keep their axes in the columns.
    glm::mat4 m(1.0f);
    for (int column = 0; column < 3; ++column)
        m[column] = glm::vec4(x[column], y[column], z[column], 0.0f);
    m[3] = glm::vec4(origin, 1.0f);
    return m;
}

void setUserDefinedFrame(AxisNodeMesh* node, const glm::vec3& origin, const glm::vec3& a,
                         const glm::vec3& b, const glm::vec3& c)
{
    // The named axes are shifted against the matrix: columns 0, 1 and 2 hold a, b and c, while
    // yAxis, zAxis and xAxis hold them in that order. Code that reads both must keep this mapping.
    node->xAxis = c;
    node->yAxis = a;
    node->zAxis = b;
    node->localMatrix = glm::mat4(glm::vec4(a, 0.0f), glm::vec4(b, 0.0f), glm::vec4(c, 0.0f),
                                  glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The matrix assigned above has no translation, so the origin has to be set after it.
    node->setPosWorld(origin);
}

// The three vectors of a system from a plane normal and an in-plane angle:
// n, then p and q in the plane. False for a zero or non-finite normal.
bool frameFromNormal(const glm::vec3& normal, float angle, bool flip, glm::vec3& n, glm::vec3& p,
                     glm::vec3& q)
{
    // Tested before normalizing, which would divide by zero for a null vector.
    if (!CoordinateAxes::usable(normal))
        return false;
    n = glm::normalize(normal);
    // The reference must not be nearly parallel to n, or the cross product below would shrink
    // towards zero; normals close to the x axis therefore use y.
    const glm::vec3 reference =
        std::fabs(n.x) > 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 u = glm::normalize(glm::cross(n, reference));
    // For n = (0, 0, 1) the reference is x, so u = (0, 1, 0) and v = (-1, 0, 0). Angle 0 gives p =
    // u and q = v; 90 degrees gives p = (-1, 0, 0) and q = (0, -1, 0).
    const glm::vec3 v = glm::normalize(glm::cross(n, u));
    const float t = angle * Math::kRadPerDegF;
    p = glm::normalize(u * std::cos(t) + v * std::sin(t));
    q = glm::normalize(v * std::cos(t) - u * std::sin(t));
    // Only p is reversed, which also changes the handedness: p cross q is n without the flip and
    // -n with it.
    if (flip)
        p = -p;
    return true;
}

// Three pairwise independent directions.
bool independentAxes(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    return CoordinateAxes::independent(a, b) && CoordinateAxes::independent(a, c) &&
           CoordinateAxes::independent(b, c);
}

// Whether the axis helper shows a frame a system can take over.
bool helperFrameUsable(const AxisHelper& helper)
{
    return CoordinateAxes::independent(helper.secondAxis, helper.thirdAxis) &&
           CoordinateAxes::usable(helper.firstAxis);
}

std::vector<Mesh*>& coordinateNodes(Scene& scene)
{
    // The same lookup as the private Scene::coordinateLayer, for the free functions here; it too
    // creates a missing layer.
    return scene.layers[scene.coordinateLayerName];
}

// The name a new coordinate node gets by default: the layer name and the
// number of systems so far.
std::string defaultCoordinateName(Scene& scene)
{
    // Callers ask for this before adding their node: with two systems present the third is called
    // "Coordinate2".
    return scene.coordinateLayerName + std::to_string(coordinateNodes(scene).size());
}

// Activation highlight: every system off, then `node` on and current.
void highlightActive(Scene& scene, AxisNodeMesh* node)
{
    // Switching all off comes first because `node` is normally in this list itself and would be
    // switched off again.
    for (Mesh* entry : coordinateNodes(scene))
        if (auto* other = dynamic_cast<AxisNodeMesh*>(entry))
            other->activateThis(false);
    node->activateThis(true);
    scene.currentCoordinateId = node->uuid;
}

// Brings an activated system into the view: the axis gizmo on it and the
// camera home (user-defined systems) or looking down onto its side of the
// work.
void showActivated(SceneView& v, AxisNodeMesh& node)
{
    CoordinateAxes::readBack(node);
    node.syncTransform();
    const glm::vec3 origin = node.getPosWorld();
    if (node.name.rfind(kUserDefinedPrefix, 0) == 0) {
        // The columns are the a, b and c that setUserDefinedFrame stored, in the order the gizmo
        // callback expects.
        const glm::mat4& m = node.localMatrix;
        gizmoShowAxis(origin, glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2]));
        if (v.camera)
            v.camera->toHomeForCoordinate();
        return;
    }
    gizmoSelectAxis(origin);
    qDebug().noquote() << "curNode->getPosition():" << origin.x << "," << origin.y << ","
                       << origin.z;
    // An origin exactly at z = 0 counts as seen from above.
    const bool fromAbove = origin.z >= 0.0f;
    if (v.camera) {
        v.camera->toTopView(fromAbove);
        v.camera->viewFromAbove = fromAbove;
    }
}

// The systems of the coordinate layer placed exactly at `origin`.
std::vector<AxisNodeMesh*> coordinatesAt(Scene& scene, const glm::vec3& origin)
{
    // Positions are compared exactly, without tolerance: a system at z = 10 is not found for z =
    // 10.001. The results keep layer order.
    std::vector<AxisNodeMesh*> found;
    for (Mesh* entry : coordinateNodes(scene))
        if (auto* node = dynamic_cast<AxisNodeMesh*>(entry))
            if (node->getPosWorld() == origin)
                found.push_back(node);
    return found;
}

} // namespace

std::string Scene::addCoordinate(const glm::vec3& origin, const glm::vec3& yDir,
                                 const glm::vec3& zDir, std::string name)
{
    // Two independent directions are needed for a frame.
    if (!CoordinateAxes::independent(yDir, zDir))
        return std::string();
    // A given name makes the new system the only one in the layer; an empty name adds it to those
    // already there.
    if (!name.empty()) {
        // The dropped systems leave the scene for good, but the history or a
        // view may still point at them: retired, not destroyed here.
        const std::vector<Mesh*> dropped = coordinateLayer();
        // The layer is emptied first and the loop runs over a copy, so retiring a node cannot
        // change the list being walked.
        coordinateLayer().clear();
        for (Mesh* node : dropped)
            retire(node);
    }
    // Taken before the new node is in the layer, so the number counts only the earlier systems.
    const std::string defaultName = defaultCoordinateName(*this);
    auto* node = new AxisNodeMesh(std::string(), nullptr);
    node->setPosWorld(origin);
    // The independence test above keeps this cross product from being zero. y = (1, 0, 0) and z =
    // (0, 1, 0) give x = (0, 0, 1). The two given directions are stored as they come, not
    // normalized.
    node->xAxis = glm::normalize(glm::cross(yDir, zDir));
    node->yAxis = yDir;
    node->zAxis = zDir;
    node->name = name.empty() ? defaultName : name;
    coordinateLayer().push_back(node);
    node->setTransform(rowAxesMatrix(node->xAxis, node->yAxis, node->zAxis, origin), true);
    if (node->name.rfind(kUserDefinedPrefix, 0) != 0)
        gizmoSelectAxis(origin);
    // The new system becomes current but is not highlighted; that takes activateCoordinate.
    currentCoordinateId = node->uuid;
    return node->uuid;
}

std::string Scene::addCoordinate(std::string name)
{
    // The frame comes from the axis helper in the scene. Unlike the overload with directions, a
    // given name does not drop the existing systems.
    auto* helper = dynamic_cast<AxisHelper*>(getMeshByName("axishelper"));
    if (!helper)
        return std::string();
    if (!helperFrameUsable(*helper))
        return std::string();
    const std::string defaultName = defaultCoordinateName(*this);
    auto* node = new AxisNodeMesh(std::string(), nullptr);
    node->xAxis = helper->firstAxis;
    node->yAxis = helper->secondAxis;
    node->zAxis = helper->thirdAxis;
    node->setTransform(rowAxesMatrix(node->xAxis, node->yAxis, node->zAxis, helper->getPosWorld()),
                       true);
    node->name = name.empty() ? defaultName : name;
    coordinateLayer().push_back(node);
    node->syncTransform();
    currentCoordinateId = node->uuid;
    return node->uuid;
}

std::string Scene::addUserDefinedCoordinate(const glm::vec3& origin, const glm::vec3& a,
                                            const glm::vec3& b, const glm::vec3& c)
{
    if (!independentAxes(a, b, c))
        return std::string();
    // The counter moves only after the axes have passed, so a rejected call uses up no number.
    auto* node =
        new AxisNodeMesh(kUserDefinedPrefix + std::to_string(userDefinedCounter++), nullptr);
    setUserDefinedFrame(node, origin, a, b, c);
    coordinateLayer().push_back(node);
    currentCoordinateId = node->uuid;
    gizmoShowAxis(origin, a, b, c);
    return node->uuid;
}

std::string Scene::addUserDefinedCoordinate(const glm::vec3& origin, const glm::vec3& normal,
                                            float angle, bool flip)
{
    glm::vec3 n, p, q;
    if (!frameFromNormal(normal, angle, flip, n, p, q))
        return std::string();
    // The plane normal goes in as `a`, so it ends up in matrix column 0 and in yAxis.
    return addUserDefinedCoordinate(origin, n, p, q);
}

bool Scene::addSelectedCircleCoordinate()
{
    if (recordedOrigin == kNoRecordedOrigin)
        return false;
    // Above z = 0 the axes are y = (1, 0, 0) and z = (0, 1, 0); at or below it both are negated.
    // The derived x axis is (0, 0, 1) in both cases, so the frame is only turned half a circle
    // about it.
    const float s = recordedOrigin.z > 0.0f ? 1.0f : -1.0f;
    addCoordinate(recordedOrigin, glm::vec3(s, 0.0f, 0.0f), glm::vec3(0.0f, s, 0.0f), "");
    activateCoordinate(currentCoordinateId);
    // The point is used once. It is reset last because addCoordinate receives it by reference.
    recordedOrigin = kNoRecordedOrigin;
    return true;
}

void Scene::editCoordinate()
{
    auto* helper = dynamic_cast<AxisHelper*>(getMeshByName("axishelper"));
    if (!helper || currentCoordinateId.empty())
        return;
    AxisNodeMesh* node = getCoordinateById(currentCoordinateId);
    if (!node)
        return;
    if (!helperFrameUsable(*helper))
        return;
    const glm::vec3 origin = helper->getPosWorld();
    node->setPosWorld(origin);
    node->xAxis = helper->firstAxis;
    node->yAxis = helper->secondAxis;
    node->zAxis = helper->thirdAxis;
    node->setTransform(rowAxesMatrix(node->xAxis, node->yAxis, node->zAxis, origin), true);
    // Activating again brings the highlight, gizmo and camera in line with the moved frame.
    activateCoordinate(node->uuid);
}

void Scene::editUserDefinedCoordinate(const std::string& id, const glm::vec3& origin,
                                      const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    // The search covers the whole scene, not just the coordinate layer; the cast turns away meshes
    // of other types.
    auto* node = dynamic_cast<AxisNodeMesh*>(getMeshById(id));
    if (!node)
        return;
    if (!independentAxes(a, b, c))
        return;
    setUserDefinedFrame(node, origin, a, b, c);
    gizmoShowAxis(origin, a, b, c);
}

void Scene::editUserDefinedCoordinate(const std::string& id, const glm::vec3& origin,
                                      const glm::vec3& normal, float angle, bool flip)
{
    glm::vec3 n, p, q;
    if (!frameFromNormal(normal, angle, flip, n, p, q))
        return;
    editUserDefinedCoordinate(id, origin, n, p, q);
}

void Scene::editInitCoordinateSystem(const std::string& id, const glm::vec3& origin,
                                     glm::mat4 frame, float angle)
{
    if (!getMeshById(id))
        return;
    const glm::vec3 f0(frame[0]), f1(frame[1]), f2(frame[2]);
    // This is the length of the full four-component column, equal to that of f0 as long as its w
    // is 0.
    const float length0 = glm::length(frame[0]);
    if (!CoordinateAxes::independent(f0, f1) || !CoordinateAxes::independent(f0, f2) ||
        !(length0 > 0.0f))
        return;
    const glm::vec3 a = f0 / length0;
    const float t = angle * Math::kRadPerDegF;
    // For unit columns perpendicular to f0 this is a rotation about f0. With the identity frame
    // and 90 degrees, b becomes (0, 0, 1) and c becomes (0, -1, 0), while a stays (1, 0, 0).
    const glm::vec3 b =
        glm::normalize(f1 * std::cos(t) + glm::normalize(glm::cross(f0, f1)) * std::sin(t));
    const glm::vec3 c =
        glm::normalize(f2 * std::cos(t) + glm::normalize(glm::cross(f0, f2)) * std::sin(t));
    editUserDefinedCoordinate(id, origin, a, b, c);
}

std::string Scene::changeCoordinateCenter(std::string id, const glm::vec3& origin)
{
    AxisNodeMesh* node = getCoordinateById(id);
    if (!node)
        return std::string();
    // Only the position changes; the axes stay, and the highlight and camera are not touched.
    node->setPosWorld(origin);
    gizmoSelectAxis(origin);
    currentCoordinateId = node->uuid;
    return node->uuid;
}

bool Scene::activateCoordinate(std::string id)
{
    AxisNodeMesh* node = getCoordinateById(id);
    if (!node)
        return false;
    // `id` is a copy, so callers can pass currentCoordinateId although this call writes to it. The
    // highlight is set even when there is no view.
    highlightActive(*this, node);
    if (SceneView* v = view())
        showActivated(*v, *node);
    return true;
}

void Scene::activateCoordinate(int index)
{
    std::vector<Mesh*>& list = coordinateLayer();
    // The sign is tested before the cast, which would turn a negative index into a huge one. This
    // overload sets the highlight and current id but leaves gizmo and camera alone.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return;
    if (auto* node = dynamic_cast<AxisNodeMesh*>(list[static_cast<std::size_t>(index)]))
        highlightActive(*this, node);
}

bool Scene::activateCoordinateOrAdd(const glm::vec3& origin)
{
    // The last system at the origin, else a new one there.
    const std::vector<AxisNodeMesh*> found = coordinatesAt(*this, origin);
    std::string id;
    if (!found.empty()) {
        id = found.back()->uuid;
    } else {
        const float s = origin.z > 0.0f ? 1.0f : -1.0f;
        addCoordinate(origin, glm::vec3(s, 0.0f, 0.0f), glm::vec3(0.0f, s, 0.0f), "");
        id = currentCoordinateId;
    }
    activateCoordinate(id);
    return true;
}

bool Scene::activateCoordinateOrRecord(const glm::vec3& point)
{
    // Uuids are collected rather than pointers, so each node is looked up again after the view
    // callbacks of the previous activation.
    std::vector<std::string> matches;
    for (AxisNodeMesh* node : coordinatesAt(*this, point))
        matches.push_back(node->uuid);
    // With several systems at the point, each is activated in turn and the last one stays current.
    for (const std::string& id : matches)
        activateCoordinate(id);
    // The point is kept for addSelectedCircleCoordinate, which can make a system there later.
    if (matches.empty())
        recordedOrigin = point;
    return true;
}

bool Scene::removeCoordinate(const std::string& id)
{
    AxisNodeMesh* node = getCoordinateById(id);
    if (!node)
        return false;
    // Taking out the last system erases the layer too; coordinateLayer makes it again on the next
    // access.
    remove(node);
    return true;
}

bool Scene::removeCurrentCoordinate()
{
    return removeCoordinate(currentCoordinateId);
}

int Scene::getCoordinateCount()
{
    return static_cast<int>(coordinateLayer().size());
}

std::vector<AxisNodeMesh*> Scene::getCoordinates()
{
    std::vector<AxisNodeMesh*> nodes;
    // An entry of another type gives a null pointer instead of being skipped, so positions match
    // the indexes of activateCoordinate; callers must test for null.
    for (Mesh* entry : coordinateLayer())
        nodes.push_back(dynamic_cast<AxisNodeMesh*>(entry));
    return nodes;
}

glm::vec3 Scene::getCoordibatePosition(std::string id)
{
    AxisNodeMesh* node = getCoordinateById(id);
    // An unknown id gives the zero vector, which looks the same as a system at the world origin.
    return node ? node->getPosWorld() : glm::vec3(0.0f);
}

bool Scene::isTwoCoordInSameSide(AxisNodeMesh* a, AxisNodeMesh* b)
{
    if (!a || !b)
        return false;
    // The product is positive only for equal signs: 5 and 20 are on one side, -5 and 20 are not,
    // and a system at z = 0 shares a side with none.
    return a->getPosWorld().z * b->getPosWorld().z > 0.0f;
}
