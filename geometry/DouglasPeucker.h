#pragma once
// Douglas-Peucker simplification of a polyline held in a linked list. The
// algorithm is written once in the abstract base; a subclass supplies the
// distance measures of its point space.

#include <glm/vec2.hpp>

#include <cmath>
#include <iterator>
#include <list>
#include <tuple>
#include <utility>
#include <vector>

template <typename T> class DouglasPeuckerAbstract
{
public:
    using Iterator = typename std::list<T>::iterator;

    std::list<T> points;

    virtual double pointDistance(const T& a, const T& b) = 0;
    virtual double lineDistance(const T& a, const T& b, const T& p) = 0;

    // Removes, in place, every element strictly between `first` and `last`
    // (both inclusive positions of `points`) that the simplification drops.
    // Pending stretches live on a heap stack, so a run of any length never
    // deepens the call stack.
    void simplify(Iterator first, Iterator last, double epsilon)
    {
        std::vector<std::pair<Iterator, Iterator>> pending{{first, last}};
        while (!pending.empty()) {
            auto [from, to] = pending.back();
            pending.pop_back();
            if (from == to || std::next(from) == to)
                continue;

            Iterator best = to;
            double bestDistance = -1.0;
            for (Iterator it = std::next(from); it != to; ++it) {
                const double d = lineDistance(*from, *to, *it);
                if (d > bestDistance) { // strictly larger: the first of equal maxima wins
                    bestDistance = d;
                    best = it;
                }
            }

            if (bestDistance > epsilon) {
                // The two halves share no interior element, so their order
                // does not change the result.
                pending.emplace_back(best, to);
                pending.emplace_back(from, best);
            } else {
                points.erase(std::next(from), to);
            }
        }
    }

protected:
    DouglasPeuckerAbstract() = default;
    DouglasPeuckerAbstract(const DouglasPeuckerAbstract&) = default;
    DouglasPeuckerAbstract& operator=(const DouglasPeuckerAbstract&) = default;
    // Not virtual: simplifiers are never deleted through the base, which the
    // protected destructor enforces.
    ~DouglasPeuckerAbstract() { points.clear(); }
};

// Reads x and y of a point held as a tuple of two doubles.
struct p2dAccessor
{
    static double x(const std::tuple<double, double>& p) { return std::get<0>(p); }
    static double y(const std::tuple<double, double>& p) { return std::get<1>(p); }
};

template <typename T, typename Accessor> class DouglasPuecker2D : public DouglasPeuckerAbstract<T>
{
public:
    double pointDistance(const T& a, const T& b) override
    {
        const double dx = Accessor::x(a) - Accessor::x(b);
        const double dy = Accessor::y(a) - Accessor::y(b);
        return std::sqrt(dx * dx + dy * dy);
    }

    // Perpendicular distance from the infinite line through a and b. When a
    // and b coincide (a closed loop) there is no line: the distance from the
    // common point is used, so the loop's interior is kept where it matters.
    double lineDistance(const T& a, const T& b, const T& p) override
    {
        const double chord = pointDistance(a, b);
        if (chord == 0.0)
            return pointDistance(a, p);
        const double cross = (Accessor::x(b) - Accessor::x(a)) * (Accessor::y(p) - Accessor::y(a)) -
                             (Accessor::y(b) - Accessor::y(a)) * (Accessor::x(p) - Accessor::x(a));
        return std::abs(cross) / chord;
    }
};

// Drops the points of a polyline that lie within 0.001 of the chord that
// replaces them; the first and last points always stay.
std::vector<glm::dvec2> fitLine2DUnique(const std::vector<glm::dvec2>& pts);
