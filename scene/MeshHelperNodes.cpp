// The node-making functions of MeshHelper: every node is assembled the same
// way (an unnamed kind-1 node, its kind, its geometry installed with a
// bounding-box node, its material, then its placement).
#include "scene/MeshHelper.h"

#include "scene/AxisGeometry.h"
#include "scene/CircleGeometry.h"
#include "scene/CubeFacingWireframeMaterial.h"
#include "scene/CubeGeometry.h"
#include "scene/CubeLineGeometry.h"
#include "scene/CuboidSupportGeometry.h"
#include "scene/EllipseGeometry.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshWireframeMaterial.h"
#include "scene/RectGeometry.h"
#include "scene/RulerGeomertry.h"
#include "scene/SphereGeometry.h"
#include "scene/TriSupportGeometry.h"
#include "scene/TriangleGeometry.h"

#include "render/core/MeshBasicMaterial.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/MeshLineMaterial.h"
#include "render/core/MeshPhongMaterial.h"
#include "render/core/PointWithColorMaterial.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Takes both (built by the caller first, so a throwing constructor leaks
// nothing) and returns the new node.
Mesh* assemble(std::unique_ptr<Geometry> geometry, std::unique_ptr<Material> material, int kind)
{
    // The node is created while both unique_ptrs still own their objects, so if this allocation
    // throws, geometry and material are freed. After that release() hands each one to the node.
    auto* node = new Mesh(std::string(), nullptr, MeshType::Model);
    node->kind = kind;
    node->setGeometry(geometry.release());
    node->material = material.release();
    return node;
}

std::unique_ptr<Material> whiteOutline()
{
    return std::make_unique<MeshInstanceLineMaterial>(glm::vec3(1.0f), std::string());
}

// Unlike assemble, this sets no kind: the node keeps the one that GridMesh's constructor gives it.
// updateGridCubePt later tests that kind, so it must not be overwritten here.
Mesh* gridCube(glm::vec3 a, glm::vec3 b, std::unique_ptr<Material> material)
{
    auto box = std::make_unique<CubeGeometry>(a, b);
    auto* node = new GridMesh(nullptr);
    node->setGeometry(box.release());
    node->material = material.release();
    return node;
}

} // namespace

// Builds a line geometry with kind Model, so the result is not a target for updateGridCubePt; a
// box that has to be resized later should come from createGridCube or createGridCube2.
Mesh* MeshHelper::createCube(glm::vec3 a, glm::vec3 b, glm::vec3 colour)
{
    auto geometry = std::make_unique<CubeLineGeometry>(a, b);
    return assemble(std::move(geometry), std::make_unique<MeshLineMaterial>(colour, 2.0f),
                    MeshType::Model);
}

Mesh* MeshHelper::createGridCube(glm::vec3 a, glm::vec3 b, glm::vec3 colour)
{
    return gridCube(a, b, std::make_unique<MeshWireframeMaterial>(colour, 2.0f));
}

// Gives the same node and box as createGridCube; only the material class differs.
Mesh* MeshHelper::createGridCube2(glm::vec3 a, glm::vec3 b, glm::vec3 colour)
{
    return gridCube(a, b, std::make_unique<CubeFacingWireframeMaterial>(colour, 2.0f));
}

// Resizes the box inside its existing geometry, so the node, its material and its matrix stay as
// they are. The corners a and b are in the same coordinates as those given at creation.
void MeshHelper::updateGridCubePt(Mesh* mesh, glm::vec3 a, glm::vec3 b)
{
    if (!mesh || mesh->kind != MeshType::BoundingBox)
        return;
    // A dynamic_cast of a null pointer gives null, so a node without geometry is passed over just
    // like one with another geometry class.
    if (auto* box = dynamic_cast<CubeGeometry*>(mesh->geometry.get()))
        box->changeTo(a, b);
}

// The place of the ruler lies wholly in area and depth, which go into the geometry; the node
// itself is not moved.
Mesh* MeshHelper::createXYRuler(const glm::vec4& area, float depth)
{
    auto geometry = std::make_unique<RulerGeomertry>(area, depth);
    auto material = std::make_unique<PointWithColorMaterial>();
    material->setCurrentColor(glm::vec3(0.5f));
    return assemble(std::move(geometry), std::move(material), MeshType::Model);
}

Mesh* MeshHelper::createSphere(const glm::vec3& position, float radius)
{
    // The sphere is built without a position, and the node's matrix carries it there afterwards.
    // Moving the sphere later thus needs no new geometry.
    auto geometry = std::make_unique<SphereGeometry>(radius);
    Mesh* node =
        assemble(std::move(geometry), std::make_unique<MeshPhongMaterial>(), MeshType::Vector2D);
    node->setPosWorld(position);
    return node;
}

Mesh* MeshHelper::createCircle(const glm::vec3& centre, float radius)
{
    // NaN, infinity, zero, negative and tiny radii are replaced by 10, so a circle is always made:
    // 5 stays 5, while 0 and -3 both become 10.
    const float r = std::isfinite(radius) && radius >= 1e-7f ? radius : 10.0f;
    auto geometry = std::make_unique<CircleGeometry>();
    // The centre goes into the geometry and its z is dropped. The node's own position does not
    // tell where the circle is; its bounds do.
    geometry->setPos(glm::vec2(centre), r, 0.0f);
    return assemble(std::move(geometry), whiteOutline(), MeshType::Vector2D);
}

// As with createCircle the centre is stored in the geometry without its z. Here a and b are passed
// on as given, with no default put in for unusable values, so the caller has to choose them.
Mesh* MeshHelper::createEllipse(const glm::vec3& centre, float a, float b)
{
    auto geometry = std::make_unique<EllipseGeometry>();
    geometry->setPos(glm::vec2(centre), a, b, 0.0f);
    return assemble(std::move(geometry), whiteOutline(), MeshType::Vector2D);
}

// Only x and y of the centre are used, and they go to the geometry; the node's matrix is left as
// it was created.
Mesh* MeshHelper::createRect(const glm::vec3& centre, float width, float height, bool)
{
    auto geometry = std::make_unique<RectGeometry>(centre.x, centre.y, width, height);
    return assemble(std::move(geometry), whiteOutline(), MeshType::Vector2D);
}

Mesh* MeshHelper::createRoundedRect(const glm::vec3& centre, float width, float height,
                                    float radius)
{
    // A radius up to and including half the shorter side is accepted. For 40 by 20 the limit is
    // 10: a radius of 10 gives a node and 10.5 gives null, so callers must test the result.
    if (static_cast<double>(radius) >
        0.5 * std::min(static_cast<double>(width), static_cast<double>(height)))
        return nullptr;
    auto geometry = std::make_unique<RectGeometry>(centre.x, centre.y, width, height, radius);
    return assemble(std::move(geometry), whiteOutline(), MeshType::Vector2D);
}

// The four radii go to the geometry in the order given. This overload does not compare them with
// the sides and, unlike the one with a single radius, has no null result.
Mesh* MeshHelper::createRoundedRect(const glm::vec3& centre, float width, float height, float r1,
                                    float r2, float r3, float r4)
{
    auto geometry =
        std::make_unique<RectGeometry>(centre.x, centre.y, width, height, r1, r2, r3, r4);
    return assemble(std::move(geometry), whiteOutline(), MeshType::Vector2D);
}

// The triangle is built around the origin and the node carries the position. This node does not go
// through assemble, because it is placed once before its kind and geometry are set and again
// after.
Mesh* MeshHelper::creatTriangle(const glm::vec3& position, float size)
{
    auto geometry = std::make_unique<TriangleGeometry>(0.0f, 0.0f, size);
    auto material = std::make_unique<MeshPhongMaterial>();
    auto* node = new Mesh(std::string(), nullptr, MeshType::Model);
    node->setPosLocal(position);
    node->kind = MeshType::TabMarker;
    node->setGeometry(geometry.release());
    node->material = material.release();
    // Writes the same translation column as setPosLocal above, so this call decides where the node
    // ends up.
    node->setPosWorld(position);
    return node;
}

// The points themselves hold the coordinates. The same colour goes to the geometry and to the
// material, so a change of colour has to reach both.
Mesh* MeshHelper::createLines(const std::vector<glm::vec3>& points)
{
    const glm::vec3 colour(1.0f, 0.0f, 0.5f);
    auto geometry = std::make_unique<AxisGeometry>(points, colour);
    Mesh* node = assemble(std::move(geometry), std::make_unique<MeshLineMaterial>(colour, 2.0f),
                          MeshType::Vector2D);
    // Puts the node's origin at the world origin, so the points are not shifted by a position of
    // the node.
    node->setPosWorld(glm::vec3(0.0f));
    return node;
}

// Size and direction are built into the geometry around the origin, while the position goes into
// the matrix. Moving a support is therefore cheap, but turning it towards another direction by
// this route means building it anew.
Mesh* MeshHelper::createTriangleSupport(const glm::vec3& position, const glm::vec3& size,
                                        const glm::vec3& direction)
{
    auto geometry = std::make_unique<TriSupportGeometry>(glm::vec3(0.0f), size, direction);
    Mesh* node = assemble(std::move(geometry),
                          std::make_unique<MeshBasicMaterial>(glm::vec3(1.0f), std::string()),
                          MeshType::Model);
    node->setPosWorld(position);
    return node;
}

// Follows the same scheme as createTriangleSupport, with the position on the node and size and
// direction in the geometry. The two should be changed together.
Mesh* MeshHelper::createCuboidSupport(const glm::vec3& position, const glm::vec3& size,
                                      const glm::vec3& direction)
{
    auto geometry = std::make_unique<CuboidSupportGeometry>(glm::vec3(0.0f), size, direction);
    Mesh* node = assemble(std::move(geometry),
                          std::make_unique<MeshBasicMaterial>(glm::vec3(1.0f), std::string()),
                          MeshType::Model);
    node->setPosWorld(position);
    return node;
}
