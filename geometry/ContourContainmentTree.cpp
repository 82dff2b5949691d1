/*
 * Sorts contours by area and inserts each below the first root that accepts it, descending as long
 * as a child accepts it too. Levels are set once every node is placed, because setOdd walks the
 * finished trees from their roots. The collecting methods then only read the forest.
 */
#include "geometry/ContourContainmentTree.h"

#include "geometry/clipper2/Clipper2.h"

#include <algorithm>
#include <cmath>

std::vector<ContourRelation*>
ContourRelation::generateContainRelations(const std::vector<Clipper2Lib::PathD>& paths)
{
    std::vector<ContourRelation*> nodes;
    nodes.reserve(paths.size());
    for (const Clipper2Lib::PathD& p : paths) {
        auto* node = new ContourRelation;
        node->path = p;
        node->area = static_cast<float>(std::abs(Clipper2Lib::Area(p)));
        nodes.push_back(node);
    }
    // Largest first, so a node can never enclose one placed before it; equal
    // areas keep their input order.
    std::stable_sort(
        nodes.begin(), nodes.end(),
        [](const ContourRelation* a, const ContourRelation* b) { return a->area > b->area; });
    std::vector<ContourRelation*> roots;
    for (ContourRelation* node : nodes) {
        // addChild attaches the node as a side effect, and any_of stops at the first root that
        // takes it, so a node gets one parent at most.
        const bool placed = std::any_of(roots.begin(), roots.end(), [&](ContourRelation* root) {
            return root->addChild(node);
        });
        if (!placed)
            roots.push_back(node);
    }
    for (ContourRelation* root : roots)
        root->setOdd(true);
    return roots;
}

bool ContourRelation::addChild(ContourRelation* candidate)
{
    // The empty test has to precede front() below. An empty path is refused by every root and so
    // becomes a root itself.
    if (candidate->area > area || candidate->path.empty())
        return false;
    // An exact duplicate starts on the boundary, not inside, so it is refused and does not nest in
    // its twin.
    if (Clipper2Lib::PointInPolygon(candidate->path.front(), path) !=
        Clipper2Lib::PointInPolygonResult::IsInside)
        return false;
    // Works to two decimals, so an overhang that vanishes in that rounding does not count as
    // outside.
    Clipper2Lib::ClipperD clipper(2);
    clipper.AddSubject({candidate->path});
    clipper.AddClip({path});
    Clipper2Lib::PathsD rest;
    if (!clipper.Execute(Clipper2Lib::ClipType::Difference, Clipper2Lib::FillRule::NonZero, rest) ||
        !rest.empty())
        return false;
    // Children are asked first: with nested areas 100, 60 and 20, the 20 ends up under the 60, not
    // directly under the 100.
    for (ContourRelation* child : children)
        if (child->addChild(candidate))
            return true;
    children.push_back(candidate);
    return true;
}

void ContourRelation::setOdd(bool value)
{
    odd = value;
    for (ContourRelation* child : children)
        child->setOdd(!odd);
}

void ContourRelation::getOddEvenContours(std::vector<ContourRelation*>& out, bool oddLevel)
{
    if (odd == oddLevel)
        out.push_back(this);
    for (ContourRelation* child : children)
        child->getOddEvenContours(out, oddLevel);
}

void ContourRelation::getAllContourRelations(std::vector<ContourRelation*>& out)
{
    out.push_back(this);
    for (ContourRelation* child : children)
        child->getAllContourRelations(out);
}
