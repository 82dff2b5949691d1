// Ramp entries in front of the engine's passes. The entry walks the very
// route the pass is about to cut, so the tool never enters material off the
// pass; where the pass stands above the ramp line the entry rides over it.
// The route of the entry is kept in double precision: its legs retrace it,
// and single-precision sums would let a long zig-zag drift off the pass.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace fbvh {
namespace {

// Longest zig-zag the builder walks; a pass so short that it would need
// more legs gets a plain plunge at its first point instead.
constexpr double kMaxRampLegs = 10000.0;

struct LegCount
{
    int count = 0;        // legs to walk
    bool tooMany = false; // more than kMaxRampLegs
};

// A leg count that is no finite number counts as no legs (an even count).
LegCount legCountOf(double value)
{
    const double c = std::ceil(value);
    if (!std::isfinite(c) || c <= 0.0)
        return {};
    if (c > kMaxRampLegs)
        return {0, true};
    return {int(c), false};
}

double planDistance(double ax, double ay, double bx, double by)
{
    return std::hypot(bx - ax, by - ay);
}

class RampBuilder
{
public:
    RampBuilder(const std::vector<glm::vec4>& pass, bool fullHeight, float rampingDistance,
                float rampingAngle, float rampingAngle2, float rampingZ, float step, float level)
        : p_(pass), n_(pass.size()), full_(fullHeight)
    {
        const float d = std::fabs(step);
        const float s1 = std::sin(rampingAngle);
        const float s2 = std::sin(rampingAngle2);
        floor_ = level;
        if (p_[0].z > level)
            floor_ = p_[0].z + d;
        if (full_) {
            top_ = (rampingZ + level) + d;
            descent_ = d + rampingZ;
            slope_ = s2;
        } else {
            top_ = floor_ + d;
            descent_ = d;
            slope_ = s1;
        }
        rampLength_ = double(descent_ / slope_);
        distance_ = double(rampingDistance);
        distanceF_ = rampingDistance;
        for (std::size_t j = 1; j < n_; ++j)
            planLength_ += planDistance(p_[j - 1].x, p_[j - 1].y, p_[j].x, p_[j].y);
    }

    // The entry, or an empty list when no case applies (a NaN quantity).
    std::vector<glm::vec4> build()
    {
        const double Lr = rampLength_;
        const double D = distance_;
        const double L = planLength_;
        if (D >= Lr && L >= D)
            fitting();
        else if (Lr > D && L >= D)
            longRamp();
        else if (Lr >= D && D > L)
            shortPassLongRamp();
        else if (D > Lr && D > L)
            L >= Lr ? shortPassFitting() : shortPassShortRamp();
        if (tooMany_ || !allFinite())
            return plunge();
        return out_;
    }

private:
    struct Target
    {
        double x;
        double y;
        float z;
    };

    double lineHeight() const { return double(top_) - t_ * double(slope_); }
    float floorOf(float z) const { return z > floor_ ? z : floor_; }
    // The pass height where route point k stands. Each route point keeps
    // its own: pairing route point k with pass point k (mod n) would give a
    // point on a zig-zag leg, or the point at travel D, the height of some
    // other pass point, and the walks back could then cut below the pass.
    float passZ(std::size_t k) const { return routeZ_[k]; }
    float passW(std::size_t k) const { return p_[k % n_].w; }

    static double dist4(const glm::vec4& a, const glm::vec4& b)
    {
        return double(glm::length(b - a));
    }
    static double dist3(const glm::dvec3& a, const glm::dvec3& b) { return glm::length(b - a); }
    static double plan(const glm::dvec3& a, const glm::dvec3& b)
    {
        return planDistance(a.x, a.y, b.x, b.y);
    }
    static double plan(const glm::vec4& a, const glm::vec4& b)
    {
        return planDistance(a.x, a.y, b.x, b.y);
    }

    void emitPoint(double x, double y, float z, float w)
    {
        out_.emplace_back(float(x), float(y), z, w);
    }

    void start()
    {
        emitPoint(p_[0].x, p_[0].y, top_, p_[0].w);
        route_.emplace_back(double(p_[0].x), double(p_[0].y), double(top_));
        routeZ_.push_back(p_[0].z);
    }

    // At the line height where it is above the pass, else on the pass.
    void descent(double x, double y, float z, float w, bool toRoute)
    {
        const double h = lineHeight();
        const double kept = h > double(z) ? h : double(z);
        emitPoint(x, y, float(kept), w);
        if (toRoute) {
            route_.emplace_back(double(float(x)), double(float(y)), kept);
            routeZ_.push_back(z);
        }
    }

    // The point on the step a -> b where the travel reaches `goal`; a step
    // of no length gives its end point.
    static Target target(double ax, double ay, float za, double bx, double by, float zb, double seg,
                         double travelled, double goal)
    {
        if (!(seg > 0.0))
            return {bx, by, zb};
        double over = travelled - goal;
        if (over > seg)
            over = seg; // a later leg stops where it starts
        const double f = over / seg;
        return {bx - (bx - ax) * f, by - (by - ay) * f,
                float(double(zb) - (double(zb) - double(za)) * f)};
    }

    void floorPoint(double x, double y, float passHeight, float w)
    {
        emitPoint(x, y, floorOf(passHeight), w);
    }

    void returnWalk(std::ptrdiff_t from)
    {
        for (std::ptrdiff_t k = from; k >= 0; --k)
            floorPoint(route_[std::size_t(k)].x, route_[std::size_t(k)].y, passZ(std::size_t(k)),
                       0.0f);
    }

    void toRoute(double x, double y, float z, float passHeight)
    {
        route_.emplace_back(x, y, double(z));
        routeZ_.push_back(passHeight);
    }

    // First run over the pass until the ramp length is reached (cases 1, 4a).
    void descendToRampLength(bool fourComponent)
    {
        for (std::size_t j = 1; j < n_; ++j) {
            const glm::vec4& a = p_[j - 1];
            const glm::vec4& b = p_[j];
            const double seg = fourComponent ? dist4(a, b) : plan(a, b);
            const double next = t_ + seg;
            if (next * double(slope_) < double(descent_)) {
                t_ = next;
                descent(b.x, b.y, b.z, b.w, true);
                continue;
            }
            const Target q = target(a.x, a.y, a.z, b.x, b.y, b.z, seg, next, rampLength_);
            const float z = q.z < floor_ ? floor_ : q.z;
            const float w = fourComponent ? 0.0f : b.w;
            emitPoint(q.x, q.y, z, w);
            toRoute(q.x, q.y, z, q.z);
            return;
        }
    }

    // Height of the point at travel D: the line there, or the pass above it.
    float heightAtDistance(float zq) const
    {
        const float h = top_ - slope_ * distanceF_;
        return h > zq ? h : zq;
    }

    // Back and forth over the route from travel t to the ramp length.
    // `threeD`: step lengths in space on every leg (the short pass's second
    // stage); otherwise the entry mode decides.
    void routeLegs(int count, bool threeD)
    {
        const std::size_t m = route_.size();
        for (int i = 0; i < count; ++i) {
            const bool backward = i % 2 == 0;
            bool bottom = false;
            const auto step = [&](std::size_t ia, std::size_t ib) {
                const glm::dvec3& a = route_[ia];
                const glm::dvec3& b = route_[ib];
                const bool spatial = threeD || (full_ && !backward);
                const double seg = spatial ? dist3(a, b) : plan(a, b);
                t_ += seg;
                const float zb = passZ(ib);
                if (t_ < rampLength_) {
                    float w = passW(ib);
                    if (threeD || (!full_ && backward))
                        w = 0.0f;
                    descent(b.x, b.y, zb, w, false);
                } else if (bottom) {
                    floorPoint(b.x, b.y, zb, 0.0f);
                } else {
                    const Target q =
                        target(a.x, a.y, passZ(ia), b.x, b.y, zb, seg, t_, rampLength_);
                    emitPoint(q.x, q.y, q.z < floor_ ? floor_ : q.z, 0.0f);
                    float w = 0.0f;
                    if (!threeD && !full_ && !backward)
                        w = passW(ib);
                    floorPoint(b.x, b.y, zb, w);
                    bottom = true;
                }
            };
            if (backward) {
                for (std::size_t k = m - 1; k-- > 0;)
                    step(k + 1, k);
            } else {
                for (std::size_t j = 1; j < m; ++j)
                    step(j - 1, j);
            }
        }
    }

    // Case 1: the ramp fits within D and the pass.
    void fitting()
    {
        start();
        descendToRampLength(false);
        returnWalk(std::ptrdiff_t(route_.size()) - 2);
    }

    // Case 2: the descent needs more than D.
    void longRamp()
    {
        start();
        for (std::size_t j = 1; j < n_; ++j) {
            const glm::vec4& a = p_[j - 1];
            const glm::vec4& b = p_[j];
            const double seg = plan(a, b);
            const double next = t_ + seg;
            if (next < distance_) {
                t_ = next;
                descent(b.x, b.y, b.z, b.w, true);
                continue;
            }
            const Target q = target(a.x, a.y, a.z, b.x, b.y, b.z, seg, next, distance_);
            const float z = heightAtDistance(q.z);
            emitPoint(q.x, q.y, z, b.w);
            toRoute(q.x, q.y, z, q.z);
            t_ = distance_;
            break;
        }
        const LegCount legs = legCountOf((rampLength_ - distance_) / distance_);
        tooMany_ = tooMany_ || legs.tooMany;
        if (tooMany_)
            return;
        routeLegs(legs.count, false);
        if (legs.count % 2 == 0)
            returnWalk(std::ptrdiff_t(route_.size()) - (full_ ? 2 : 1));
    }

    // The whole pass walked once forward with four-component steps.
    void walkWholePass()
    {
        for (std::size_t j = 1; j < n_; ++j) {
            t_ += dist4(p_[j - 1], p_[j]);
            descent(p_[j].x, p_[j].y, p_[j].z, p_[j].w, true);
        }
    }

    // Zig-zag legs over the pass itself until the travel reaches `goal`.
    // `atDistance`: the end point takes the height at D (case 3), otherwise
    // the floor rule (case 4b).
    void passLegs(int count, double goal, bool atDistance)
    {
        for (int i = 0; i < count; ++i) {
            const bool backward = i % 2 == 0;
            const auto step = [&](std::size_t ia, std::size_t ib) {
                const glm::vec4& a = p_[ia];
                const glm::vec4& b = p_[ib];
                const double seg = dist4(a, b);
                const double next = t_ + seg;
                if (atDistance ? goal > next : next < goal) {
                    t_ = next;
                    descent(b.x, b.y, b.z, b.w, true);
                    return true;
                }
                const Target q = target(a.x, a.y, a.z, b.x, b.y, b.z, seg, next, goal);
                float z;
                float w = 0.0f;
                if (atDistance) {
                    z = heightAtDistance(q.z);
                    if (!full_)
                        w = b.w;
                    t_ = goal;
                } else {
                    z = q.z < floor_ ? floor_ : q.z;
                    t_ = next;
                }
                emitPoint(q.x, q.y, z, w);
                toRoute(q.x, q.y, z, q.z);
                return false;
            };
            if (backward) {
                for (std::size_t k = n_ - 1; k-- > 0;)
                    if (!step(k + 1, k))
                        break;
            } else {
                for (std::size_t j = 1; j < n_; ++j)
                    if (!step(j - 1, j))
                        break;
            }
        }
    }

    // Case 3: a pass shorter than D under a ramp longer than D.
    void shortPassLongRamp()
    {
        start();
        walkWholePass();
        const LegCount first = legCountOf((distance_ - t_) / t_);
        const LegCount second = legCountOf((rampLength_ - distance_) / distance_);
        tooMany_ = first.tooMany || second.tooMany;
        if (tooMany_)
            return;
        passLegs(first.count, distance_, true);
        routeLegs(second.count, true);
        if (second.count % 2 == 0)
            returnWalk(std::ptrdiff_t(route_.size()) - 1);
    }

    // Case 4a: a pass shorter than D that still holds the ramp.
    void shortPassFitting()
    {
        start();
        descendToRampLength(true);
        returnWalk(std::ptrdiff_t(route_.size()) - 2);
    }

    // Case 4b: a pass shorter than the ramp.
    void shortPassShortRamp()
    {
        start();
        walkWholePass();
        const LegCount legs = legCountOf((rampLength_ - t_) / t_);
        tooMany_ = legs.tooMany;
        if (tooMany_)
            return;
        passLegs(legs.count, rampLength_, false);
        returnWalk(std::ptrdiff_t(route_.size()) - 2);
    }

    bool allFinite() const
    {
        for (const glm::vec4& v : out_)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) ||
                !std::isfinite(v.w))
                return false;
        return true;
    }

    // The entry of a ramp distance of 0: start height, then the first
    // point at cut level.
    std::vector<glm::vec4> plunge() const
    {
        std::vector<glm::vec4> entry = {{p_[0].x, p_[0].y, top_, p_[0].w},
                                        {p_[0].x, p_[0].y, floorOf(p_[0].z), 0.0f}};
        for (const glm::vec4& v : entry)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                return {};
        return entry;
    }

    const std::vector<glm::vec4>& p_;
    const std::size_t n_;
    const bool full_;
    float floor_ = 0.0f;
    float top_ = 0.0f;
    float descent_ = 0.0f;
    float slope_ = 0.0f;
    float distanceF_ = 0.0f;
    double rampLength_ = 0.0;
    double distance_ = 0.0;
    double planLength_ = 0.0;
    double t_ = 0.0;
    bool tooMany_ = false;
    std::vector<glm::dvec3> route_;
    std::vector<float> routeZ_;
    std::vector<glm::vec4> out_;
};

} // namespace

std::vector<glm::vec4> FBVH::addRampEntry(std::vector<glm::vec4> pass, bool fullHeight,
                                          float rampingDistance, float rampingAngle,
                                          float rampingAngle2, float rampingZ, float step,
                                          float level) const
{
    if (pass.size() < 2)
        return {};
    RampBuilder builder(pass, fullHeight, rampingDistance, rampingAngle, rampingAngle2, rampingZ,
                        step, level);
    return builder.build();
}

} // namespace fbvh
