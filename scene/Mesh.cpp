#include "scene/Mesh.h"
#include "scene/MeshLifetime.h"

#include "scene/BatchedChildren.h"
#include "scene/ChildBatch.h"
#include "scene/UltraSimpleUUID.h"

#include "render/core/Geometry.h"
#include "render/core/LineBatch.h"
#include "render/core/Material.h"
#include "render/core/MeshDashedLineMaterial.h"
#include "render/core/SharedLineLooks.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<std::uint64_t> meshesMade{0};
std::atomic<std::uint64_t> meshesDestroyed{0};

const std::string kCloneSuffix = "_clone";

// Dashed-line materials and shared line looks are shared between nodes and
// never deleted by one.
void deleteOwnedMaterial(Material*& material)
{
    if (!SharedLineLooks::isShared(material) && !dynamic_cast<MeshDashedLineMaterial*>(material))
        delete material;
    material = nullptr;
}

Mesh* cloneSubtree(const Mesh& source)
{
    auto* copy = new Mesh(source.name + kCloneSuffix, nullptr, MeshType::Model);
    if (source.geometry) {
        copy->setGeometry(source.geometry->clone());
        copy->geometry->drawMode = source.geometry->drawMode;
    }
    // A shared look stays shared by the copy.
    if (Material* from = source.stashedMaterial ? source.stashedMaterial : source.material.get())
        copy->material = SharedLineLooks::isShared(from) ? from : from->clone();
    copy->localMatrix = source.localMatrix;
    copy->kind = source.kind;
    copy->stockBoundaryEffect = source.stockBoundaryEffect;
    copy->pickable = source.pickable;
    copy->stepFaceCount = source.stepFaceCount;
    copy->childPick = source.childPick;
    if (copy->kind == MeshType::StepModel && copy->childPick)
        copy->name = source.name;

    // A node without face data gives its copy none either.
    if (source.stepFaceCache.exists()) {
        const StepFaceCache& from = *source.stepFaceCache;
        StepFaceCache& to = *copy->stepFaceCache;
        to.stepFaceRecords = from.stepFaceRecords;
        to.stepFaceWorldRecords =
            to.stepFaceRecords.empty() ? from.stepFaceWorldRecords : to.stepFaceRecords;
        to.stepFaceWorldRecordsValid = false;
        to.stepFaceNeighbours = from.stepFaceNeighbours;
    }

    for (const Mesh* child : source.children)
        if (child)
            copy->add(cloneSubtree(*child));
    return copy;
}

} // namespace

Mesh::Mesh(Geometry* newGeometry, Material* newMaterial, int newKind)
{
    meshesMade.fetch_add(1, std::memory_order_relaxed);
    uuid = get_uuid();
    name = uuid;
    // The kind is stored last, so every node made this way gets a
    // bounding-box node, bounding boxes included.
    setGeometry(newGeometry);
    material = newMaterial;
    parent = nullptr;
    kind = newKind;
}

Mesh::Mesh(const std::string& newName, Mesh* newParent, int newKind)
    : name(newName), kind(newKind), parent(newParent)
{
    meshesMade.fetch_add(1, std::memory_order_relaxed);
    uuid = get_uuid();
    if (name.empty())
        name = uuid;
}

Mesh::~Mesh()
{
    meshesDestroyed.fetch_add(1, std::memory_order_relaxed);
    deleteOwnedMaterial(stashedMaterial);
    Material* own = material;
    deleteOwnedMaterial(own);
    material = nullptr;
    delete geometry;
    geometry = nullptr;
    for (Mesh* child : children)
        delete child;
    children.clear();
    delete boundingMesh;
    boundingMesh = nullptr;
}

std::uint64_t meshesDestroyedSoFar()
{
    return meshesDestroyed.load(std::memory_order_relaxed);
}

std::uint64_t meshesAlive()
{
    return meshesMade.load(std::memory_order_relaxed) -
           meshesDestroyed.load(std::memory_order_relaxed);
}

void Mesh::setGeometry(Geometry* newGeometry)
{
    if (newGeometry != geometry)
        delete geometry;
    geometry = newGeometry;
    if (!geometry)
        return;
    geometry->generate(true, false);
    markBoundsDirty();
    if (kind != MeshType::BoundingBox)
        addBoundingMesh(false);
}

Mesh* Mesh::clone() const
{
    Mesh* copy = cloneSubtree(*this);
    copy->parent = nullptr;
    // Children were added before their parent's matrix was in step; bring
    // the whole copy up to date top-down so its bounds are right.
    copy->traverse([](Mesh* node) { node->syncTransform(); });
    copy->updateBoundingBox();
    return copy;
}

void Mesh::add(Mesh* child)
{
    children.push_back(child);
    child->parent = this;
    // The whole subtree moves with its new parent: a child left with its
    // old world matrix would be measured where it was before.
    child->traverse([](Mesh* node) { node->syncTransform(); });
    // Dirties the child's subtree and every ancestor, this node included;
    // the siblings' bounds do not change, and walking them made adding n
    // children to one node cost n squared.
    child->markBoundsDirty();
}

void Mesh::remove(Mesh* child)
{
    const auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end())
        return;
    children.erase(it);
    for (Mesh* up = this; up; up = up->parent) {
        up->worldBoundsDirty = true;
        up->stockBounds.reset();
    }
}

LineBatch* Mesh::lineBatch() const
{
    return childBatch ? childBatch->lines.get() : nullptr;
}

BatchedChildren* Mesh::batchedChildren() const
{
    return childBatch ? &childBatch->sorted : nullptr;
}

void Mesh::traverse(const std::function<void(Mesh*)>& visit)
{
    visit(this);
    // Indexed: a visitor may append children to a node already visited.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i])
            children[i]->traverse(visit);
}

Mesh* Mesh::find(const std::string& wanted)
{
    Mesh* found = nullptr;
    traverse([&](Mesh* node) {
        if (node->uuid == wanted)
            found = node;
    });
    return found;
}

void Mesh::AlphaShow(double weight)
{
    colorMix = weight;
    for (Mesh* child : children)
        if (child)
            child->colorMix = weight;
}
