#pragma once
// A containment forest of closed contours: a contour wholly inside another
// becomes its descendant, and each node knows whether it lies at an odd
// nesting level (outer boundaries and islands) or an even one (holes).
//
// Ownership: generateContainRelations creates every node with new and hands
// the roots over; a node never deletes its children, so the receiver
// collects every node (getAllContourRelations from each root) and deletes
// each one.

#include "geometry/clipper2/Clipper2Core.h"

#include <vector>

class ContourRelation
{
public:
    ContourRelation() = default;
    ContourRelation(const ContourRelation&) = delete;
    ContourRelation& operator=(const ContourRelation&) = delete;
    ~ContourRelation() = default; // children are not owned

    // The roots of the forest of `paths`, each path read as closed.
    static std::vector<ContourRelation*>
    generateContainRelations(const std::vector<Clipper2Lib::PathD>& paths);

    // Places `candidate` somewhere below this node when it lies wholly
    // inside (no larger area, first point strictly inside, nothing left of
    // it outside); false otherwise.
    bool addChild(ContourRelation* candidate);

    // Sets this node's flag and alternates it down the subtree.
    void setOdd(bool value);

    // Pre-order (a node, then each child's subtree in child order).
    void getOddEvenContours(std::vector<ContourRelation*>& out, bool oddLevel);
    void getAllContourRelations(std::vector<ContourRelation*>& out);

    std::vector<ContourRelation*> children; // in the order attached
    Clipper2Lib::PathD path;
    float area = 0; // absolute area
    bool odd = false;
};
