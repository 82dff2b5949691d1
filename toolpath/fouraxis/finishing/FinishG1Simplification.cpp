/*
 * Thins the feed samples of a path by marking the ones to keep and collecting the marked indices
 * in order. The samples are cut into cutting runs at the rapids, each run into pieces of nearly
 * constant tool direction, and each piece goes through a Douglas-Peucker pass on positions alone.
 * Marks add up in one shared flag vector, so neighbouring ranges can share an end. The chord test
 * at the top uses the same distance measure and lets a caller check a span against another
 * tolerance afterwards.
 */
#include "toolpath/fouraxis/finishing/FinishG1Simplification.h"

#include "geometry/DouglasPeucker.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace FourAxisFinishing {

namespace {

// Measures to the segment, not to the infinite line: the parameter is clamped to 0..1, so a sample
// that overshoots an end counts its distance to that end. With a = (0,0,0), b = (10,0,0) and p =
// (13,4,0) the result is 9 + 16 = 25, not 16. A chord of almost no length is treated as the point
// a, which avoids dividing by zero.
float squaredChordDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 g = b - a;
    const float length2 = glm::dot(g, g);
    glm::vec3 closest = a;
    if (length2 > 1e-16f)
        closest = a + std::clamp(glm::dot(p - a, g) / length2, 0.0f, 1.0f) * g;
    const glm::vec3 d = p - closest;
    return glm::dot(d, d);
}

glm::vec3 unitDirection(const glm::vec3& d)
{
    const float length2 = glm::dot(d, d);
    return length2 <= 1e-12f ? glm::vec3(1.0f, 0.0f, 0.0f) : d / std::sqrt(length2);
}

} // namespace

bool G1ChordWithinTolerance(const std::vector<FinishG1Sample>& samples, std::uint64_t a,
                            std::uint64_t b, float tolerance)
{
    // The negated comparison also turns away a NaN tolerance. Checking b against the size is
    // enough for a, since a is not above b here.
    if (b < a || !(tolerance >= 0.0f) || b >= samples.size())
        return false;
    const glm::vec3& start = samples[a].position;
    const glm::vec3& end = samples[b].position;
    const float limit = tolerance * tolerance;
    for (std::uint64_t i = a; i <= b; ++i) {
        if (squaredChordDistance(samples[i].position, start, end) > limit)
            return false;
    }
    return true;
}

void SimplifyG1Range(const std::vector<FinishG1Sample>& samples, std::uint64_t first,
                     std::uint64_t last, std::vector<bool>& keep, float squaredTolerance)
{
    if (last <= first) {
        keep[first] = true;
        keep[last] = true;
        return;
    }
    douglasPeuckerMark(
        samples, first, last, squaredTolerance,
        [](const FinishG1Sample& p, const FinishG1Sample& a, const FinishG1Sample& b) {
            return squaredChordDistance(p.position, a.position, b.position);
        },
        keep);
}

FinishG1Simplification SimplifyFixedDirectionCuttingRuns(const std::vector<FinishG1Sample>& samples,
                                                         float chordTolerance, float angleTolerance)
{
    FinishG1Simplification result;
    const float tolerance = std::max(chordTolerance, 0.0f);
    const float squaredTolerance = tolerance * tolerance;
    // Directions are compared by cosine, so a wider angle means a smaller limit; a negative angle
    // is treated as 0.
    const float cosLimit = std::cos(std::max(angleTolerance, 0.0f));
    std::vector<bool> keep(samples.size(), false);
    std::uint64_t i = 0;
    while (i < samples.size()) {
        if (samples[i].rapid) {
            keep[i] = true;
            ++i;
            continue;
        }
        std::uint64_t runEnd = i;
        while (runEnd + 1 < samples.size() && !samples[runEnd + 1].rapid)
            ++runEnd;
        result.cuttingSamples += runEnd - i + 1;
        for (std::uint64_t d = i; d <= runEnd;) {
            // Later samples are compared with the first direction of the piece, not with their
            // neighbour, so a slow drift cannot add up beyond the angle tolerance.
            const glm::vec3 pieceDirection = unitDirection(samples[d].direction);
            std::uint64_t j = d;
            while (j + 1 <= runEnd) {
                const float c = std::clamp(
                    glm::dot(pieceDirection, unitDirection(samples[j + 1].direction)), -1.0f, 1.0f);
                if (c < cosLimit)
                    break;
                ++j;
            }
            // One or two samples have nothing between them to drop; for a single sample d equals
            // j.
            if (j - d + 1 <= 2) {
                keep[d] = true;
                keep[j] = true;
            } else {
                const glm::vec3 gap = samples[j].position - samples[d].position;
                if (glm::dot(gap, gap) <= 1e-12f) {
                    // A closed loop: its chord is a point, so split it at its
                    // sample farthest from the start first.
                    std::uint64_t farthest = d;
                    float worst = -1.0f;
                    for (std::uint64_t k = d; k <= j; ++k) {
                        const glm::vec3 v = samples[k].position - samples[d].position;
                        if (glm::dot(v, v) > worst) {
                            worst = glm::dot(v, v);
                            farthest = k;
                        }
                    }
                    // The farthest sample ends one range and starts the other, so it is kept. If
                    // the samples all coincide, farthest stays at d and the first call just marks
                    // d.
                    SimplifyG1Range(samples, d, farthest, keep, squaredTolerance);
                    SimplifyG1Range(samples, farthest, j, keep, squaredTolerance);
                } else {
                    SimplifyG1Range(samples, d, j, keep, squaredTolerance);
                }
            }
            // The next piece starts at the following sample, not at j. Both sides of a direction
            // change are therefore kept, and no merged chord spans it.
            d = j + 1;
        }
        i = runEnd + 1;
    }
    for (std::uint64_t k = 0; k < samples.size(); ++k) {
        if (!keep[k])
            continue;
        result.kept.push_back(k);
        if (!samples[k].rapid)
            ++result.keptCuttingSamples;
    }
    return result;
}

} // namespace FourAxisFinishing
