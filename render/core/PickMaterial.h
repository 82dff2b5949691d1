#pragma once
// Draws every pickable mesh in a colour that encodes its pick number (or,
// for STEP models, the number of each face), so a read-back names it.

#include "render/core/Material.h"

#include <glm/vec3.hpp>

#include <cstdint>

class PickMaterial : public Material
{
public:
    PickMaterial();

    Material* clone() override;

    // The colour a pick number is drawn in: low byte red, 24 bits in all.
    static glm::vec3 encodeId(int id);
    // The pick number of a read-back pixel: R + 256 G + 65536 B.
    static int decodeId(uint8_t r, uint8_t g, uint8_t b);

    // Whether STEP edge lines are drawn. A pick that drops the edges leaves
    // them out: drawn over the faces they bound, a line can cover every
    // pixel a narrow face shows, and a click there would find nothing.
    // Their pick numbers are counted either way.
    bool drawsStepEdges = true;
};
