/*
 * Keeps a node's placement. localMatrix is the master value: the functions that move, turn or
 * scale a node write it, call syncTransform to derive localTransform, worldMatrix and
 * worldTransform, and then mark the bounds dirty. World values are built from those stored in the
 * parent, and syncTransform does not visit children, so a parent must be synced before them.
 * applyMatrix goes the other way and moves the matrix into the vertices.
 */
#include "scene/Mesh.h"

#include "geometry/GizmoMath.h"
#include "render/core/Geometry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include <limits>
#include <utility>

namespace {

// Columns' lengths as scale (x negated for a mirrored matrix), the
// normalised columns as rotation.
Object::Transform decompose(const glm::mat4& m)
{
    Object::Transform t;
    t.position = glm::vec3(m[3]);
    glm::vec3 columns[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
    t.scale = glm::vec3(glm::length(columns[0]), glm::length(columns[1]), glm::length(columns[2]));
    // A negative triple product means the matrix mirrors. The sign goes on x whichever axis was
    // mirrored, and the rotation makes up for it: a plain y mirror becomes scale (-1, 1, 1) with a
    // half turn about z. Without the flip the columns would be no rotation and quat_cast would
    // give a meaningless result.
    if (glm::dot(glm::cross(columns[0], columns[1]), columns[2]) < 0.0f)
        t.scale.x = -t.scale.x;
    glm::mat3 rotation;
    // A column of length zero is divided by 1, so a flattened axis yields zeros and not NaN.
    for (int i = 0; i < 3; ++i)
        rotation[i] = columns[i] / (t.scale[i] == 0.0f ? 1.0f : t.scale[i]);
    t.rotation = glm::quat_cast(rotation);
    return t;
}

// The local position is scaled, then turned, then shifted by the parent: parent at x = 10 with
// scale 2 and local x = 3 gives 16 without rotation. Scales multiply per axis, so the shear of a
// turned child under an unevenly scaled parent shows in worldMatrix only.
Object::Transform compose(const Object::Transform& parent, const Object::Transform& local)
{
    Object::Transform t;
    t.position = parent.position + parent.rotation * (parent.scale * local.position);
    t.rotation = parent.rotation * local.rotation;
    t.scale = parent.scale * local.scale;
    return t;
}

glm::mat4 translationMatrix(const glm::vec3& v)
{
    return glm::translate(glm::mat4(1.0f), v);
}

} // namespace

void Mesh::syncTransform()
{
    localTransform = decompose(localMatrix);
    if (parent) {
        // A child where its parent stands shares the parent's copies.
        worldMatrix.assignSharing(parent->worldMatrix * localMatrix, parent->worldMatrix);
        worldTransform.assignSharing(compose(parent->worldTransform, localTransform),
                                     parent->worldTransform);
    } else {
        worldMatrix = localMatrix;
        worldTransform = localTransform;
    }
}

void Mesh::setTransform(const glm::mat4& m, bool isWorld)
{
    // A world matrix is made relative to the parent's stored one, which must be invertible and up
    // to date. Without a parent, world and local are the same.
    localMatrix = isWorld && parent ? glm::inverse(parent->worldMatrix) * m : m;
    syncTransform();
    markBoundsDirty();
}

void Mesh::setTransform(const Object::Transform& t, bool isWorld)
{
    if (isWorld && parent) {
        Object::Transform relative;
        relativeTransform(relative, t, parent->worldTransform);
        localTransform = relative;
    } else {
        localTransform = t;
    }
    localMatrix = transformToMatrix(localTransform);
    // Decomposes the matrix just made, so localTransform can come back split differently from t,
    // for instance with a y mirror expressed as an x mirror and a half turn.
    syncTransform();
    markBoundsDirty();
}

// Replaces the whole local matrix, so earlier placement is lost. The values are relative to the
// parent.
void Mesh::setTransform(const glm::vec3& scaleFactors, const glm::vec3& rotationDegrees,
                        const glm::vec3& translationVector)
{
    glm::mat4 made(1.0f);
    ImGuizmo::RecomposeMatrixFromComponents(glm::value_ptr(translationVector),
                                            glm::value_ptr(rotationDegrees),
                                            glm::value_ptr(scaleFactors), glm::value_ptr(made));
    localMatrix = made;
    syncTransform();
    markBoundsDirty();
}

void Mesh::setPosLocal(glm::vec3 p)
{
    glm::mat4 placed = localMatrix;
    // glm stores columns, so column 3 is the translation; rotation and scale in the other columns
    // stay.
    placed[3] = glm::vec4(p, 1.0f);
    localMatrix = placed;
    syncTransform();
    markBoundsDirty();
}

void Mesh::setPosWorld(glm::vec3 p)
{
    // The point is taken into the parent's frame first: with an unrotated, unscaled parent at x =
    // 100, world x = 130 is stored as 30.
    const glm::vec4 local =
        parent ? glm::inverse(parent->worldMatrix) * glm::vec4(p, 1.0f) : glm::vec4(p, 1.0f);
    glm::mat4 placed = localMatrix;
    placed[3] = glm::vec4(glm::vec3(local), 1.0f);
    localMatrix = placed;
    syncTransform();
    markBoundsDirty();
}

// The offset is along the parent's axes, because it is added to the translation column without
// passing through the node's own rotation or scale.
void Mesh::move(const glm::vec3& d)
{
    glm::mat4 moved = localMatrix;
    moved[3] += glm::vec4(d, 0.0f);
    localMatrix = moved;
    syncTransform();
    markBoundsDirty();
}

void Mesh::scale(const glm::vec3& factor, bool)
{
    // Scaling about the centre of the bounds keeps that point in place: a box from 0 to 10 scaled
    // by 2 reaches from -5 to 15. The factor multiplies what is there, so repeated calls add up.
    const glm::vec3 c = getLocalBounding().getCenter();
    localMatrix = localMatrix * translationMatrix(c) * glm::scale(glm::mat4(1.0f), factor) *
                  translationMatrix(-c);
    syncTransform();
    markBoundsDirty();
}

// Sets the diagonal instead of multiplying it, so a second call with the same values changes
// nothing.
void Mesh::scaleTo(const glm::vec3& s, bool aboutCentre)
{
    const glm::vec3 c = aboutCentre ? getLocalBounding().getCenter() : glm::vec3(0.0f);
    // The shift to the centre is multiplied in with the old diagonal and the shift back with the
    // new one, which holds the centre still. For centre 5, scale 1 and s = 3 the translation
    // becomes 5 - 15 = -10, and a box from 0 to 10 covers -10 to 20.
    glm::mat4 m = localMatrix * translationMatrix(c);
    m[0][0] = s.x;
    m[1][1] = s.y;
    m[2][2] = s.z;
    localMatrix = m * translationMatrix(-c);
    syncTransform();
    markBoundsDirty();
}

// The rotation is multiplied from the right, so it turns about the node's own axes, through the
// centre of its bounds or else through its own origin.
void Mesh::rotate(const glm::quat& q, bool aboutCentre)
{
    const glm::mat4 r = glm::mat4_cast(q);
    if (aboutCentre) {
        const glm::vec3 c = getLocalBounding().getCenter();
        localMatrix = localMatrix * translationMatrix(c) * r * translationMatrix(-c);
    } else {
        localMatrix = localMatrix * r;
    }
    syncTransform();
    markBoundsDirty();
}

void Mesh::applyTransform(const glm::mat4& m, bool aboutCentre, bool inLocalSpace)
{
    // Multiplied from the left, m acts in the parent's frame and about its origin; aboutCentre has
    // no effect in this case.
    if (!inLocalSpace) {
        localMatrix = m * localMatrix;
    } else if (aboutCentre) {
        const glm::vec3 c = getLocalBounding().getCenter();
        localMatrix = localMatrix * translationMatrix(c) * m * translationMatrix(-c);
    } else {
        localMatrix = localMatrix * m;
    }
    syncTransform();
    markBoundsDirty();
}

void Mesh::applyMatrix()
{
    // A unit diagonal counts as nothing to bake, so a node that was only moved keeps its
    // translation in localMatrix. Otherwise the translation is baked along with the rest.
    if (localMatrix[0][0] == 1.0f && localMatrix[1][1] == 1.0f && localMatrix[2][2] == 1.0f)
        return;
    if (!geometry)
        return;
    const glm::mat4 l = localMatrix;
    std::vector<glm::vec3> moved = geometry->position.data;
    for (glm::vec3& p : moved)
        p = glm::vec3(l * glm::vec4(p, 1.0f));

    // The work is done on a clone, so the node keeps its old geometry until the new one is ready.
    Geometry* baked = geometry->clone();
    try {
        baked->position.setData(moved);
    } catch (...) {
        delete baked;
        throw;
    }
    // Mirrors and non-uniform scales are baked by the mirror and scale
    // commands: normals follow the inverse transpose, and a mirror flips the
    // triangles so their front faces stay outside.
    const glm::mat3 linear(l);
    if (!baked->normal.data.empty()) {
        // The inverse transpose keeps normals perpendicular under uneven scales: with x doubled, a
        // normal along (1, 1, 0) turns to (0.5, 1, 0) before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        baked->normal.data.changeEach([&normalMatrix](glm::vec3& n) {
            const glm::vec3 turned = normalMatrix * n;
            const float length = glm::length(turned);
            n = length > 0.0f ? turned / length : turned;
        });
    }
    if (glm::determinant(linear) < 0.0f && baked->drawMode == Geometry::kTriangles) {
        auto& indices = baked->indices.data;
        // Swapping two corners reverses the winding, so (0, 1, 2) becomes (0, 2, 1).
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
    }
    baked->generate(true, true);

    // The matrix is reset together with the change of geometry, or the transform would apply
    // twice.
    localMatrix = glm::mat4(1.0f);
    syncTransform();
    delete geometry;
    geometry = baked;
    markBoundsDirty();
}

glm::vec3 Mesh::getPosLocal() const
{
    return glm::vec3(localMatrix[3]);
}

// Reads the stored matrix, so a parent moved since the last syncTransform of this node does not
// show yet.
glm::vec3 Mesh::getPosWorld() const
{
    return glm::vec3(worldMatrix[3]);
}

// A node with geometry answers with that alone. A group without geometry joins the boxes of its
// children recursively, and one with no children gives the empty box.
glm::AABB Mesh::getLocalBounding() const
{
    if (geometry)
        return geometry->bounds;
    glm::AABB box;
    for (const Mesh* child : children)
        if (child)
            box.extend(child->getLocalBounding());
    return box;
}

glm::vec3 Mesh::getCenterToOrigin() const
{
    return getLocalBounding().getCenter();
}

// The node must have geometry. The centre goes through localMatrix, so the result is in the
// parent's frame, unlike getCenterToOrigin.
glm::vec3 Mesh::getCenterLocal() const
{
    return glm::vec3(localMatrix * glm::vec4(geometry->bounds.getCenter(), 1.0f));
}

// Gives the geometry's box with the scale of localMatrix applied but without its rotation and
// translation, so it measures size in the node's own axes.
glm::AABB Mesh::getLocalBounds()
{
    if (!geometry)
        return glm::AABB();
    // The scale part as glm::decompose finds it, except for a mirror: there
    // glm negates all three factors, which would flip the box on every axis.
    // The mirror is put on the one axis whose column points most against
    // its own direction (the mirrored axis of a plain mirror).
    const glm::mat3 linear(localMatrix);
    glm::vec3 factors(glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2]));
    if (glm::determinant(linear) < 0.0f) {
        int mirrored = 0;
        float lowest = std::numeric_limits<float>::infinity();
        for (int axis = 0; axis < 3; ++axis) {
            // This is the cosine between a column and its own axis. For a diagonal of (1, -2, 1)
            // the values are 1, -1, 1, so y is chosen and the factors become (1, -2, 1).
            const float along = factors[axis] > 0.0f ? linear[axis][axis] / factors[axis] : 0.0f;
            if (along < lowest) {
                lowest = along;
                mirrored = axis;
            }
        }
        factors[mirrored] = -factors[mirrored];
    }
    glm::AABB box = geometry->bounds;
    box.multiply(factors);
    return box;
}

// The bits of i choose max over min for x, y and z: i = 5 is binary 101 and gives max x, min y,
// max z. Code that indexes the corners depends on this order.
void Mesh::getAABBCorners(const glm::AABB& box, std::array<glm::vec3, 8>& out)
{
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] =
            glm::vec3((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                      (i & 4) ? box.max.z : box.min.z);
}

// True when the first and last points are at most 0.001 apart, measured in geometry coordinates
// before any scale. A single point counts as closed, no points as open.
bool Mesh::bCloseOrOpenGraphic() const
{
    if (!geometry || geometry->position.data.empty())
        return false;
    const auto& points = geometry->position.data;
    return glm::length(points.back() - points.front()) <= 0.001f;
}
