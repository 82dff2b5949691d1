/*
 * Records the knife's box as red line segments between corners computed from its size and
 * position.
 */
#include "simulation/prototypes/MCKnife.h"

#include "simulation/prototypes/PrimitiveBatch.h"

void MCKnife::draw(PrimitiveBatch& batch) const
{
    const glm::vec3 lo(pos.x - size.x / 2, pos.y - size.y / 2, pos.z);
    const glm::vec3 hi(pos.x + size.x / 2, pos.y + size.y / 2, pos.z + size.z);
    auto corner = [&](int c) {
        return glm::vec3(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
    };
    batch.begin(PrimitiveBatch::Mode::Lines);
    batch.setColour(glm::vec3(1, 0, 0));
    // A corner's bits 1, 2 and 4 select the high x, y and z side. Joining only across a clear bit
    // gives each edge once: 0 to 1, never 1 to 0.
    for (int a = 0; a < 8; ++a)
        for (int bit : {1, 2, 4})
            if (!(a & bit)) {
                batch.vertex(corner(a));
                batch.vertex(corner(a | bit));
            }
    batch.end();
}
