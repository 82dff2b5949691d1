// Mirrored copies: clones whose local matrix reflects them across a plane.
#include "scene/MeshHelper.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

// The function-local static is built on the first call and lives until the process ends. Returning
// it by reference lets the setter below write into the same object the readers use.
std::function<glm::AABB()>& stockBoxSource()
{
    static std::function<glm::AABB()> source;
    return source;
}

std::function<glm::AABB()>& contentBoxSource()
{
    static std::function<glm::AABB()> source;
    return source;
}

// An unset source gives the default box, so callers need only test isEmpty() and not the source
// itself.
glm::AABB boxFrom(const std::function<glm::AABB()>& source)
{
    return source ? source() : glm::AABB();
}

// The stock box: the installed source's, else the world box of the node
// "grid" of the view's main scene, else the empty box.
glm::AABB stockBox()
{
    // An installed source has the last word: even if it returns an empty box, the grid node is not
    // consulted.
    if (stockBoxSource())
        return stockBoxSource()();
    const SceneView* view = SceneView::current();
    if (view && view->mainScene)
        if (Mesh* grid = view->mainScene->getMeshByName("grid"))
            return grid->getWorldBounds();
    return glm::AABB();
}

// Half the stock box's diagonal (zero for an empty box).
glm::vec3 stockHalfDiagonal()
{
    const glm::AABB box = stockBox();
    // Only the size of the box counts, not where it lies: a box from (0, 0, 0) to (300, 200, 10)
    // gives (150, 100, 5), and so does the same box moved elsewhere.
    return box.isEmpty() ? glm::vec3(0.0f) : (box.max - box.min) * 0.5f;
}

// -1 on the mode's axis, 1 on the others.
glm::mat4 reflection(int axis)
{
    glm::vec3 s(1.0f);
    s[axis] = -1.0f;
    return glm::scale(glm::mat4(1.0f), s);
}

glm::mat4 translation(const glm::vec3& t)
{
    return glm::translate(glm::mat4(1.0f), t);
}

// T(g) S M T(-g): the reflection through the pivot g in the parent frame.
glm::mat4 aboutPivot(const glm::vec3& g, int axis, const glm::mat4& m)
{
    // The factors act from right to left. With m the identity, axis 0 and g.x = 150, a point at x
    // = 100 goes to -50, is reflected to 50 and ends at 200.
    return translation(g) * reflection(axis) * m * translation(-g);
}

} // namespace

void MeshHelper::setStockBoxSource(std::function<glm::AABB()> source)
{
    stockBoxSource() = std::move(source);
}

void MeshHelper::setContentBoxSource(std::function<glm::AABB()> source)
{
    contentBoxSource() = std::move(source);
}

Mesh* MeshHelper::mirrorClone(Mesh* mesh, MirrorMode mode)
{
    if (!mesh)
        return nullptr;
    Mesh* copy = mesh->clone();
    const glm::mat4 m = copy->localMatrix;
    // This relies on the enumerators: the X, Y and Z modes of a group must have remainders 0, 1
    // and 2. A mode inserted in the middle of a group would shift the later ones onto the wrong
    // axis.
    const int axis = static_cast<int>(mode) % 3;
    switch (mode) {
    case MirrorSelfX:
    case MirrorSelfY:
    case MirrorSelfZ: {
        const glm::vec3 q = mesh->getCenterToOrigin();
        // The centre q of the local bounds goes to the origin, is reflected there, then passes
        // through m and is shifted back. When m only translates, the mesh therefore keeps its
        // centre.
        copy->localMatrix = translation(q) * m * reflection(axis) * translation(-q);
        break;
    }
    case MirrorAxisX:
    case MirrorAxisY:
    case MirrorAxisZ:
        // Multiplying from the left reflects in the parent's frame, through its origin: a copy
        // whose matrix places it at x = 40 ends at x = -40.
        copy->localMatrix = reflection(axis) * m;
        break;
    case MirrorContentX:
    case MirrorContentY:
    case MirrorContentZ: {
        const glm::vec3 d = stockHalfDiagonal();
        copy->localMatrix = aboutPivot({d.x, d.y, 0.0f}, axis, m);
        break;
    }
    default:
        break;
    }
    return copy;
}

// Handles the content modes only; with another mode the result is an empty list. All copies share
// one pivot, so the group is mirrored as a whole and not mesh by mesh.
std::vector<Mesh*> MeshHelper::mirrorClone(std::vector<Mesh*> meshes, MirrorMode mode,
                                           bool contentBox)
{
    // Done before the content source is called, so that a source reading the boxes of these meshes
    // finds them up to date.
    for (Mesh* mesh : meshes)
        if (mesh)
            mesh->updateBoundingBox();
    glm::vec3 p = stockHalfDiagonal();
    if (contentBox) {
        const glm::AABB content = boxFrom(contentBoxSource());
        // An empty content box leaves the pivot derived from the stock in place.
        if (!content.isEmpty())
            p = content.getCenter();
    }
    const glm::vec3 g(p.x, p.y, 0.0f);

    std::vector<Mesh*> copies;
    if (mode != MirrorContentX && mode != MirrorContentY && mode != MirrorContentZ)
        return copies;
    const int axis = static_cast<int>(mode) % 3;
    for (Mesh* mesh : meshes) {
        // Null entries are dropped, so the result can be shorter than the input and indices into
        // the two lists need not match.
        if (!mesh)
            continue;
        Mesh* copy = mesh->clone();
        copy->localMatrix = aboutPivot(g, axis, copy->localMatrix);
        copies.push_back(copy);
    }
    return copies;
}

// The suffix goes before the extension: "dir/part.stl" becomes "dir/part_clone.stl". A dot in a
// folder name is no extension, so "a.b/part" becomes "a.b/part_clone".
std::string MeshHelper::makeMirrorCloneName(const std::string& name)
{
    const std::size_t slash = name.find_last_of("/\\");
    const long lastSeparator = slash == std::string::npos ? -1 : static_cast<long>(slash);
    const std::size_t dot = name.rfind('.');
    // The + 1 also rules out a dot that starts the file name: ".hidden" has its dot at 0 and
    // lastSeparator -1, so it becomes ".hidden_clone".
    if (dot == std::string::npos || static_cast<long>(dot) <= lastSeparator + 1)
        return name + "_clone";
    return name.substr(0, dot) + "_clone" + name.substr(dot);
}
