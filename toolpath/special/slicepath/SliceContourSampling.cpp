/*
 * Turns a closed outline into position and normal pairs, then averages the normals over a window
 * of neighbours so that they turn gradually round corners. The smoothing reads only the finished
 * raw list, so no smoothed normal feeds into another.
 */
#include "toolpath/special/slicepath/SliceContourSampling.h"

#include <cmath>
#include <stdexcept>

namespace {

// The count must be above zero, or the loops would not end. Of 5 samples, index -1 gives 4 and
// index 7 gives 2.
std::size_t wrapSampleIndex(long long index, std::size_t count)
{
    const auto m = static_cast<long long>(count);
    while (index < 0)
        index += m;
    while (index >= m)
        index -= m;
    return static_cast<std::size_t>(index);
}

SliceSamples rawSamples(const std::vector<glm::dvec2>& points, double step)
{
    SliceSamples raw;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec2 start = points[i];
        const glm::dvec2 d = points[(i + 1) % n] - start;
        const double length = std::sqrt(d.x * d.x + d.y * d.y);
        // Written as a negation so that a length that is not a number is skipped too.
        if (!(length > 0.0))
            continue; // a repeated point: no segment to sample
        const glm::dvec2 u = d / length;
        const double along = d.x * u.x + d.y * u.y;
        const glm::vec2 normal(static_cast<float>(u.y), static_cast<float>(-u.x));
        if (step >= along) {
            raw.emplace_back(glm::vec2(start), normal);
            continue;
        }
        // A segment of 10 with step 4 gives samples at 0, 4 and 8. The step must be positive for
        // the loop to advance.
        for (double t = 0.0; t < along; t += step)
            raw.emplace_back(glm::vec2(start + t * u), normal);
    }
    return raw;
}

} // namespace

SliceSamples samplePolygonWithNormal(const glm::polygon& polygon, double step, double radius)
{
    const SliceSamples raw = rawSamples(polygon.points, step);
    const auto window = static_cast<long long>(radius / step);
    SliceSamples samples;
    samples.reserve(raw.size());
    for (std::size_t j = 0; j < raw.size(); ++j) {
        glm::vec2 sum(0.0f);
        // Radius 1 with step 0.25 makes the window 4, so offsets -5 to 4 add ten normals.
        for (long long o = -window - 1; o <= window; ++o)
            sum += raw[wrapSampleIndex(static_cast<long long>(j) + o, raw.size())].second;
        const float inverse = 1.0f / std::sqrt(sum.x * sum.x + sum.y * sum.y);
        glm::vec2 normal = sum * inverse;
        if (!std::isfinite(normal.x) || !std::isfinite(normal.y))
            normal = raw[j].second;
        samples.emplace_back(raw[j].first, normal);
    }
    return samples;
}

glm::vec2 getIndexVec(const SliceSamples& samples, int index)
{
    if (samples.empty())
        throw std::out_of_range("getIndexVec: no samples");
    return samples[wrapSampleIndex(index, samples.size())].second;
}
