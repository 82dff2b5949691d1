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
    // The smallest and largest offset of a cell's cast from its ray, in x
    // and y: a ray's casts all start inside the box these make about it.
    float lowX = 0.0f, lowY = 0.0f, highX = 0.0f, highY = 0.0f;
};

// Throws std::invalid_argument for more than 32 layers. A layer without a
// map or with no width or height has no cells.
FootprintCells footprintCells(const std::vector<FootprintLayer>& layers, float pixelStep);

} // namespace BVHImp
