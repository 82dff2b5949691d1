/*
 * Finds the two points of a hole that lie farthest apart, trading exactness for speed as the list
 * grows. searchHole seeds a FarthestPair, hands it to one of three searches that update it in
 * place, and rounds the resulting distance. The seed matters because allPairs only replaces a pair
 * it can beat, and circularHole may leave the indices and centre untouched. The mean and scatter
 * sums of xzSpread serve both the choice of search and the slanted search itself.
 */
#include "toolpath/engine/HoleSearch.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace HoleSearch {

namespace {

double planarXZDistance(const glm::vec3& a, const glm::vec3& b)
{
    const auto dx = static_cast<double>(a.x - b.x);
    const auto dz = static_cast<double>(a.z - b.z);
    return std::sqrt(dx * dx + dz * dz);
}

double planarXYDistance(const glm::vec3& a, const glm::vec3& b)
{
    const auto dx = static_cast<double>(a.x - b.x);
    const auto dy = static_cast<double>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

void setPair(FarthestPair& pair, const std::vector<glm::vec3>& points, int i, int j,
             double distance)
{
    pair.i = i;
    pair.j = j;
    pair.distance = distance;
    pair.centre = (points[static_cast<size_t>(i)] + points[static_cast<size_t>(j)]) * 0.5f;
}

// Means of x and z and the scatter sums of their deviations.
struct XZSpread
{
    float meanX = 0.0f;
    float meanZ = 0.0f;
    double sxx = 0.0;
    double sxz = 0.0;
    double szz = 0.0;
};

XZSpread xzSpread(const std::vector<glm::vec3>& points)
{
    // An empty list returns the zeroed spread, which avoids dividing by a count of 0.
    XZSpread s;
    if (points.empty())
        return s;
    double sumX = 0.0;
    double sumZ = 0.0;
    for (const glm::vec3& p : points) {
        sumX += p.x;
        sumZ += p.z;
    }
    const auto n = static_cast<double>(points.size());
    // The means are narrowed to float so that the deviations below are float differences, as in
    // the distance helpers; only the products and sums are double.
    s.meanX = static_cast<float>(sumX / n);
    s.meanZ = static_cast<float>(sumZ / n);
    for (const glm::vec3& p : points) {
        const auto dx = static_cast<double>(p.x - s.meanX);
        const auto dz = static_cast<double>(p.z - s.meanZ);
        s.sxx += dx * dx;
        s.sxz += dx * dz;
        s.szz += dz * dz;
    }
    return s;
}

} // namespace

void circularHole(const std::vector<glm::vec3>& points, FarthestPair& pair)
{
    // Indices of the smallest, second smallest, largest and second largest
    // x and z.
    size_t minX[2] = {0, 0}, maxX[2] = {0, 0}, minZ[2] = {0, 0}, maxZ[2] = {0, 0};
    if (points.size() >= 2) {
        // A new extreme moves the old one to second place. For x values 4, 1, 2 the smallest pair
        // goes from {0, 0} to {1, 0} and then {1, 2}. The strict comparison lets the earlier index
        // keep its place on a tie.
        auto track = [&](size_t k, float value, size_t(&best)[2], auto beyond, auto coord) {
            if (beyond(value, coord(points[best[0]]))) {
                best[1] = best[0];
                best[0] = k;
            } else if (beyond(value, coord(points[best[1]]))) {
                best[1] = k;
            }
        };
        const auto less = [](float a, float b) { return a < b; };
        const auto more = [](float a, float b) { return a > b; };
        const auto x = [](const glm::vec3& p) { return p.x; };
        const auto z = [](const glm::vec3& p) { return p.z; };
        for (size_t k = 1; k < points.size(); ++k) {
            track(k, points[k].x, minX, less, x);
            track(k, points[k].x, maxX, more, x);
            track(k, points[k].z, minZ, less, z);
            track(k, points[k].z, maxZ, more, z);
        }
    }
    std::vector<size_t> candidates{minX[0], minX[1], maxX[0], maxX[1],
                                   minZ[0], minZ[1], maxZ[0], maxZ[1]};
    // One point can be extreme in several directions, so repeats are dropped. The ascending order
    // makes i smaller than j and lets the lower indices win equal distances. An empty list leaves
    // the single candidate 0, so no pair is formed and no point is read.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    // Replaces whatever distance the caller seeded, so coinciding points end with 0 and not with
    // the seed.
    pair.distance = 0.0;
    for (size_t a = 0; a < candidates.size(); ++a)
        for (size_t b = a + 1; b < candidates.size(); ++b) {
            const double d = planarXZDistance(points[candidates[a]], points[candidates[b]]);
            if (d > pair.distance)
                setPair(pair, points, static_cast<int>(candidates[a]),
                        static_cast<int>(candidates[b]), d);
        }
}

void slantedSemicircle(const std::vector<glm::vec3>& points, FarthestPair& pair)
{
    if (points.empty()) {
        pair = FarthestPair{};
        return;
    }
    const XZSpread s = xzSpread(points);
    // The angle of the scatter's principal axis. For points along x = z, sxx equals szz and sxz is
    // positive, so atan2 gives 90 degrees and theta is 45.
    const double theta = 0.5 * std::atan2(2.0 * s.sxz, s.sxx - s.szz);
    const double c = std::cos(theta);
    const double sn = std::sin(theta);
    size_t low = 0;
    size_t high = 0;
    double lowValue = 0.0;
    double highValue = 0.0;
    for (size_t k = 0; k < points.size(); ++k) {
        const double p = static_cast<double>(points[k].x - s.meanX) * c +
                         static_cast<double>(points[k].z - s.meanZ) * sn;
        // The first point seeds both ends, since projections are taken about the mean and 0 would
        // be a false starting extreme.
        if (k == 0 || p < lowValue) {
            low = k;
            lowValue = p;
        }
        if (k == 0 || p > highValue) {
            high = k;
            highValue = p;
        }
    }
    if (points.size() < 2)
        low = high = 0;
    // The distance is measured between the two points themselves, not as the difference of their
    // projections.
    setPair(pair, points, static_cast<int>(low), static_cast<int>(high),
            planarXZDistance(points[low], points[high]));
}

double xzElongation(const std::vector<glm::vec3>& points)
{
    const XZSpread s = xzSpread(points);
    const double t = s.sxx + s.szz;
    // With t the trace, (t + d) / 2 and (t - d) / 2 are the eigenvalues. For sxx = 9, szz = 1, sxz
    // = 0: t = 10, d = 8, the eigenvalues are 9 and 1, and the result is 3.
    const double d = std::sqrt(t * t - 4.0 * (s.sxx * s.szz - s.sxz * s.sxz));
    return std::sqrt(((t + d) / 2.0) / ((t - d) / 2.0));
}

void allPairs(const std::vector<glm::vec3>& points, FarthestPair& pair)
{
    std::set<double> ys;
    std::set<double> zs;
    for (const glm::vec3& p : points) {
        ys.insert(p.y);
        zs.insert(p.z);
    }
    // Two y values mean that the points lie in two planes of constant y, where X-Y would flatten
    // the outline to a line in each. The values are compared exactly, without a tolerance, so
    // slight noise in y selects X-Y.
    const bool sideView = ys.size() == 2 && zs.size() >= 6;
    for (size_t a = 0; a < points.size(); ++a)
        for (size_t b = a + 1; b < points.size(); ++b) {
            const double d = sideView ? planarXZDistance(points[a], points[b])
                                      : planarXYDistance(points[a], points[b]);
            if (d > pair.distance)
                setPair(pair, points, static_cast<int>(a), static_cast<int>(b), d);
        }
}

FarthestPair searchHole(const std::vector<glm::vec3>& points, const glm::vec3& boxCentre)
{
    // The quadratic search is kept to lists it finishes quickly.
    constexpr size_t kAllPairsLimit = 1000;
    // Coinciding points give a NaN elongation, which fails the comparison and falls through to
    // circularHole; that keeps the box centre with distance 0.
    constexpr double kSlantedElongation = 1.3;
    FarthestPair pair;
    // Lies below any real distance, so even two coinciding points set the pair. With fewer than
    // two points it survives the rounding and is returned as it is.
    pair.distance = -1000000.0;
    pair.centre = boxCentre;
    if (points.size() <= kAllPairsLimit)
        allPairs(points, pair);
    else if (xzElongation(points) >= kSlantedElongation)
        slantedSemicircle(points, pair);
    else
        circularHole(points, pair);
    pair.distance = roundToThousandth(pair.distance);
    return pair;
}

double roundToThousandth(double value)
{
    const double scaled = value * 1000.0;
    // The largest double below 0.5. Adding 0.5 itself would carry a scaled value just under one
    // half up to 1. Exact halves still go outwards, because the sum rounds up: 12.5 becomes 13 and
    // -12.5 becomes -13.
    const double half = std::copysign(0.49999999999999994, scaled);
    return std::trunc(scaled + half) / 1000.0;
}

} // namespace HoleSearch
