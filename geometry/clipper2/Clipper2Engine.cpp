/*
 * Runs boolean operations on Clipper 1 behind the Clipper2 interface. Clipper64 gathers integer
 * paths and hands them to runClipper1 through the bridge; the result comes back as flat lists or
 * as a tree, with open pieces kept apart and turned to the direction of their sources. ClipperD
 * wraps a Clipper64, scaling its input up to a binary grid and its results back down. Execution
 * leaves the gathered paths in place, so they take part in later runs until Clear.
 */
#include "geometry/clipper2/Clipper2Engine.h"

#include "geometry/clipper2/Clipper1Bridge.h"

#include <algorithm>
#include <limits>

namespace Clipper2Lib {

namespace {

// Holds references to the path lists, so it must not outlive the object that owns them; here it
// lives for one Execute call.
struct Clipper1Input
{
    const Paths64& subjects;
    const Paths64& openSubjects;
    const Paths64& clips;
    bool preserveCollinear;
    bool reverseSolution;
};

// Fills exactly one output: the tree when it is given, otherwise `closed`, which then must not be
// null. A fresh Clipper object per call means that nothing carries over between executions.
bool runClipper1(ClipType clipType, FillRule fillRule, const Clipper1Input& in,
                 ClipperLib::PolyTree* tree, ClipperLib::Paths* closed)
{
    // Has to come before the bridge conversion, which throws for None outside the try block below;
    // this way None is an ordinary failed execution.
    if (clipType == ClipType::None)
        return false;
    ClipperLib::Clipper clipper;
    clipper.PreserveCollinear(in.preserveCollinear);
    clipper.ReverseSolution(in.reverseSolution);
    const auto rule = bridge::toClipper1(fillRule);
    const auto type = bridge::toClipper1(clipType);
    try {
        // Degenerate paths (fewer than 3 distinct points, or an open path of
        // one point) are refused by Clipper 1 and simply contribute nothing,
        // as in Clipper2.
        clipper.AddPaths(bridge::toClipper1(in.subjects), ClipperLib::ptSubject, true);
        clipper.AddPaths(bridge::toClipper1(in.openSubjects), ClipperLib::ptSubject, false);
        clipper.AddPaths(bridge::toClipper1(in.clips), ClipperLib::ptClip, true);
        // The one fill rule is passed twice because Clipper 1 takes separate rules for subjects
        // and clips.
        return tree != nullptr ? clipper.Execute(type, *tree, rule, rule)
                               : clipper.Execute(type, *closed, rule, rule);
    } catch (const ClipperLib::clipperException&) {
        // Coordinates beyond Clipper 1's range: a failed execution.
        return false;
    }
}

// Squared distance from a point to a segment, by projecting onto the line and clamping to its
// ends. For (5, 3) against (0, 0)-(10, 0), u is 50 / 100 = 0.5, the foot is (5, 0) and the result
// 9.
double segmentDistanceSquared(double px, double py, const Point64& a, const Point64& b)
{
    const double ax = static_cast<double>(a.x), ay = static_cast<double>(a.y);
    const double dx = static_cast<double>(b.x) - ax, dy = static_cast<double>(b.y) - ay;
    const double len2 = dx * dx + dy * dy;
    // A segment of zero length would divide by zero; u = 0 measures the distance to its single
    // point instead.
    double u = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
    u = std::clamp(u, 0.0, 1.0);
    const double ex = ax + u * dx - px, ey = ay + u * dy - py;
    return ex * ex + ey * ey;
}

// Clipper 1 may hand open pieces back reversed. The longest segment of a
// piece lies on one segment of its source polyline; a piece that runs against
// that segment is turned round.
void restoreOpenDirections(Paths64& pieces, const Paths64& sources)
{
    for (Path64& piece : pieces) {
        if (piece.size() < 2)
            continue;
        size_t longest = 0;
        // Starting below zero lets the first segment win even when its length is 0. Squared
        // lengths are enough for comparing.
        double longestLen = -1.0;
        for (size_t i = 0; i + 1 < piece.size(); ++i) {
            const double dx = static_cast<double>(piece[i + 1].x - piece[i].x);
            const double dy = static_cast<double>(piece[i + 1].y - piece[i].y);
            if (dx * dx + dy * dy > longestLen) {
                longestLen = dx * dx + dy * dy;
                longest = i;
            }
        }
        const Point64& a = piece[longest];
        const Point64& b = piece[longest + 1];
        // The midpoint is matched rather than an end, since an end may lie on a source vertex and
        // be equally near to two segments.
        const double mx = 0.5 * (static_cast<double>(a.x) + static_cast<double>(b.x));
        const double my = 0.5 * (static_cast<double>(a.y) + static_cast<double>(b.y));
        double best = std::numeric_limits<double>::infinity();
        double along = 0.0;
        for (const Path64& source : sources) {
            for (size_t i = 0; i + 1 < source.size(); ++i) {
                const double d = segmentDistanceSquared(mx, my, source[i], source[i + 1]);
                if (d < best) {
                    best = d;
                    // The sign of this dot product tells whether the piece runs with its source. A
                    // segment (10, 0) to (4, 0) on the source (0, 0) to (20, 0) gives -6 * 20 =
                    // -120, so the piece is reversed.
                    along = static_cast<double>(b.x - a.x) *
                                static_cast<double>(source[i + 1].x - source[i].x) +
                            static_cast<double>(b.y - a.y) *
                                static_cast<double>(source[i + 1].y - source[i].y);
                }
            }
        }
        if (along < 0.0)
            std::reverse(piece.begin(), piece.end());
    }
}

// Copies the descendants of `from` below `to`, but not the contour of `from` itself, which the
// caller has already added. Nesting is kept level by level.
template <typename T, typename Convert>
void copyTree(const ClipperLib::PolyNode& from, PolyPath<T>& to, const Convert& convert)
{
    for (const ClipperLib::PolyNode* child : from.Childs) {
        PolyPath<T>* node = to.AddChild(convert(child->Contour));
        copyTree(*child, *node, convert);
    }
}

// Walks like copyTree, dividing each contour by `scale`; the two roots carry no contour of their
// own.
void scaleTree(const PolyPath64& from, PolyPathD& to, double scale)
{
    for (const auto& child : from)
        scaleTree(*child, *to.AddChild(ScalePathD(child->Polygon(), scale)), scale);
}

} // namespace

void Clipper64::AddSubject(const Paths64& paths)
{
    subjects_.insert(subjects_.end(), paths.begin(), paths.end());
}

void Clipper64::AddOpenSubject(const Paths64& paths)
{
    openSubjects_.insert(openSubjects_.end(), paths.begin(), paths.end());
}

void Clipper64::AddClip(const Paths64& paths)
{
    clips_.insert(clips_.end(), paths.begin(), paths.end());
}

// Drops the paths only; the collinear and reverse settings stay as they were.
void Clipper64::Clear()
{
    subjects_.clear();
    openSubjects_.clear();
    clips_.clear();
}

bool Clipper64::Execute(ClipType clipType, FillRule fillRule, Paths64& closed)
{
    Paths64 open;
    return Execute(clipType, fillRule, closed, open);
}

// Both outputs are emptied first, so a failed run leaves them empty rather than holding an earlier
// result.
bool Clipper64::Execute(ClipType clipType, FillRule fillRule, Paths64& closed, Paths64& open)
{
    closed.clear();
    open.clear();
    const Clipper1Input in{subjects_, openSubjects_, clips_, preserveCollinear_, reverseSolution_};
    // Without open subjects the flat form is enough and no tree has to be built.
    if (openSubjects_.empty()) {
        ClipperLib::Paths solution;
        if (!runClipper1(clipType, fillRule, in, nullptr, &solution))
            return false;
        closed = bridge::fromClipper1(solution);
        return true;
    }
    // Clipper 1 returns open pieces only through its tree.
    ClipperLib::PolyTree solution;
    if (!runClipper1(clipType, fillRule, in, &solution, nullptr))
        return false;
    ClipperLib::Paths paths;
    ClipperLib::ClosedPathsFromPolyTree(solution, paths);
    closed = bridge::fromClipper1(paths);
    // `paths` can be reused because Clipper 1's helper empties the list before filling it.
    ClipperLib::OpenPathsFromPolyTree(solution, paths);
    open = bridge::fromClipper1(paths);
    restoreOpenDirections(open, openSubjects_);
    return true;
}

bool Clipper64::Execute(ClipType clipType, FillRule fillRule, PolyTree64& tree)
{
    Paths64 open;
    return Execute(clipType, fillRule, tree, open);
}

bool Clipper64::Execute(ClipType clipType, FillRule fillRule, PolyTree64& tree, Paths64& open)
{
    tree.Clear();
    open.clear();
    ClipperLib::PolyTree solution;
    const Clipper1Input in{subjects_, openSubjects_, clips_, preserveCollinear_, reverseSolution_};
    if (!runClipper1(clipType, fillRule, in, &solution, nullptr))
        return false;
    // Open pieces are leaves of Clipper 1's tree: they go to the open list.
    for (const ClipperLib::PolyNode* child : solution.Childs) {
        // Skipped here because the tree is to hold closed contours only; OpenPathsFromPolyTree
        // below collects these pieces.
        if (child->IsOpen())
            continue;
        copyTree(*child, *tree.AddChild(bridge::fromClipper1(child->Contour)),
                 [](const ClipperLib::Path& p) { return bridge::fromClipper1(p); });
    }
    ClipperLib::Paths paths;
    ClipperLib::OpenPathsFromPolyTree(solution, paths);
    open = bridge::fromClipper1(paths);
    restoreOpenDirections(open, openSubjects_);
    return true;
}

// Precision 2 gives 10^2 = 100, whose binary exponent is 6, so the scale is 2^7 = 128. Precision 0
// gives 2, and negative precisions give fractions: -2 yields 2^-6. A precision out of range
// throws, and so does the ClipperD constructor.
double ClipperDScale(int precision)
{
    CheckPrecisionRange(precision);
    // Smallest power of two above 10^precision: the grid stays binary, so
    // scaling back is exact.
    return std::pow(2.0, std::ilogb(std::pow(10.0, precision)) + 1);
}

ClipperD::ClipperD(int precision) : scale_(ClipperDScale(precision))
{
}

// Coordinates are rounded to the grid on entry, so the engine stores integers only and every list
// shares the one scale.
void ClipperD::AddSubject(const PathsD& paths)
{
    engine_.AddSubject(ScalePaths64(paths, scale_));
}

void ClipperD::AddOpenSubject(const PathsD& paths)
{
    engine_.AddOpenSubject(ScalePaths64(paths, scale_));
}

void ClipperD::AddClip(const PathsD& paths)
{
    engine_.AddClip(ScalePaths64(paths, scale_));
}

bool ClipperD::Execute(ClipType clipType, FillRule fillRule, PathsD& closed)
{
    PathsD open;
    return Execute(clipType, fillRule, closed, open);
}

// The scaling back also runs after a failure; the integer lists are empty then, so the caller's
// lists are overwritten with empty ones.
bool ClipperD::Execute(ClipType clipType, FillRule fillRule, PathsD& closed, PathsD& open)
{
    Paths64 closed64;
    Paths64 open64;
    const bool ok = engine_.Execute(clipType, fillRule, closed64, open64);
    closed = ScalePathsD(closed64, scale_);
    open = ScalePathsD(open64, scale_);
    return ok;
}

bool ClipperD::Execute(ClipType clipType, FillRule fillRule, PolyTreeD& tree)
{
    PathsD open;
    return Execute(clipType, fillRule, tree, open);
}

bool ClipperD::Execute(ClipType clipType, FillRule fillRule, PolyTreeD& tree, PathsD& open)
{
    // Cleared up front because the early return on failure skips the code that fills them.
    tree.Clear();
    open.clear();
    PolyTree64 solution;
    Paths64 open64;
    if (!engine_.Execute(clipType, fillRule, solution, open64))
        return false;
    scaleTree(solution, tree, scale_);
    open = ScalePathsD(open64, scale_);
    return true;
}

} // namespace Clipper2Lib
