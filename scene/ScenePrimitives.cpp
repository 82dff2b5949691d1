// Solid primitives placed as model nodes, placement below the active
// coordinate system, and clearing the scene.

#include "scene/Scene.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"

#include "render/core/Geometry.h"
#include "render/core/MatcapMaterial.h"

#include "geometry/GeometryTool.h"

#include <cstdint>
#include <iostream>
#include <set>

namespace {

// Process-wide totals of what clear(false) let go, for the resource log.
struct ClearCounters
{
    uint64_t calls = 0;
    uint64_t meshes = 0;
    uint64_t vertices = 0;
    uint64_t indices = 0;
    uint64_t cpuBytes = 0;
    uint64_t buffers = 0;
    uint64_t vertexArrays = 0;
};

ClearCounters totals;

// The mesh comes back in no layer and under no coordinate system; placing it is left to the
// caller, as addMeshPyramid does through addToCoordinate.
Mesh* primitiveMesh(const Utility::PositionIndices& shape, const glm::vec3& pos,
                    const std::string& name, const std::string& typeText)
{
    // Until setGeometry takes the pointer below, only this local holds the geometry, so a throw
    // from any setData must delete it here before passing on.
    auto* geometry = new Geometry();
    try {
        // setData raises std::out_of_range for an empty list.
        geometry->position.setData(shape.positions);
        // Normals and uvs are optional, so an empty list is skipped instead of reaching setData
        // and raising. Positions and indices get no such test: a shape without them ends in the
        // exception and no mesh is made.
        if (!shape.normals.empty())
            geometry->normal.setData(shape.normals);
        if (!shape.uvs.empty())
            geometry->uv.setData(shape.uvs);
        geometry->indices.setData(shape.indices);
    } catch (...) {
        delete geometry;
        throw;
    }
    auto* mesh = new Mesh(std::string(), nullptr, MeshType::Model);
    mesh->setGeometry(geometry);
    mesh->kind = MeshType::Model;
    mesh->typeText = typeText;
    mesh->material = new MatcapMaterial();
    mesh->name = name;
    mesh->setPosLocal(pos);
    return mesh;
}

void countGeometry(const Geometry& g, ClearCounters& c)
{
    c.vertices += g.position.data.size();
    c.indices += g.indices.data.size();
    // Bytes follow capacity, not size, because reserved memory is held too. A position list with
    // 80 entries used and room for 100 adds 80 vertices but 1200 bytes, at 12 bytes per glm::vec3.
    c.cpuBytes += g.position.data.capacity() * sizeof(glm::vec3) +
                  g.normal.data.capacity() * sizeof(glm::vec3) +
                  g.uv.data.capacity() * sizeof(glm::vec2) +
                  g.color.data.capacity() * sizeof(glm::vec3) + g.ao.capacityBytes() +
                  g.face_id.data.capacity() * sizeof(float) + g.tangent.capacityBytes() +
                  g.indices.data.capacity() * sizeof(uint32_t);
    // Zero is the GL name for no buffer, so attributes that were never uploaded add nothing to the
    // count.
    const uint32_t names[] = {g.position.buffer,  g.normal.buffer,  g.uv.buffer,
                              g.color.buffer,     g.ao.buffer(),    g.face_id.buffer,
                              g.tangent.buffer(), g.indices.buffer, g.indexBuffer};
    for (uint32_t name : names)
        if (name != 0)
            ++c.buffers;
    if (g.vao != 0)
        ++c.vertexArrays;
}

void countSubtree(Mesh* mesh, std::set<Mesh*>& seen, ClearCounters& c)
{
    // The set is shared by the whole walk, so a mesh reached both as a child and as an attached
    // preview counts once, and a loop in the links cannot recurse forever.
    if (!mesh || !seen.insert(mesh).second)
        return;
    ++c.meshes;
    if (mesh->geometry)
        countGeometry(*mesh->geometry, c);
    for (Mesh* child : mesh->children)
        countSubtree(child, seen, c);
    // Attached meshes are kept in a list of their own, so a coordinate node nested in the tree
    // needs this second walk besides its children.
    if (auto* node = dynamic_cast<AxisNodeMesh*>(mesh))
        for (Mesh* entry : node->attached)
            countSubtree(entry, seen, c);
}

// Counts what clearing the coordinate systems lets go (their models and
// attached previews, which the scene does not destroy), adds it to the
// process totals and writes both to the resource log.
void logAbandoned(const std::vector<Mesh*>& coordinateLayer)
{
    ClearCounters now;
    std::set<Mesh*> seen;
    for (Mesh* entry : coordinateLayer) {
        // The node itself is not counted, since it survives the clear; only what hangs below it
        // is. Entries of any other type are passed over.
        auto* node = dynamic_cast<AxisNodeMesh*>(entry);
        if (!node)
            continue;
        for (Mesh* child : node->children)
            countSubtree(child, seen, now);
        for (Mesh* attachedMesh : node->attached)
            countSubtree(attachedMesh, seen, now);
    }
    // The totals are raised before the line is written, so the cumulative figures include this
    // call. If a first clear lets go 3 meshes and a second 2, the second line shows meshes=2 and
    // cumulativeMeshes=5.
    ++totals.calls;
    totals.meshes += now.meshes;
    totals.vertices += now.vertices;
    totals.indices += now.indices;
    totals.cpuBytes += now.cpuBytes;
    totals.buffers += now.buffers;
    totals.vertexArrays += now.vertexArrays;
    std::clog << "[ProjectResource][clear=" << totals.calls << "][abandoned] meshes=" << now.meshes
              << " vertices=" << now.vertices << " indices=" << now.indices
              << " cpuBytes=" << now.cpuBytes << " nonZeroVbos=" << now.buffers
              << " nonZeroVaos=" << now.vertexArrays << " cumulativeMeshes=" << totals.meshes
              << " cumulativeCpuBytes=" << totals.cpuBytes
              << " cumulativeNonZeroVbos=" << totals.buffers
              << " cumulativeNonZeroVaos=" << totals.vertexArrays << '\n';
}

// Empties every coordinate system, keeping the systems themselves, and
// hands what they held to `retired` once each: the scene destroys it when
// the history, the selection and the clipboard no longer reach it.
void emptyCoordinateSystems(const std::vector<Mesh*>& coordinateLayer, std::vector<Mesh*>& retired)
{
    // Seeded with what is already retired, so a mesh waiting from an earlier clear is not listed,
    // and later destroyed, a second time.
    std::set<Mesh*> known(retired.begin(), retired.end());
    const auto retire = [&](Mesh* mesh) {
        if (mesh && known.insert(mesh).second)
            retired.push_back(mesh);
    };
    for (Mesh* entry : coordinateLayer) {
        if (auto* node = dynamic_cast<AxisNodeMesh*>(entry)) {
            for (Mesh* child : node->children)
                retire(child);
            for (Mesh* attachedMesh : node->attached)
                retire(attachedMesh);
            // The lists may be emptied only after both were handed to `retired`, or the last
            // pointers to their meshes could be lost. Scene::retire is not used here because it
            // calls remove on each mesh while these lists are being walked.
            node->children.clear();
            node->attached.clear();
            // Bounds worked out from the former contents no longer hold once the lists are empty.
            node->markBoundsDirty();
        }
    }
}

} // namespace

Mesh* Scene::addMeshCube(const glm::vec3& pos, float sx, float sy, float sz)
{
    return primitiveMesh(Utility::GeometryTool::getCube(sx, sy, sz), pos, "cubeMesh", "cubeMesh");
}

// The number in the name is the count of layers, not of spheres: with 3 layers, two spheres added
// in a row are both "spheremesh3". Don't use the name as a key.
Mesh* Scene::addMeshSphere(const glm::vec3& pos, float radius, int a, int b)
{
    return primitiveMesh(Utility::GeometryTool::getSphere(radius, a, b), pos,
                         "spheremesh" + std::to_string(layers.size()), std::string());
}

Mesh* Scene::addMeshCylinder(const glm::vec3& pos, float r1, float r2, float height, float s1,
                             float s2)
{
    // The radii are compared exactly: 1.0 and 1.0 give "cylinderMesh", 1.0 and 0.5 give
    // "TruncatedConeMesh". The segment counts arrive as floats and lose their fraction, so 32.9
    // becomes 32.
    const std::string name = r1 == r2 ? "cylinderMesh" : "TruncatedConeMesh";
    return primitiveMesh(Utility::GeometryTool::getCylinder(r1, r2, height, static_cast<int>(s1),
                                                            static_cast<int>(s2), true),
                         pos, name, name);
}

Mesh* Scene::addMeshArrow(const glm::vec3& pos, float radius, float length, float segments)
{
    return primitiveMesh(
        Utility::GeometryTool::getArrow(radius, length, static_cast<int>(segments)), pos,
        "arrowMesh", "arrowMesh");
}

Mesh* Scene::addMeshPyramid(const glm::vec3& pos, float sx, float sy, float sz)
{
    Mesh* mesh = primitiveMesh(Utility::GeometryTool::getPyramid(sx, sy, sz), pos,
                               "pyramidmesh" + std::to_string(layers.size()), std::string());
    // The result is not checked: when no current coordinate system takes the pyramid, the mesh is
    // still returned, but unplaced.
    addToCoordinate(mesh);
    return mesh;
}

// Returns the mesh once placed, or null when no entry has the current id. On null nothing was
// added, and the mesh remains the caller's concern.
Mesh* Scene::addToCoordinate(Mesh* mesh)
{
    for (Mesh* entry : coordinateLayer()) {
        if (!entry || entry->uuid != currentCoordinateId)
            continue;
        auto* node = dynamic_cast<AxisNodeMesh*>(entry);
        // The first entry with the current id settles the search, even if it is not a coordinate
        // node.
        if (!node)
            return nullptr;
        node->add(mesh);
        return mesh;
    }
    return nullptr;
}

void Scene::clear(bool all)
{
    if (all) {
        // Every layer goes; what the layers held is retired, so the scene
        // still destroys it, once, when nothing can put it back.
        std::set<Mesh*> known(retiredMeshes.begin(), retiredMeshes.end());
        // Only the top mesh of each entry is listed; its descendants follow it when it is
        // destroyed.
        for (auto& layer : layers)
            for (Mesh* mesh : layer.second)
                if (mesh && known.insert(mesh).second)
                    retiredMeshes.push_back(mesh);
        layers.clear();
    } else {
        // The layer is not made when it is missing.
        const auto found = layers.find(coordinateLayerName);
        // Gives the reference below something to bind to when the layer is missing, so one path
        // serves both cases without copying the layer's list.
        const std::vector<Mesh*> none;
        const std::vector<Mesh*>& coordinates = found != layers.end() ? found->second : none;
        // Must run before the systems are emptied, or it would find nothing to count.
        logAbandoned(coordinates);
        emptyCoordinateSystems(coordinates, retiredMeshes);
    }
    // These lists hold raw pointers to meshes that may now be retired, and releaseRetiredMeshes
    // keeps whatever the selection or clipboard names. Emptying them lets those meshes go.
    selectedMeshes.clear();
    clipboardMeshes.clear();
    meshGroups.clear();
}
