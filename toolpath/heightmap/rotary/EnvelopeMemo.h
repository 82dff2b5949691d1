#pragma once
// The last cutter envelope made over a cylinder map, kept with what it was
// made from: a road's stages that take the same cutter over the same map
// (two finishing stages with one ball, say) weigh it once.

#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/KnifeProfile.h"

#include <mutex>
#include <vector>

namespace fbvh {

class EnvelopeMemo
{
public:
    // Writes the kept answers into `out` (which holds the map's cells)
    // when the map's depths, the radius, the pitch and the cutter are
    // those they were made from, bit for bit.
    bool recall(const HeightMap<glm::vec3>& map, double radius, double pitch,
                const KnifeProfile& knife, HeightMap<glm::vec3>& out);
    // Keeps `out`, made from the rest, in place of what was kept.
    void keep(const HeightMap<glm::vec3>& map, double radius, double pitch,
              const KnifeProfile& knife, const HeightMap<glm::vec3>& out);

private:
    bool madeFrom(const HeightMap<glm::vec3>& map, double radius, double pitch,
                  const KnifeProfile& knife) const;

    std::mutex lock;
    int width = 0, height = 0;
    double radius = 0.0, pitch = 0.0;
    KnifeProfile knife;
    std::vector<float> depths, answers;
};

} // namespace fbvh
