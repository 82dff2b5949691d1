#include "simulation/LargestBall.h"

#include "geometry/MathConstants.h"
#include "simulation/SegmentTriangleGap.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace verdict {

namespace {

struct Facet
{
    glm::dvec3 a, b, c;
    glm::dvec3 low, high;
};

double boxGapSquared(const glm::dvec3& low1, const glm::dvec3& high1, const glm::dvec3& low2,
                     const glm::dvec3& high2)
{
    const glm::dvec3 apart = glm::max(glm::dvec3(0.0), glm::max(low1 - high2, low2 - high1));
    return glm::dot(apart, apart);
}

// The part's triangles a ball reaching the ray, or its shank, could meet,
// and how far from them a ball stands.
class Room
{
public:
    Room(const std::vector<glm::dvec3>& part, double outermost, const BarRay& ray, double tolerance,
         double most)
    {
        const glm::dvec3 out(0.0, std::sin(ray.angle), std::cos(ray.angle));
        const glm::dvec3 point = glm::dvec3(ray.x, 0.0, 0.0) + out * (ray.surface + tolerance);
        double farthest = outermost;
        for (const glm::dvec3& corner : part)
            if (std::fabs(corner.x - ray.x) <= 2.0 * most + tolerance)
                farthest = std::max(farthest, std::hypot(corner.y, corner.z));
        far_ = farthest + most;
        // A ball's centre lies within `most` of the ray's point, its shank
        // within `most` of the line out from the axis through that centre,
        // which turns off the ray's by no more than most / (its distance
        // from the axis), so drifts that much a millimetre out.
        const double near = std::max(ray.surface + tolerance - most, most);
        const double reach = 2.0 * most + tolerance + far_ * most / near * Math::kHalfPi;
        const glm::dvec3 end = point + out * std::max(0.0, far_ - ray.surface);
        for (std::size_t i = 0; i + 2 < part.size(); i += 3) {
            Facet f{part[i], part[i + 1], part[i + 2], {}, {}};
            f.low = glm::min(f.a, glm::min(f.b, f.c));
            f.high = glm::max(f.a, glm::max(f.b, f.c));
            if (f.high.x < ray.x - reach || f.low.x > ray.x + reach)
                continue;
            if (segmentTriangleGapSquared(point, end, f.a, f.b, f.c) <= reach * reach)
                facets_.push_back(f);
        }
        // Along the axis, so that a ball's stretch of it is found by halves:
        // a tool pointing at the axis stands within its radius of its
        // centre's station.
        std::sort(facets_.begin(), facets_.end(),
                  [](const Facet& p, const Facet& q) { return p.low.x < q.low.x; });
        for (const Facet& f : facets_)
            widest_ = std::max(widest_, f.high.x - f.low.x);
    }

    // How far the ball of `radius` at `centre`, its shank going out from
    // it away from the axis, stands clear of the triangles; below 0 where
    // it meets one.
    double clearance(const glm::dvec3& centre, double radius) const
    {
        const double from = std::hypot(centre.y, centre.z);
        const glm::dvec3 out =
            from > 1e-9 ? glm::dvec3(0.0, centre.y, centre.z) / from : glm::dvec3(0.0, 0.0, 1.0);
        const glm::dvec3 end = centre + out * std::max(0.0, far_ - from);
        const glm::dvec3 low = glm::min(centre, end), high = glm::max(centre, end);
        // Only the sign of a clearance above the radius matters: what
        // stands twice the radius off is passed over unmeasured.
        double nearest = 4.0 * radius * radius;
        const auto first =
            std::lower_bound(facets_.begin(), facets_.end(), centre.x - 2.0 * radius - widest_,
                             [](const Facet& f, double x) { return f.low.x < x; });
        for (auto f = first; f != facets_.end() && f->low.x <= centre.x + 2.0 * radius; ++f) {
            if (boxGapSquared(low, high, f->low, f->high) >= nearest)
                continue;
            nearest = std::min(nearest, segmentTriangleGapSquared(centre, end, f->a, f->b, f->c));
        }
        return std::sqrt(nearest) - radius;
    }

private:
    std::vector<Facet> facets_;
    double widest_ = 0.0; // the most a facet spans along the axis
    double far_ = 0.0;    // beyond it nothing stands
};

// A ball touching the ray's point from the side `tilt` off straight out
// and turned `turn` round the ray from along the axis.
struct Direction
{
    double tilt = 0.0, turn = 0.0;
};

constexpr std::array<std::pair<int, int>, 8> kNeighbours{
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};

class BallSearch
{
public:
    BallSearch(const std::vector<glm::dvec3>& part, double outermost, const BarRay& ray,
               double tolerance, double most)
        : room_(part, outermost, ray, tolerance, most)
    {
        out_ = glm::dvec3(0.0, std::sin(ray.angle), std::cos(ray.angle));
        along_ = glm::dvec3(1.0, 0.0, 0.0);
        round_ = glm::cross(out_, along_);
        point_ = glm::dvec3(ray.x, 0.0, 0.0) + out_ * (ray.surface + tolerance);
    }

    // Whether some ball of `radius` holding the ray's point (so that the
    // ray enters it no farther out) stands clear.
    bool fits(double radius)
    {
        if (found_ && gap(last_, radius) >= 0.0)
            return true;
        // Every 15 degrees of tilt and 30 of turn, then the best few
        // refined by steps that halve.
        std::array<std::pair<double, Direction>, 3> best;
        best.fill({-std::numeric_limits<double>::infinity(), {}});
        const double degree = Math::kPi / 180.0;
        for (int t = 0; t < 12; ++t)
            for (int r = 0; r < (t == 0 ? 1 : 12); ++r) {
                const Direction d{t * 15.0 * degree, r * 30.0 * degree};
                const double g = gap(d, radius);
                if (g >= 0.0)
                    return keep(d);
                if (g > best.back().first) {
                    best.back() = {g, d};
                    std::sort(best.begin(), best.end(),
                              [](const auto& p, const auto& q) { return p.first > q.first; });
                }
            }
        for (auto [g, d] : best) {
            for (double step = 7.5 * degree; step > 0.02 * degree;) {
                const double turnStep = step / std::max(std::sin(d.tilt), 0.05);
                bool moved = false;
                // Across as well as along: where the ball touches two
                // sides at once, its best lies along a ridge neither step
                // alone climbs.
                for (const auto& [dt, dr] : kNeighbours) {
                    const Direction n{std::clamp(d.tilt + dt * step, 0.0, Math::kPi),
                                      d.turn + dr * turnStep};
                    const double ng = gap(n, radius);
                    if (ng >= 0.0)
                        return keep(n);
                    if (ng > g) {
                        g = ng;
                        d = n;
                        moved = true;
                        break;
                    }
                }
                if (!moved)
                    step /= 2.0;
            }
        }
        return false;
    }

private:
    double gap(const Direction& d, double radius) const
    {
        const glm::dvec3 n =
            std::cos(d.tilt) * out_ +
            std::sin(d.tilt) * (std::cos(d.turn) * along_ + std::sin(d.turn) * round_);
        return room_.clearance(point_ + radius * n, radius);
    }

    bool keep(const Direction& d)
    {
        last_ = d;
        found_ = true;
        return true;
    }

    Room room_;
    glm::dvec3 out_, along_, round_, point_;
    Direction last_;
    bool found_ = false;
};

} // namespace

double largestBallReaching(const std::vector<glm::dvec3>& part, double outermost, const BarRay& ray,
                           double tolerance, double most)
{
    if (!(most > 0.0))
        return 0.0;
    BallSearch search(part, outermost, ray, tolerance, most);
    if (search.fits(most))
        return most;
    // A smaller ball fits wherever a larger one does (it lies inside the
    // larger touching the same point; its shank all but so), so the
    // largest is halved towards; only a size placed clear is kept.
    double low = 0.0, high = most;
    for (int step = 0; step < 12; ++step) {
        const double middle = 0.5 * (low + high);
        (search.fits(middle) ? low : high) = middle;
    }
    return low;
}

} // namespace verdict
