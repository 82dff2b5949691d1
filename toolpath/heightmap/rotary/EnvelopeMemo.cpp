// The last cutter envelope with the map and cutter it was made from.
#include "toolpath/heightmap/rotary/EnvelopeMemo.h"

#include <cstring>

namespace fbvh {

namespace {

// Compares representations, not values: 0.0 and -0.0 differ, while a NaN matches a NaN of the same
// bits, which == would refuse.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameKnife(const KnifeProfile& a, const KnifeProfile& b)
{
    return a.kind == b.kind && sameBits(a.reach, b.reach) && sameBits(a.tip, b.tip) &&
           sameBits(a.rise, b.rise) && sameBits(a.taper, b.taper) && sameBits(a.lift, b.lift);
}

} // namespace

// Reads the kept fields without locking, so the caller must already hold the lock, as recall does.
bool EnvelopeMemo::madeFrom(const HeightMap<glm::vec3>& map, double mapRadius, double mapPitch,
                            const KnifeProfile& cutter) const
{
    // The size check comes before the loop, which indexes map.data by the length of depths.
    if (map.width != width || map.height != height || !sameBits(mapRadius, radius) ||
        !sameBits(mapPitch, pitch) || !sameKnife(cutter, knife) || map.data.size() != depths.size())
        return false;
    // Only z is compared; a cell's x and y have no part in the match.
    for (std::size_t k = 0; k < depths.size(); ++k)
        if (std::memcmp(&map.data[k].z, &depths[k], sizeof(float)) != 0)
            return false;
    return true;
}

bool EnvelopeMemo::recall(const HeightMap<glm::vec3>& map, double mapRadius, double mapPitch,
                          const KnifeProfile& cutter, HeightMap<glm::vec3>& out)
{
    const std::lock_guard<std::mutex> hold(lock);
    // A mismatch returns before the first write, leaving `out` as it came.
    if (!madeFrom(map, mapRadius, mapPitch, cutter) || out.data.size() != answers.size())
        return false;
    for (std::size_t k = 0; k < answers.size(); ++k)
        out.data[k].z = answers[k];
    return true;
}

void EnvelopeMemo::keep(const HeightMap<glm::vec3>& map, double mapRadius, double mapPitch,
                        const KnifeProfile& cutter, const HeightMap<glm::vec3>& out)
{
    // Held until every field is replaced, so a concurrent recall can't pair the new key with old
    // answers.
    const std::lock_guard<std::mutex> hold(lock);
    width = map.width;
    height = map.height;
    radius = mapRadius;
    pitch = mapPitch;
    knife = cutter;
    depths.resize(map.data.size());
    answers.resize(out.data.size());
    for (std::size_t k = 0; k < depths.size(); ++k)
        depths[k] = map.data[k].z;
    for (std::size_t k = 0; k < answers.size(); ++k)
        answers[k] = out.data[k].z;
}

} // namespace fbvh
