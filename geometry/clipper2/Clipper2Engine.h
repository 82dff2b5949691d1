#pragma once
// Boolean clipping of closed paths, and of open subject paths against closed
// clips (Clipper64 on integers, ClipperD on a binary grid of doubles), and the
// nested result tree.

#include "geometry/clipper2/Clipper2Core.h"

#include <memory>

namespace Clipper2Lib {

// One node of a clipping result tree: the root holds no polygon, its children
// are outer boundaries, their children holes, and so on.
template <typename T> class PolyPath
{
public:
    using Children = std::vector<std::unique_ptr<PolyPath>>;

    explicit PolyPath(PolyPath* parent = nullptr, Path<T> polygon = {})
        : parent_(parent), polygon_(std::move(polygon))
    {
    }
    PolyPath(const PolyPath&) = delete;
    PolyPath& operator=(const PolyPath&) = delete;

    const Path<T>& Polygon() const { return polygon_; }
    const PolyPath* Parent() const { return parent_; }
    size_t Count() const { return children_.size(); }
    const PolyPath* Child(size_t index) const { return children_.at(index).get(); }
    typename Children::const_iterator begin() const { return children_.cbegin(); }
    typename Children::const_iterator end() const { return children_.cend(); }

    // The root is level 0, outer boundaries level 1, their holes level 2, ...
    unsigned Level() const
    {
        unsigned level = 0;
        for (const PolyPath* p = parent_; p != nullptr; p = p->parent_)
            ++level;
        return level;
    }
    bool IsHole() const
    {
        const unsigned level = Level();
        return level != 0 && (level % 2) == 0;
    }

    PolyPath* AddChild(Path<T> polygon)
    {
        children_.push_back(std::make_unique<PolyPath>(this, std::move(polygon)));
        return children_.back().get();
    }
    void Clear() { children_.clear(); }

private:
    PolyPath* parent_;
    Path<T> polygon_;
    Children children_;
};

using PolyPath64 = PolyPath<int64_t>;
using PolyPathD = PolyPath<double>;
using PolyTree64 = PolyPath64;
using PolyTreeD = PolyPathD;

// Booleans of closed integer paths. Collinear points are preserved by
// default; outer boundaries come back positive and holes negative.
class Clipper64
{
public:
    void AddSubject(const Paths64& paths);
    // Open polylines clipped against the closed clips; each result piece runs
    // in the direction of the polyline it was cut from.
    void AddOpenSubject(const Paths64& paths);
    void AddClip(const Paths64& paths);
    void Clear();

    void PreserveCollinear(bool value) { preserveCollinear_ = value; }
    bool PreserveCollinear() const { return preserveCollinear_; }
    void ReverseSolution(bool value) { reverseSolution_ = value; }
    bool ReverseSolution() const { return reverseSolution_; }

    // False when the clip type is None or the clipper fails.
    bool Execute(ClipType clipType, FillRule fillRule, Paths64& closed);
    bool Execute(ClipType clipType, FillRule fillRule, Paths64& closed, Paths64& open);
    bool Execute(ClipType clipType, FillRule fillRule, PolyTree64& tree);
    bool Execute(ClipType clipType, FillRule fillRule, PolyTree64& tree, Paths64& open);

private:
    Paths64 subjects_;
    Paths64 openSubjects_;
    Paths64 clips_;
    bool preserveCollinear_ = true;
    bool reverseSolution_ = false;
};

// Booleans of closed double paths at `precision` decimal places: coordinates
// are rounded to a grid of 1 / 2^k, 2^k the smallest power of two above 10^precision.
class ClipperD
{
public:
    explicit ClipperD(int precision = 2);

    void AddSubject(const PathsD& paths);
    void AddOpenSubject(const PathsD& paths);
    void AddClip(const PathsD& paths);
    void Clear() { engine_.Clear(); }

    void PreserveCollinear(bool value) { engine_.PreserveCollinear(value); }
    bool PreserveCollinear() const { return engine_.PreserveCollinear(); }
    void ReverseSolution(bool value) { engine_.ReverseSolution(value); }
    bool ReverseSolution() const { return engine_.ReverseSolution(); }

    bool Execute(ClipType clipType, FillRule fillRule, PathsD& closed);
    bool Execute(ClipType clipType, FillRule fillRule, PathsD& closed, PathsD& open);
    bool Execute(ClipType clipType, FillRule fillRule, PolyTreeD& tree);
    bool Execute(ClipType clipType, FillRule fillRule, PolyTreeD& tree, PathsD& open);

    // The grid factor: 16384 at precision 4.
    double Scale() const { return scale_; }

private:
    double scale_;
    Clipper64 engine_;
};

// The grid factor of ClipperD at a precision (throws outside -8..8).
double ClipperDScale(int precision);

} // namespace Clipper2Lib
