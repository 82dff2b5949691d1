#include "Clipper2Engine.h"

#include "Clipper1Bridge.h"

#include <algorithm>

namespace Clipper2Lib {

namespace {

bool runClipper1(ClipType clipType, FillRule fillRule, const Paths64& subjects,
                 const Paths64& clips, bool preserveCollinear, bool reverseSolution,
                 ClipperLib::PolyTree* tree, ClipperLib::Paths* closed)
{
    if (clipType == ClipType::None)
        return false;
    ClipperLib::Clipper clipper;
    clipper.PreserveCollinear(preserveCollinear);
    clipper.ReverseSolution(reverseSolution);
    // Degenerate paths (fewer than 3 distinct points) are refused by Clipper 1
    // and simply contribute nothing, as in Clipper2.
    clipper.AddPaths(bridge::toClipper1(subjects), ClipperLib::ptSubject, true);
    clipper.AddPaths(bridge::toClipper1(clips), ClipperLib::ptClip, true);
    const auto rule = bridge::toClipper1(fillRule);
    const auto type = bridge::toClipper1(clipType);
    return tree != nullptr ? clipper.Execute(type, *tree, rule, rule)
                           : clipper.Execute(type, *closed, rule, rule);
}

template <typename T, typename Convert>
void copyTree(const ClipperLib::PolyNode& from, PolyPath<T>& to, const Convert& convert)
{
    for (const ClipperLib::PolyNode* child : from.Childs) {
        PolyPath<T>* node = to.AddChild(convert(child->Contour));
        copyTree(*child, *node, convert);
    }
}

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

void Clipper64::AddClip(const Paths64& paths)
{
    clips_.insert(clips_.end(), paths.begin(), paths.end());
}

void Clipper64::Clear()
{
    subjects_.clear();
    clips_.clear();
}

bool Clipper64::Execute(ClipType clipType, FillRule fillRule, Paths64& closed)
{
    closed.clear();
    ClipperLib::Paths solution;
    if (!runClipper1(clipType, fillRule, subjects_, clips_, preserveCollinear_, reverseSolution_,
                     nullptr, &solution))
        return false;
    closed = bridge::fromClipper1(solution);
    return true;
}

bool Clipper64::Execute(ClipType clipType, FillRule fillRule, PolyTree64& tree)
{
    tree.Clear();
    ClipperLib::PolyTree solution;
    if (!runClipper1(clipType, fillRule, subjects_, clips_, preserveCollinear_, reverseSolution_,
                     &solution, nullptr))
        return false;
    copyTree(solution, tree, [](const ClipperLib::Path& p) { return bridge::fromClipper1(p); });
    return true;
}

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

void ClipperD::AddSubject(const PathsD& paths)
{
    engine_.AddSubject(ScalePaths64(paths, scale_));
}

void ClipperD::AddClip(const PathsD& paths)
{
    engine_.AddClip(ScalePaths64(paths, scale_));
}

bool ClipperD::Execute(ClipType clipType, FillRule fillRule, PathsD& closed)
{
    Paths64 solution;
    const bool ok = engine_.Execute(clipType, fillRule, solution);
    closed = ScalePathsD(solution, scale_);
    return ok;
}

bool ClipperD::Execute(ClipType clipType, FillRule fillRule, PolyTreeD& tree)
{
    tree.Clear();
    PolyTree64 solution;
    if (!engine_.Execute(clipType, fillRule, solution))
        return false;
    scaleTree(solution, tree, scale_);
    return true;
}

} // namespace Clipper2Lib
