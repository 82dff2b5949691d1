#pragma once
// The cells of drop-cutter footprints as the processor walk and the OpenCL
// kernel both cast them, uploaded byte for byte; the kernel computes each
// cast's origin with the same operations in the same order, so both give
// the same numbers.

#include "geometry/Bvh.h"
#include "geometry/BvhTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BVHImp {

// A cell of a layer: its cast starts at ((ray + shift) - half) + cell in x
// and y, at the query's top height.
struct FootprintCell
{
    float shiftX, shiftY; // the layer's shift
    float halfW, halfH;   // half the layer's extent, (cells - 1) * step / 2
    float cellX, cellY;   // the cell's column and row times the step
    float knife;          // the knife map's value at the cell
    uint32_t layer;       // index of the layer in the query
};

static_assert(sizeof(FootprintCell) == 32 && offsetof(FootprintCell, knife) == 24 &&
                  offsetof(FootprintCell, layer) == 28,
              "footprint cells sit in 32-byte records as the kernel reads them");

struct FootprintCells
{
    // The cells inside the tool of every layer, highest knife value first
    // (layer by layer, row by row among equals): the answer is the largest
    // height over all of them, whatever the order, and an early high one
    // lets the casts after it stop short.
    std::vector<FootprintCell> cells;
    uint32_t layers = 0;          // one bit per layer of the query
    uint32_t layersWithCells = 0; // the layers with a cell inside the tool
};

// Throws std::invalid_argument for more than 32 layers. A layer without a
// map or with no width or height has no cells.
FootprintCells footprintCells(const std::vector<FootprintLayer>& layers, float pixelStep);

// A layer with cells inside the tool, for the walk that meets each
// triangle under a footprint once instead of casting each cell down the
// tree: its cells' casts start where FootprintCell's do, with the same
// operations.
struct FootprintGrid
{
    const float* knife = nullptr;
    int width = 0, height = 0;
    float shiftX = 0.0f, shiftY = 0.0f, halfW = 0.0f, halfH = 0.0f;
    std::vector<float> cellX, cellY; // column and row times the step
    uint32_t layer = 0;
    // The largest knife value in each row and in each block of kBlock x
    // kBlock cells (rows of blocksX), -kNoHit where no cell is inside.
    static constexpr int kBlock = 8;
    int blocksX = 0;
    std::vector<float> rowMost, blockMost;
    // The largest knife value over the cells of those columns and rows (or
    // more).
    float mostWithin(int firstCol, int lastCol, int firstRow, int lastRow) const;
};

struct FootprintGrids
{
    std::vector<FootprintGrid> grids;
    float knifeMax = 0.0f; // the largest knife value of any cell
    double perStep = 0.0;  // cells a millimetre
};

FootprintGrids footprintGrids(const std::vector<FootprintLayer>& layers, float pixelStep);

// The best height of a downward ray's footprint (the largest heightMax - t
// + knife over the cells' hits) and the layers a hit was met in, or
// -kNoHit where no cell meets the model; see BvhFootprintTriangles.cpp.
// `seed` is the answer of some of the cells, found beforehand: the walk
// goes on from it.
struct FootprintDrop
{
    float best = -kNoHit;
    uint32_t hit = 0;
};

// Forgets the drops downward queries keep (BvhFootprints.cpp), so that
// the next asks walk the tree.
void forgetFootprintDrops();

FootprintDrop dropOverTriangles(const BVH& tree, const glm::vec3& origin, const FootprintGrids& g,
                                float heightMax, FootprintDrop seed);

// The same for rays side by side (a pass's samples), each from its own
// seed in `drops` and answered there: the leaves under them are gathered
// once, and rays far apart walk on their own.
void dropOverTrianglesTogether(const BVH& tree, const glm::vec3* origins, std::size_t count,
                               const FootprintGrids& g, float heightMax, FootprintDrop* drops);

} // namespace BVHImp
