/*
 * Turns a tree of nodes into a flat run of untagged fields and back. writeMesh stores a node's
 * fixed fields, then geometry and material if it has geometry, then recurses into children and
 * attached meshes; readMesh takes everything back in that same order. As nothing in the stream
 * names a field, a change on one side needs its match on the other, and a new field needs a
 * version test in the reader. All levels of a read share one ReadState, while estimatedBytes walks
 * the tree as writeMesh does.
 */
#include "scene/SceneFileRecords.h"

#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/PlaneGeometry.h"
#include "scene/SceneByteReader.h"
#include "scene/SceneByteWriter.h"

#include "render/core/AOEnhancedMatcapMaterial.h"
#include "render/core/AxisGeoMaterial.h"
#include "render/core/GCodeMaterial.h"
#include "render/core/GbufferMaterial.h"
#include "render/core/Geometry.h"
#include "render/core/MatcapMaterial.h"
#include "render/core/Material.h"
#include "render/core/MaterialScreen.h"
#include "render/core/MeshBasicLineMaterial.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/MeshLineMaterial.h"
#include "render/core/MeshPhongMaterial.h"
#include "render/core/OutlineMaterial.h"
#include "render/core/PickMaterial.h"
#include "render/core/PointWithColorMaterial.h"
#include "render/core/StepBoundaryMaterial.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace SceneFileRecords {

namespace {

// Name, uuid, matrix, four int32 fields, one flag: the smallest record.
const std::size_t kMinRecordBytes = 4 + 4 + 64 + 4 + 4 + 4 + 1 + 4;
// Deeper trees than this are no scene the program makes.
const int kMaxDepth = 1000;

// Both tests count: kind can be set freely on a plain Mesh, and the static_casts to AxisNodeMesh
// further down rely on the real type.
bool isCoordinateNode(const Mesh& mesh)
{
    return mesh.kind == MeshType::Coordinate && dynamic_cast<const AxisNodeMesh*>(&mesh);
}

// Needs a mesh with geometry. The arrays go out in the order readGeometry takes them, empty ones
// included, since a skipped array would shift all that follows.
void writeGeometry(SceneByteWriter& out, const Mesh& mesh)
{
    const Geometry& g = *mesh.geometry;
    out.writeInt(static_cast<int32_t>(g.drawMode));
    out.writeArray(g.position.data.elements());
    out.writeArray(g.normal.data);
    out.writeArray(g.uv.data);
    out.writeArray(g.color.data);
    out.writeArray(g.indices.data);
    // The class name exists for toolpaths only, and the reader decides by the same kind whether to
    // expect it. Any toolpath geometry that is no GCodeGeometry goes out as a PlaneGeometry.
    if (mesh.kind == MeshType::Toolpath) {
        const auto* path = dynamic_cast<const GCodeGeometry*>(&g);
        out.writeString(path ? "GCodeGeometry" : "PlaneGeometry");
        if (path)
            out.writeArray(path->vertexCodes);
    }
    out.writeByte(g.face_id.enabled);
    out.writeArray(g.face_id.data);
}

void writeMaterial(SceneByteWriter& out, const Mesh& mesh)
{
    // While a stashed material is set, it is the one saved, not the material the mesh carries at
    // the moment.
    const Material* material = mesh.stashedMaterial ? mesh.stashedMaterial : mesh.material.get();
    if (!material) {
        // A geometry without material is stored with the base look.
        out.writeString("Material");
        out.writeVec3(glm::vec3(1.0f));
        out.writeVec3(glm::vec3(1.0f));
        out.writeInt(0);
        return;
    }
    out.writeString(material->name);
    out.writeVec3(material->currentColor);
    out.writeVec3(material->color);
    const auto* basic = dynamic_cast<const MeshBasicMaterial*>(material);
    if (!basic || !basic->texture) {
        // This 0 ends the material record; readMaterial expects sizes and pixels only after a 1.
        out.writeInt(0);
        return;
    }
    const TextureItem& texture = *basic->texture;
    out.writeInt(1);
    out.writeInt(texture.width);
    out.writeInt(texture.height);
    // The channel count matches the 4 asked of the download below, whatever the texture was made
    // from.
    out.writeInt(4);
    std::unique_ptr<unsigned char[]> pixels(texture.download2Memery(4));
    if (pixels && texture.width > 0 && texture.height > 0)
        out.writeBytes(pixels.get(), static_cast<std::size_t>(texture.width) *
                                         static_cast<std::size_t>(texture.height) * 4u);
    else
        out.writeInt(0);
}

// An empty stored array leaves the attribute as the geometry's constructor made it, so a
// PlaneGeometry can keep its own corners.
template <typename T, typename V>
void replaceIfStored(GeometryAttribute<T, V>& attribute, const std::vector<T>& stored)
{
    if (!stored.empty())
        attribute.setData(stored);
}

// Depends on mesh.kind and mesh.stepFaceCount, so readMesh must have set both before the call. May
// fill in stepFaceCount itself.
std::unique_ptr<Geometry> readGeometry(SceneByteReader& in, const ReadState& state, Mesh& mesh)
{
    const int32_t drawMode = in.readInt();
    const auto positions = in.readArray<glm::vec3>("the positions");
    const auto normals = in.readArray<glm::vec3>("the normals");
    const auto uvs = in.readArray<glm::vec2>("the texture coordinates");
    const auto colours = in.readArray<glm::vec3>("the colours");
    // Offsets are noted before an array is read, so that a later check can report where the array
    // starts rather than where reading stopped.
    const std::size_t indicesAt = in.offset();
    const auto indices = in.readArray<uint32_t>("the indices");

    std::unique_ptr<Geometry> geometry;
    std::vector<int32_t> codes;
    std::size_t codesAt = 0;
    // Only the GCodeGeometry branch takes a further array from the stream, just as only that
    // branch of writeGeometry adds one.
    if (mesh.kind == MeshType::Toolpath) {
        const std::string className = in.readString();
        if (className == "GCodeGeometry") {
            codesAt = in.offset();
            codes = in.readArray<int32_t>("the vertex codes");
            auto path = std::make_unique<GCodeGeometry>();
            path->vertexCodes = codes;
            geometry = std::move(path);
        } else if (className == "PlaneGeometry") {
            geometry = std::make_unique<PlaneGeometry>(glm::vec3(-1, 0, -1), glm::vec3(-1, 0, 1),
                                                       glm::vec3(1, 0, 1), glm::vec3(1, 0, -1));
        }
    }
    // Every other kind, and a toolpath with an unknown class name, ends up here with a plain
    // Geometry.
    if (!geometry)
        geometry = std::make_unique<Geometry>();
    geometry->drawMode = static_cast<uint32_t>(drawMode);
    replaceIfStored(geometry->position, positions);
    replaceIfStored(geometry->normal, normals);
    replaceIfStored(geometry->uv, uvs);
    replaceIfStored(geometry->color, colours);
    replaceIfStored(geometry->indices, indices);

    std::vector<float> faceIds;
    std::size_t faceIdsAt = 0;
    if (state.version >= 2) {
        const bool faceIdEnabled = in.readByte();
        faceIdsAt = in.offset();
        faceIds = in.readArray<float>("the face ids");
        replaceIfStored(geometry->face_id, faceIds);
        // A set flag without any ids is turned off, so the attribute is never enabled with nothing
        // stored behind it.
        geometry->face_id.enabled = faceIdEnabled && !faceIds.empty();
    }

    // Per-vertex data is read by vertex number: none may fall short, and no
    // index may name a vertex that is not there.
    const std::size_t vertices = geometry->position.data.size();
    // Checks the arrays the geometry ended up with, not the stored ones, so values left from a
    // constructor are covered too. With 4 vertices the indices 0 to 3 pass and 4 stops the read.
    for (uint32_t index : geometry->indices.data)
        if (index >= vertices)
            SceneByteReader::fail(indicesAt, "an index names vertex " + std::to_string(index) +
                                                 " of " + std::to_string(vertices));
    // No codes at all is accepted, and so are more codes than vertices; only a list that is
    // present but too short fails.
    if (!codes.empty() && codes.size() < vertices)
        SceneByteReader::fail(codesAt, "fewer vertex codes than vertices");
    if (!faceIds.empty() && faceIds.size() < vertices)
        SceneByteReader::fail(faceIdsAt, "fewer face ids than vertices");

    // A STEP model stored without a face count gets it from its largest face id: ids 1, 2 and 5
    // give 5. Ids are cut to whole numbers, and with no id of 1 or more the count is 0.
    if (mesh.kind == MeshType::StepModel && mesh.stepFaceCount <= 0 && !faceIds.empty()) {
        int32_t largest = 0;
        for (float id : faceIds) {
            // Converting NaN, an infinity or a value beyond int32_t is undefined, so this must
            // come before the cast. 2147483520 is the largest float below 2^31, and it is refused
            // as well.
            if (!std::isfinite(id) || id >= 2147483520.0f || id <= -2147483520.0f)
                SceneByteReader::fail(faceIdsAt, "a face id is no whole number in range");
            largest = std::max(largest, static_cast<int32_t>(id));
        }
        mesh.stepFaceCount = largest;
    }
    return geometry;
}

// A material read: owned, or the shared one, which the deleter leaves alone.
using MaterialHandle = std::unique_ptr<Material, void (*)(Material*)>;

// Returns a handle rather than a raw pointer because reads after the material is made can still
// throw; the deleter then frees an owned material and spares the shared one.
MaterialHandle readMaterial(SceneByteReader& in, ReadState& state)
{
    const std::string name = in.readString();
    const glm::vec3 currentColour = in.readVec3();
    const glm::vec3 colour = in.readVec3();
    // The colours are only noted in the state here, so a read that fails later has not altered the
    // material the scene is using.
    if (name == "MeshDashedLineMaterial" && state.sharedDashedLine) {
        // Shared by every dashed-line mesh of the scene, as when it was saved.
        state.dashedLineColoured = true;
        state.dashedLineCurrentColour = currentColour;
        state.dashedLineColour = colour;
        // The texture fields are read and dropped: left unread, they would be taken for the start
        // of the next record.
        if (in.readInt() == 1) {
            in.readInt();
            in.readInt();
            in.readInt();
            in.readBytes("the texture pixels");
        }
        return {state.sharedDashedLine, [](Material*) {}};
    }
    // makeMaterial never returns null, as unknown names give a plain Material, so the colours can
    // be set without a test.
    MaterialHandle material(makeMaterial(name), [](Material* made) { delete made; });
    material->currentColor = currentColour;
    material->color = colour;
    if (in.readInt() != 1)
        return material;
    const int32_t width = in.readInt();
    const int32_t height = in.readInt();
    const int32_t channels = in.readInt();
    const std::vector<unsigned char> pixels = in.readBytes("the texture pixels");
    // The pixels are taken only when they are exactly width x height x
    // channels bytes; anything else (a failed read-back, a damaged size) is
    // skipped and the material keeps its colour.
    const bool sizesMatch = width > 0 && height > 0 && channels > 0 &&
                            static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                                    static_cast<uint64_t>(channels) ==
                                pixels.size();
    // Only a MeshBasicMaterial or a class derived from it can hold the texture. For others the
    // pixels have been consumed by now and are dropped.
    auto* basic = dynamic_cast<MeshBasicMaterial*>(material.get());
    if (basic && sizesMatch) {
        basic->useColor = false;
        TextureItem* texture =
            TextureManager::get()->creatTexture(pixels.data(), width, height, channels);
        if (texture)
            state.textures.push_back(texture);
        basic->texture = texture;
    }
    return material;
}

} // namespace

// The caller owns the result. The white passed to the constructors is a placeholder, because
// readMaterial sets both colours right afterwards; the line widths and the other arguments are not
// stored and stay as given here.
Material* makeMaterial(const std::string& name)
{
    const glm::vec3 white(1.0f);
    if (name == "Material")
        return new Material();
    if (name == "MeshLineMaterial")
        return new MeshLineMaterial(white, 2.0f);
    if (name == "MeshBasicLineMaterial")
        return new MeshBasicLineMaterial(white, std::string(), false);
    if (name == "MeshBasicMaterial")
        return new MeshBasicMaterial(white, std::string());
    if (name == "MeshInstanceLineMaterial")
        return new MeshInstanceLineMaterial(white, std::string());
    if (name == "MeshPhongMaterial")
        return new MeshPhongMaterial();
    if (name == "PointWithColorMaterial")
        return new PointWithColorMaterial();
    if (name == "GCodeMaterial")
        return new GCodeMaterial();
    if (name == "OutlineMaterial")
        return new OutlineMaterial();
    if (name == "PickMaterial")
        return new PickMaterial();
    if (name == "MaterialScreen")
        return new MaterialScreen();
    // The key is the name found in the file, which here differs from the class name; changing it
    // would turn such materials into plain ones on loading.
    if (name == "AxisMaterial")
        return new AxisGeoMaterial();
    if (name == "MatcapMaterial")
        return new MatcapMaterial();
    if (name == "StepBoundaryMaterial")
        return new StepBoundaryMaterial(1.0f);
    if (name == "AOEnhancedMatcapMaterial")
        return new AOEnhancedMatcapMaterial();
    if (name == "GbufferMaterial")
        return new GbufferMaterial();
    // An unknown name is reported but does not stop the load; the mesh shows up with a plain
    // Material.
    std::printf("ERROR:not supported material %s\n", name.c_str());
    return new Material();
}

std::size_t estimatedBytes(const Mesh& mesh)
{
    // The fixed fields, the matrix and the material's colours.
    constexpr std::size_t kNodeFields = 256;
    // For a name of 4 characters, a uuid of 36 and 3 selected faces this starts at 256 + 4 + 36 +
    // 12 = 308 bytes.
    std::size_t bytes =
        kNodeFields + mesh.name.size() + mesh.uuid.size() + 4 * mesh.selectedFaces.size();
    if (const Geometry* g = mesh.geometry.get()) {
        bytes += g->position.data.size() * sizeof(glm::vec3) +
                 g->normal.data.size() * sizeof(glm::vec3) + g->uv.data.size() * sizeof(glm::vec2) +
                 g->color.data.size() * sizeof(glm::vec3) +
                 g->indices.data.size() * sizeof(uint32_t) + g->face_id.data.size() * sizeof(float);
        if (const auto* path = dynamic_cast<const GCodeGeometry*>(g))
            bytes += path->vertexCodes.size() * sizeof(int32_t);
    }
    // Has to pick the material as writeMaterial does, or the wrong texture is counted. A 512 x 512
    // texture adds 1048576 bytes.
    const Material* material = mesh.stashedMaterial ? mesh.stashedMaterial : mesh.material.get();
    if (const auto* basic = dynamic_cast<const MeshBasicMaterial*>(material))
        if (basic->texture && basic->texture->width > 0 && basic->texture->height > 0)
            bytes += static_cast<std::size_t>(basic->texture->width) *
                     static_cast<std::size_t>(basic->texture->height) * 4u;
    for (const Mesh* child : mesh.children)
        if (child)
            bytes += estimatedBytes(*child);
    if (isCoordinateNode(mesh))
        for (const Mesh* entry : static_cast<const AxisNodeMesh&>(mesh).attached)
            if (entry)
                bytes += estimatedBytes(*entry);
    return bytes;
}

// Writes the newest layout in full; the version tests exist in readMesh alone.
void writeMesh(SceneByteWriter& out, Mesh& mesh)
{
    std::printf("saving...[%s]\n", mesh.name.c_str());
    auto* node = isCoordinateNode(mesh) ? static_cast<AxisNodeMesh*>(&mesh) : nullptr;
    // Null entries are dropped before anything is written, because the counts precede the records:
    // children {a, null, b} must store 2, or the reader would look for a third record.
    std::vector<Mesh*> children, attached;
    for (Mesh* child : mesh.children)
        if (child)
            children.push_back(child);
    if (node)
        for (Mesh* entry : node->attached)
            if (entry)
                attached.push_back(entry);

    out.writeString(mesh.name);
    out.writeString(mesh.uuid);
    // glm keeps matrices column by column, and readMesh fills its matrix through the same kind of
    // pointer, so no transposing is needed.
    const float* matrix = glm::value_ptr(mesh.localMatrix.matrix());
    for (int i = 0; i < 16; ++i)
        out.writeFloat(matrix[i]);
    out.writeInt(mesh.geometry ? 1 : 0);
    out.writeInt(static_cast<int32_t>(children.size()));
    out.writeInt(mesh.kind);
    // Written on the kind alone, since the reader has only the kind to go by. A node of this kind
    // that is no AxisNodeMesh stores 0.
    if (mesh.kind == MeshType::Coordinate)
        out.writeInt(static_cast<int32_t>(attached.size()));
    out.writeByte(mesh.pickable);
    out.writeInt(mesh.originPoint);
    out.writeByte(mesh.childPick);
    out.writeInt(mesh.stepFaceCount);
    out.writeInt(mesh.pickedFace);
    // An element count here, not a byte count as in the arrays.
    out.writeInt(static_cast<int32_t>(mesh.selectedFaces.size()));
    for (int32_t face : mesh.selectedFaces)
        out.writeInt(face);
    // The material is stored only together with geometry; a node without geometry loses its
    // material in the file.
    if (mesh.geometry) {
        writeGeometry(out, mesh);
        writeMaterial(out, mesh);
    }
    for (Mesh* child : children)
        writeMesh(out, *child);
    for (Mesh* entry : attached)
        writeMesh(out, *entry);
}

Mesh* readMesh(SceneByteReader& in, ReadState& state, Mesh* parent, int depth)
{
    // Roots are at depth 0, so depth 1000 still passes and 1001 fails, which bounds the recursion
    // on a damaged file.
    if (depth > kMaxDepth)
        SceneByteReader::fail(in.offset(), "the nodes are nested too deeply");
    std::string name = in.readString();
    std::string uuid = in.readString();
    glm::mat4 matrix;
    float* values = glm::value_ptr(matrix);
    for (int i = 0; i < 16; ++i)
        values[i] = in.readFloat();
    const int32_t hasGeometry = in.readInt();
    // kMinRecordBytes comes to 89: a version 1 record with empty name and uuid, and no geometry or
    // attached count.
    const std::size_t childCount = in.readItemCount(kMinRecordBytes, "child nodes");
    const int32_t kind = in.readInt();

    std::unique_ptr<Mesh> owned;
    std::size_t attachedCount = 0;
    // The class must be chosen now, because the attached count follows the kind directly and only
    // for this kind.
    if (kind == MeshType::Coordinate) {
        owned = std::make_unique<AxisNodeMesh>(std::string(), nullptr);
        attachedCount = in.readItemCount(kMinRecordBytes, "attached nodes");
    } else {
        // Model is only a starting value; the stored kind replaces it below.
        owned = std::make_unique<Mesh>(std::string(), nullptr, MeshType::Model);
    }
    Mesh& mesh = *owned;
    mesh.pickable = in.readByte();
    mesh.originPoint = in.readInt();
    // Fields missing from older files keep the values the constructor gave them.
    if (state.version >= 2) {
        mesh.childPick = in.readByte();
        mesh.stepFaceCount = in.readInt();
    }
    if (state.version >= 3) {
        mesh.pickedFace = in.readInt();
        // A count of 0 or less means none.
        const std::size_t at = in.offset();
        const int32_t faces = in.readInt();
        if (faces > 0) {
            // Tested before the resize, so a damaged count cannot ask for a huge allocation. With
            // 40 bytes left, 10 faces pass and 11 fail.
            if (static_cast<std::size_t>(faces) > in.remaining() / 4)
                SceneByteReader::fail(at, "invalid count of selected faces");
            mesh.selectedFaces.resize(static_cast<std::size_t>(faces));
            for (int32_t& face : mesh.selectedFaces)
                face = in.readInt();
        }
    }
    mesh.name = std::move(name);
    mesh.uuid = std::move(uuid);
    mesh.setTransform(matrix, false);
    // Has to precede readGeometry, which chooses the geometry class by this kind.
    mesh.kind = kind;
    mesh.savedPickedFace = mesh.pickedFace;
    // A node read without faces (every outline of a layer) makes no record.
    if (!mesh.selectedFaces.empty())
        mesh.savedSelectedFaces = mesh.selectedFaces;

    // Geometry and material are both read before the mesh takes either, so if one read throws, the
    // smart pointers free what exists so far.
    if (hasGeometry == 1) {
        std::unique_ptr<Geometry> geometry = readGeometry(in, state, mesh);
        MaterialHandle material = readMaterial(in, state);
        mesh.setGeometry(geometry.release());
        mesh.material = material.release();
    }

    // From here the parent or state.roots owns the node. It is hooked in before its subtree is
    // read, so when a descendant fails, the partial tree can still be reached from the roots.
    Mesh* node = owned.release();
    if (parent)
        parent->add(node);
    else
        state.roots.push_back(node);
    for (std::size_t i = 0; i < childCount; ++i)
        readMesh(in, state, node, depth + 1);
    // Attached records follow all the child records, so the two loops cannot swap places. These
    // nodes too are handed over through add on this node.
    for (std::size_t i = 0; i < attachedCount; ++i)
        readMesh(in, state, node, depth + 1);
    // Runs after the whole subtree is in place; each descendant has made its own call by then.
    node->syncTransform();
    return node;
}

// A null root is harmless, as delete ignores it.
void destroyTree(Mesh* root)
{
    // A coordinate node takes its children and attached meshes along.
    delete root;
}

} // namespace SceneFileRecords
