/*
 * Builds the mesh of one sheet block and lets the knife deform it. The constructor lays out the
 * cells and gives the same data to the position buffer and the mesh. updateGeometry then changes
 * only the processor-side arrays, through the BlockSheet adapter that sheet::cutNode works on.
 * Those changes reach the position buffer, and so the mesh, only when uploadVertices is called, so
 * several cuts can share one upload.
 */
#include "simulation/prototypes/BlockNodeDisplay.h"

#include "simulation/prototypes/SheetTrim.h"

#include <cmath>

namespace {

// The sheet view of a block: vertices stored as float triples.
class BlockSheet : public sheet::SheetNodes
{
public:
    BlockSheet(BlockNodeDisplay& b) : block(b) {}
    int width() const override { return block.width(); }
    int height() const override { return block.height(); }
    std::uint8_t& flag(int point) override { return block.pointMaterial[point]; }
    glm::vec3& vertex(int index) override
    {
        // Lets the cut write straight into the float array: vertex 5 is floats 15 to 17. The
        // reference is valid only while the array isn't resized.
        return *reinterpret_cast<glm::vec3*>(&block.vertices[3 * static_cast<std::size_t>(index)]);
    }
    void lowerNode(int node, const glm::vec3&) override
    {
        // Undoes the row-by-row cell numbering of the constructor. With width 3 there are 2 cells
        // per row, so node 3 is cell (1, 1) and owns vertices 24 to 31.
        const int x = node % (block.width() - 1);
        const int y = node / (block.width() - 1);
        const glm::vec3 corner[8] = {{x, y, -1},     {x, y, -1},         {x + 1, y, -1},
                                     {x + 1, y, -1}, {x + 1, y + 1, -1}, {x + 1, y + 1, -1},
                                     {x, y + 1, -1}, {x, y + 1, -1}};
        for (int k = 0; k < 8; ++k)
            vertex(8 * node + k) = corner[k];
    }

private:
    BlockNodeDisplay& block;
};

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are read as float triples");

} // namespace

BlockNodeDisplay::BlockNodeDisplay(int width, int height) : W(width), H(height)
{
    pointMaterial.assign(static_cast<std::size_t>(W) * H, 100);
    // Fewer than two points on a side make no cell; the arrays stay empty and meshList stays null.
    if (W < 2 || H < 2)
        return;
    const std::size_t cells = static_cast<std::size_t>(W - 1) * (H - 1);
    vertices.reserve(cells * 24);
    indices.reserve(cells * 18);
    for (int y = 0; y < H - 1; ++y) {
        for (int x = 0; x < W - 1; ++x) {
            const float corners[4][2] = {{float(x), float(y)},
                                         {float(x + 1), float(y)},
                                         {float(x + 1), float(y + 1)},
                                         {float(x), float(y + 1)}};
            const auto first = static_cast<std::uint32_t>(vertices.size() / 3);
            for (int k = 0; k < 8; ++k) {
                // k / 2 visits each corner twice, giving the order 0, 0, 1, 1, 2, 2, 3, 3.
                // lowerNode has to keep this order, because the indices are never rebuilt.
                vertices.push_back(corners[k / 2][0]);
                vertices.push_back(corners[k / 2][1]);
                vertices.push_back(0.0f);
            }
            for (std::uint32_t i : sheet::kNodeTriangles)
                indices.push_back(first + i);
        }
    }
    positions->assign(vertices);
    indexBuffer.assign(indices);
    meshList = std::make_unique<TinyOGL::MeshList>();
    meshList->add(TinyOGL::makeSharedModelMesh(positions, indices));
}

void BlockNodeDisplay::updateGeometry(glm::vec3 cell, const glm::vec3& knifeCentre, float radius)
{
    BlockSheet view(*this);
    sheet::cutNode(view, static_cast<int>(cell.x), static_cast<int>(cell.y), knifeCentre, radius);
}

void BlockNodeDisplay::uploadVertices()
{
    // Sends the whole array. It has kept the size given to assign in the constructor, so the write
    // exactly fills the buffer.
    positions->write(0, vertices.data(), vertices.size() * sizeof(float));
}
