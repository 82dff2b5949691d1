// The last cylinder map's ray distances with what they were cast from.
#include "toolpath/heightmap/rotary/RayCastMemo.h"

#include <cstring>

namespace fbvh {

namespace {

template <typename T> bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    // The size check comes first so that memcmp never reads past the shorter vector. Bits are
    // compared, not values: 0.0 and -0.0 differ here, while a NaN matches its own copy.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

} // namespace

bool RayCastMemo::recall(const std::vector<bvh::Triangle<float>>& castOnto,
                         const std::vector<double>& laidOut, std::vector<float>& answers)
{
    // Held through both the comparison and the copy, so a concurrent keep cannot pair these inputs
    // with other distances.
    const std::lock_guard<std::mutex> hold(lock);
    if (!held || !sameBits(laidOut, layout) || !sameBits(castOnto, triangles))
        return false;
    answers = distances;
    return true;
}

void RayCastMemo::keep(const std::vector<bvh::Triangle<float>>& castOnto,
                       const std::vector<double>& laidOut, const std::vector<float>& answers)
{
    const std::lock_guard<std::mutex> hold(lock);
    triangles = castOnto;
    layout = laidOut;
    distances = answers;
    held = true;
}

} // namespace fbvh
