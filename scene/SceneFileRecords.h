#pragma once
// The mesh records of the scene file: one record per node, followed by the
// records of its children and, for a coordinate-system node, of its attached
// meshes. Version 1 and 2 records lack the fields that later versions added.

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Material;
class Mesh;
class SceneByteReader;
class SceneByteWriter;
class TextureItem;

namespace SceneFileRecords {

// Writes the record of `mesh` and of its whole subtree.
void writeMesh(SceneByteWriter& out, Mesh& mesh);
// About as many bytes as writeMesh writes for the subtree (its arrays in
// full, a little more for each node), to size the buffer once: a growing
// buffer would copy a toolpath preview of hundreds of megabytes each time
// it grows.
std::size_t estimatedBytes(const Mesh& mesh);

// What a read builds besides the nodes, so that a failed read can undo it.
struct ReadState
{
    int version = 3;
    // Top-level nodes read so far (each owns its subtree).
    std::vector<Mesh*> roots;
    // Textures made for the materials read so far.
    std::vector<TextureItem*> textures;
    // The dashed-line material the dashed-line meshes read share (meshes
    // never delete that kind); owned by the scene that loads. Without one
    // such meshes get a plain Material. The colours the file gives it are
    // kept here until the whole file has been read.
    Material* sharedDashedLine = nullptr;
    bool dashedLineColoured = false;
    glm::vec3 dashedLineCurrentColour{1.0f};
    glm::vec3 dashedLineColour{1.0f};
};

// Reads one record and its subtree. With a parent the node is added to it;
// without one it is appended to `state.roots`. Throws SceneFileError.
Mesh* readMesh(SceneByteReader& in, ReadState& state, Mesh* parent, int depth = 0);

// Destroys a tree read from a file, the attached lists of its
// coordinate-system nodes included.
void destroyTree(Mesh* root);

// The material a name in the file stands for; unknown names, and the
// dashed-line material (which is shared, see ReadState), give a plain
// Material.
Material* makeMaterial(const std::string& name);

} // namespace SceneFileRecords
