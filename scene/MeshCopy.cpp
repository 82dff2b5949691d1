/*
 * Makes a detached deep copy in two steps: `clone` builds the new objects, then copyValues walks
 * both trees side by side and overwrites the value members from the source. The caller owns the
 * result.
 */
#include "scene/MeshCopy.h"

#include "scene/Mesh.h"

namespace {

// `clone` makes the owned objects; the value members it leaves out or
// renames come from the source, node by node (both trees list the non-null
// children in the same order).
void copyValues(const Mesh& from, Mesh& to)
{
    to.selected = from.selected;
    to.dimmed = from.dimmed;
    to.pickable = from.pickable;
    to.childPick = from.childPick;
    to.localMatrix = from.localMatrix;
    to.worldMatrix = from.worldMatrix;
    to.localTransform = from.localTransform;
    to.worldTransform = from.worldTransform;
    to.name = from.name;
    to.image = from.image;
    to.imageAttr = from.imageAttr;
    to.kind = from.kind;
    to.typeText = from.typeText;
    to.stockBoundaryEffect = from.stockBoundaryEffect;
    to.groupId = from.groupId;
    to.traceMeshIds = from.traceMeshIds;
    to.stepFaceCount = from.stepFaceCount;
    to.pickedFace = from.pickedFace;
    to.hoverFace = from.hoverFace;
    to.selectedFaces = from.selectedFaces;
    to.savedPickedFace = from.savedPickedFace;
    to.savedSelectedFaces = from.savedSelectedFaces;
    to.stepFaceCache = from.stepFaceCache;
    to.colorMix = from.colorMix;
    to.lastColor = from.lastColor;
    to.originPoint = from.originPoint;
    to.stepFeatureSets = from.stepFeatureSets;
    to.visible = from.visible;
    // Counts the non-null source children, which gives the matching position in the clone: for
    // source children A, null, B, node B pairs with index 1.
    std::size_t next = 0;
    for (const Mesh* child : from.children) {
        if (!child)
            continue;
        if (next < to.children.size())
            copyValues(*child, *to.children[next]);
        ++next;
    }
}

} // namespace

Mesh* copyMeshOwningClones(const Mesh& source)
{
    Mesh* copy = source.clone();
    copyValues(source, *copy);
    // Cleared before the marking, since markBoundsDirty climbs through `parent` and must not reach
    // nodes the copy does not belong to.
    copy->parent = nullptr;
    copy->markBoundsDirty();
    return copy;
}
