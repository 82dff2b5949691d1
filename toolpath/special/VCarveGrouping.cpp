/*
 * Sorts closed contours into carving groups, each an outer boundary followed by the holes directly
 * inside it. The contours are first wound one way, then nested in a containment tree that supplies
 * the outers; the groups copy their paths out of the tree before its nodes are deleted.
 */
#include "toolpath/special/VPathGenerator.h"

#include "geometry/ContourContainmentTree.h"

#include <algorithm>

std::vector<Clipper2Lib::PathsD> groupContoursWithHoles(const Clipper2Lib::PathsD& contours)
{
    std::vector<Clipper2Lib::PathD> oriented;
    for (const Clipper2Lib::PathD& c : contours) {
        if (c.size() < 3)
            continue;
        // With no negative area left here, reversing a hole further down is enough to give it the
        // opposite winding to its outer.
        oriented.push_back(Clipper2Lib::Area(c) < 0 ? Clipper2Lib::ReversePath(c) : c);
    }
    const std::vector<ContourRelation*> roots = ContourRelation::generateContainRelations(oriented);
    std::vector<ContourRelation*> outers;
    for (ContourRelation* root : roots)
        root->getOddEvenContours(outers, true);

    std::vector<Clipper2Lib::PathsD> groups;
    for (const ContourRelation* node : outers) {
        Clipper2Lib::PathsD group{node->path};
        for (const ContourRelation* hole : node->children)
            group.push_back(Clipper2Lib::ReversePath(hole->path));
        groups.push_back(std::move(group));
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Clipper2Lib::PathsD& a, const Clipper2Lib::PathsD& b) {
                         const Clipper2Lib::PointD& p = a.front().front();
                         const Clipper2Lib::PointD& q = b.front().front();
                         // First points (0, 5), (0, 2) and (1, 9) sort in that order.
                         return p.x < q.x || (p.x == q.x && p.y > q.y);
                     });

    // The nodes are owned here through raw pointers, so the whole tree is collected before the
    // first delete.
    std::vector<ContourRelation*> all;
    for (ContourRelation* root : roots)
        root->getAllContourRelations(all);
    for (ContourRelation* node : all)
        delete node;
    return groups;
}
