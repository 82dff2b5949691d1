#pragma once
// The mesh records of the scene file: one record per node, followed by the
// records of its children and, for a coordinate-system node, of its attached
// meshes. Version 1 and 2 records lack the fields that later versions added.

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

// What a read builds besides the nodes, so that a failed read can undo it.
struct ReadState
{
    int version = 3;
    // Top-level nodes read so far (each owns its subtree).
    std::vector<Mesh*> roots;
    // Textures made for the materials read so far.
    std::vector<TextureItem*> textures;
};

// Reads one record and its subtree. With a parent the node is added to it;
// without one it is appended to `state.roots`. Throws SceneFileError.
Mesh* readMesh(SceneByteReader& in, ReadState& state, Mesh* parent, int depth = 0);

// Destroys a tree read from a file, including the attached lists of its
// coordinate-system nodes, which the nodes themselves do not own.
void destroyTree(Mesh* root);

// The material a name in the file stands for; unknown names give a plain
// Material.
Material* makeMaterial(const std::string& name);

} // namespace SceneFileRecords
