#pragma once
// One block of the terrain-mesh knife's sheet: W x H grid points, a cell per
// unit square with eight vertices (two per corner, see SheetTrim.h) and six
// triangles of fixed topology. A knife move only slides vertices.

#include "simulation/prototypes/BufferRecord.h"
#include "simulation/prototypes/TinyOglMesh.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class BlockNodeDisplay
{
public:
    BlockNodeDisplay(int width, int height);

    // Cuts the cell under (cell.x, cell.y) with the knife sphere.
    void updateGeometry(glm::vec3 cell, const glm::vec3& knifeCentre, float radius);
    // Writes every vertex into the position buffer.
    void uploadVertices();

    int width() const { return W; }
    int height() const { return H; }
    glm::vec3 vertex(int i) const
    {
        return {vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]};
    }

    std::vector<float> vertices;             // three per vertex
    std::vector<std::uint32_t> indices;      // 18 per cell
    std::vector<std::uint8_t> pointMaterial; // 100 material, 0 passed over
    bool visible = true;
    // Shared with the block's mesh, which its mesh list draws.
    std::shared_ptr<TinyOGL::BufferRecord> positions =
        std::make_shared<TinyOGL::BufferRecord>(TinyOGL::BufferRecord{"position", 0, 3, {}, {}});
    TinyOGL::BufferRecord indexBuffer{"indices", 0, 1, {}, {}};
    // One mesh over the position buffer and the indices, with a texture
    // material; drawn with the shaded program A.
    std::unique_ptr<TinyOGL::MeshList> meshList;

private:
    int W;
    int H;
};
