#pragma once
// What a node with many line children keeps to draw them as one
// (Mesh::drawChildren), made at its first draw: which children went into
// the batch, and the batch once a sort put any in it.

#include "scene/BatchedChildren.h"

#include "render/core/LineBatch.h"

#include <memory>

class ChildBatch
{
public:
    BatchedChildren sorted;
    // Made at the first draw that has children to put in it.
    std::unique_ptr<LineBatch> lines;
};
