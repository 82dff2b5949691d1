/*
 * Reads a mesh from disk or memory through assimp and flattens its node tree into parts in one
 * coordinate system. STL input first passes a size check and facet mending; if anything was
 * mended, the library gets the mended bytes instead of the original. convertScene then walks the
 * nodes from the root, and convertPart copies, checks and tidies each referenced mesh. The scene
 * belongs to the Importer, so it must be converted while that object lives; the returned content
 * holds copies.
 */
#include "import/loader/MeshFileContent.h"
#include "import/loader/MeshShells.h"
#include "import/loader/StlFacets.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <strings.h>

namespace {

constexpr unsigned kSeparateFlags =
    aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_FlipUVs;
constexpr unsigned kJoinedFlags = kSeparateFlags | aiProcess_JoinIdenticalVertices;

// A binary STL is an 80-byte header, a 32-bit triangle count and 50 bytes a
// triangle. An ASCII one starts with "solid" and holds text only. A file
// that is neither and whose count disagrees with its size is refused here,
// since the library would otherwise read past what the file holds.
void checkStlHead(const unsigned char* head, std::size_t headSize, std::uint64_t fileSize)
{
    std::size_t start = 0;
    while (start < headSize && (head[start] == ' ' || head[start] == '\t' || head[start] == '\r' ||
                                head[start] == '\n'))
        ++start;
    // The word alone does not decide, as a binary header may begin with "solid" too; a control
    // byte within the head then marks the file as binary. start never passes headSize, so the
    // subtraction cannot wrap.
    bool ascii = headSize - start >= 5 &&
                 strncasecmp(reinterpret_cast<const char*>(head + start), "solid", 5) == 0;
    for (std::size_t i = 0; ascii && i < headSize; ++i) {
        const unsigned char c = head[i];
        ascii = c >= 0x20 || c == '\t' || c == '\r' || c == '\n';
    }
    if (ascii)
        return;
    if (fileSize < 84)
        throw std::runtime_error("STL file is damaged");
    const std::uint64_t count = std::uint64_t(head[80]) | std::uint64_t(head[81]) << 8 |
                                std::uint64_t(head[82]) << 16 | std::uint64_t(head[83]) << 24;
    // In 64 bits the product cannot overflow, even for the largest 32-bit count. A count of 2
    // needs a file of exactly 184 bytes.
    if (count == 0 || 84 + 50 * count != fileSize)
        throw std::runtime_error("STL file is damaged");
}

bool isStl(const std::string& extension)
{
    std::string lower;
    for (char c : extension)
        lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return lower == ".stl" || lower == "stl";
}

// make_mat4 takes the 16 floats from a1 on as four columns; the transpose then puts the
// translation (a4, b4, c4) into the last column, where multiplying by a vec4 expects it.
glm::mat4 toGlm(const aiMatrix4x4& m)
{
    // assimp stores rows, glm columns.
    return glm::transpose(glm::make_mat4(&m.a1));
}

glm::vec3 diffuseOf(const aiScene* scene, unsigned materialIndex)
{
    // Black stands when the index is out of range or the material has no diffuse colour.
    aiColor4D colour(0.0f, 0.0f, 0.0f, 0.0f);
    if (materialIndex < scene->mNumMaterials)
        aiGetMaterialColor(scene->mMaterials[materialIndex], AI_MATKEY_COLOR_DIFFUSE, &colour);
    return {colour.r, colour.g, colour.b};
}

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

MeshFilePart convertPart(const aiScene* scene, const aiMesh* mesh, const glm::mat4& transform)
{
    MeshFilePart part;
    part.name = mesh->mName.C_Str();
    part.diffuse = diffuseOf(scene, mesh->mMaterialIndex);
    // The inverse transpose keeps normals perpendicular under uneven scaling: with x scaled by 2,
    // (1, 1, 0) becomes (0.5, 1, 0) before it is normalised. A transform that scales an axis to
    // zero has no inverse and gives values that are not finite; the normals are then stored as
    // zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool normalsUsable =
        finite(normalMatrix[0]) && finite(normalMatrix[1]) && finite(normalMatrix[2]);
    part.positions.reserve(mesh->mNumVertices);
    for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
        const aiVector3D& v = mesh->mVertices[i];
        const glm::vec3 p = glm::vec3(transform * glm::vec4(v.x, v.y, v.z, 1.0f));
        // Checked after the transform, so a finite coordinate that overflows float under a large
        // scale is caught too.
        if (!finite(p))
            throw std::runtime_error("Mesh file holds a coordinate that is not a finite number");
        part.positions.push_back(p);
    }
    if (mesh->HasNormals()) {
        part.normals.reserve(mesh->mNumVertices);
        for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
            const aiVector3D& n = mesh->mNormals[i];
            glm::vec3 t = normalsUsable ? normalMatrix * glm::vec3(n.x, n.y, n.z) : glm::vec3(0.0f);
            const float length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
            t = (length > 0.0f && std::isfinite(length)) ? t / length : glm::vec3(0.0f);
            part.normals.push_back(t);
        }
    }
    if (mesh->HasTextureCoords(0)) {
        part.uvs.reserve(mesh->mNumVertices);
        for (unsigned i = 0; i < mesh->mNumVertices; ++i)
            part.uvs.emplace_back(mesh->mTextureCoords[0][i].x, mesh->mTextureCoords[0][i].y);
    }
    // Only triangles: points and lines left over by the triangulation add
    // nothing to a surface.
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices != 3)
            continue;
        for (unsigned k = 0; k < 3; ++k) {
            // tidyShells looks up positions by index without a check of its own, so a bad index
            // has to stop here.
            if (face.mIndices[k] >= mesh->mNumVertices)
                throw std::runtime_error("Mesh file refers to a vertex it does not hold");
            part.indices.push_back(face.mIndices[k]);
        }
    }
    // Has to come last: it may drop triangles, append vertices and renumber, so it needs the
    // arrays complete and parallel. The index list can come out empty.
    tidyShells(part);
    return part;
}

void collect(const aiScene* scene, const aiNode* node, const glm::mat4& parentTransform,
             unsigned depth, MeshFileContent& content)
{
    // Each level of nesting uses call stack, so the depth is bounded. The root is depth 0, and
    // 1024 levels below it still pass.
    if (depth > 1024)
        throw std::runtime_error("Mesh file nests its nodes too deeply");
    // With the parent on the left, a vertex meets its own node's matrix first, then each
    // ancestor's up to the root.
    const glm::mat4 transform = parentTransform * toGlm(node->mTransformation);
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        const unsigned index = node->mMeshes[i];
        if (index >= scene->mNumMeshes || !scene->mMeshes[index])
            throw std::runtime_error("Mesh file refers to a part it does not hold");
        MeshFilePart part = convertPart(scene, scene->mMeshes[index], transform);
        if (!part.indices.empty())
            content.parts.push_back(std::move(part));
    }
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        collect(scene, node->mChildren[i], transform, depth + 1, content);
}

MeshFileContent convertScene(const aiScene* scene, const Assimp::Importer& importer)
{
    // Exactly "incomplete" is a failed read; that bit beside others is a
    // scene the library chose to hand back partly (an animation-only file).
    if (!scene || scene->mFlags == AI_SCENE_FLAGS_INCOMPLETE || !scene->mRootNode)
        throw std::runtime_error(std::string("error loading 3d model file: ") +
                                 importer.GetErrorString());
    MeshFileContent content;
    const aiNode* root = scene->mRootNode;
    // Taken before the conversion, so the root's first reference gives the colour even if that
    // mesh has no triangles and yields no part.
    if (root->mNumMeshes > 0 && root->mMeshes[0] < scene->mNumMeshes) {
        content.rootHasMeshes = true;
        content.rootDiffuse = diffuseOf(scene, scene->mMeshes[root->mMeshes[0]]->mMaterialIndex);
    }
    collect(scene, root, glm::mat4(1.0f), 0, content);
    if (content.parts.empty())
        throw std::runtime_error("Mesh file holds no triangles");
    return content;
}

} // namespace

MeshFileContent readMeshFile(const std::string& utf8Path, bool joinVertices)
{
    // Opened at the end, so tellg gives the size before memory is set aside for the contents.
    std::ifstream in(utf8Path, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("Could not open file: " + utf8Path);
    const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
    if (size > kMaxMeshFileBytes)
        throw std::runtime_error("Mesh file is too large");
    const std::size_t dot = utf8Path.find_last_of('.');
    if (dot != std::string::npos && isStl(utf8Path.substr(dot))) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        checkStlHead(reinterpret_cast<const unsigned char*>(bytes.data()),
                     std::min<std::size_t>(bytes.size(), 512), size);
        // readMeshMemory compares the mended size with the limit again, since splitting polygons
        // can lengthen the text. With nothing mended, the library reads the file by its path
        // below.
        if (const std::optional<std::string> mended = mendStlFacets(bytes))
            return readMeshMemory(mended->data(), mended->size(), ".stl", joinVertices);
    }
    in.close();
    Assimp::Importer importer;
    const aiScene* scene =
        importer.ReadFile(utf8Path.c_str(), joinVertices ? kJoinedFlags : kSeparateFlags);
    return convertScene(scene, importer);
}

MeshFileContent readMeshMemory(const void* data, std::size_t size, const std::string& extension,
                               bool joinVertices)
{
    if (size > kMaxMeshFileBytes)
        throw std::runtime_error("Mesh file is too large");
    if (isStl(extension)) {
        checkStlHead(static_cast<const unsigned char*>(data), size < 512 ? size : 512, size);
        // STL input is copied whole into a string here. The result is empty when nothing needed
        // mending, and the caller's own bytes are then read below.
        const std::optional<std::string> mended =
            mendStlFacets(std::string(static_cast<const char*>(data), size));
        if (mended) {
            Assimp::Importer importer;
            const aiScene* scene =
                importer.ReadFileFromMemory(mended->data(), mended->size(),
                                            joinVertices ? kJoinedFlags : kSeparateFlags, "stl");
            return convertScene(scene, importer);
        }
    }
    std::string hint = extension;
    // The importer takes the format hint without its dot: ".obj" becomes "obj".
    if (!hint.empty() && hint[0] == '.')
        hint.erase(0, 1);
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(
        data, size, joinVertices ? kJoinedFlags : kSeparateFlags, hint.c_str());
    return convertScene(scene, importer);
}
