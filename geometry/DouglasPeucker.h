#pragma once
// Douglas-Peucker simplification of polylines. The walk is written once, in
// douglasPeucker(), for any point type and container; the caller supplies the
// chord distance of its point space and what dropping a stretch means.
// DouglasPeuckerAbstract runs it on a linked list, removing points in place.

#include <glm/vec2.hpp>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <list>
#include <tuple>
#include <utility>
#include <vector>

// Simplifies the run [first, last] (both ends inclusive and always kept).
// `chord(a, b)` gives the distance measure of the chord from a to b: a
// callable taking a point, made once per stretch so that it can prepare what
// all the stretch's points share. A stretch whose farthest interior point
// lies no farther than `epsilon` collapses to its chord, and `drop(from, to)`
// is called for it: the elements strictly between `from` and `to` go. Of
// equal largest distances the first splits the stretch; a NaN distance never
// does. Dropped stretches never overlap, so `drop` may erase their interiors
// at once (a list) or mark them (a vector). Pending stretches live on a heap
// stack, so a run of any length never deepens the call stack. An epsilon
// below zero keeps every point that has a distance.
template <typename Iterator, typename Chord, typename Drop>
void douglasPeucker(Iterator first, Iterator last, double epsilon, Chord&& chord, Drop&& drop)
{
    std::vector<std::pair<Iterator, Iterator>> pending{{first, last}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        if (from == to || std::next(from) == to)
            continue;

        const auto distance = chord(*from, *to);
        Iterator best = to;
        double bestDistance = -1.0;
        for (Iterator it = std::next(from); it != to; ++it) {
            const double d = distance(*it);
            if (d > bestDistance) { // strictly larger: the first of equal maxima wins
                bestDistance = d;
                best = it;
            }
        }

        // No measurable interior point (all NaN) never splits, whatever the
        // epsilon: splitting at `to` would push the same stretch again.
        if (best != to && bestDistance > epsilon) {
            // The two halves share no interior element, so their order
            // does not change the result.
            pending.emplace_back(best, to);
            pending.emplace_back(from, best);
        } else {
            drop(from, to);
        }
    }
}

// Marks in `kept` (one flag per element of `points`) what the simplification
// of the run points[first..last] keeps: both ends and every split point; the
// run's other flags are cleared, flags outside the run are left alone.
// `distance(p, a, b)` measures p from the chord a-b in the caller's terms
// (a squared distance goes with a squared epsilon).
template <typename Point, typename Distance>
void douglasPeuckerMark(const std::vector<Point>& points, std::size_t first, std::size_t last,
                        double epsilon, Distance&& distance, std::vector<bool>& kept)
{
    for (std::size_t k = first; k <= last; ++k)
        kept[k] = true;
    using Iterator = typename std::vector<Point>::const_iterator;
    const Iterator begin = points.begin();
    douglasPeucker(
        begin + static_cast<std::ptrdiff_t>(first), begin + static_cast<std::ptrdiff_t>(last),
        epsilon,
        [&distance](const Point& a, const Point& b) {
            return [&distance, &a, &b](const Point& p) { return double(distance(p, a, b)); };
        },
        [&kept, begin](Iterator from, Iterator to) {
            for (Iterator it = std::next(from); it != to; ++it)
                kept[static_cast<std::size_t>(it - begin)] = false;
        });
}

template <typename T> class DouglasPeuckerAbstract
{
public:
    using Iterator = typename std::list<T>::iterator;

    std::list<T> points;

    virtual double pointDistance(const T& a, const T& b) = 0;
    virtual double lineDistance(const T& a, const T& b, const T& p) = 0;

    // Removes, in place, every element strictly between `first` and `last`
    // (both inclusive positions of `points`) that the simplification drops.
    void simplify(Iterator first, Iterator last, double epsilon)
    {
        douglasPeucker(
            first, last, epsilon,
            [this](const T& a, const T& b) {
                return [this, &a, &b](const T& p) { return lineDistance(a, b, p); };
            },
            [this](Iterator from, Iterator to) { points.erase(std::next(from), to); });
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
