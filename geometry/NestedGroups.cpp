// Loose rings regrouped into regions (outer ring with its holes) or into
// chains of nested rings ordered by area.
#include "geometry/NestedGroups.h"

#include "geometry/ContourConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Utility::contour {

namespace {

using Clipper2Lib::PathsD;
using Clipper2Lib::PolyPathD;
using Chain = std::vector<const PolyPathD*>;

// Union of all rings into a nesting tree: rings of opposite orientation
// inside others become holes, rings of the same orientation merge.
void buildTree(const RingList& rings, Clipper2Lib::PolyTreeD& tree)
{
    // Precision 4 means the union works on coordinates rounded to four decimals, so corners closer
    // together than that can fall into one.
    Clipper2Lib::ClipperD clipper(4);
    clipper.AddSubject(toPathsD(rings));
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, tree);
}

// Absolute value, because holes wind opposite to outer rings and their signed area is negative;
// without it a hole could not be compared with an outer ring by size. Only the node's own outline
// counts, so the area of its holes is not subtracted.
double nodeArea(const PolyPathD* node)
{
    return node == nullptr ? 0.0 : std::abs(Clipper2Lib::Area(node->Polygon()));
}

AreaGroup makeAreaGroup(Chain chain)
{
    // Stable, so rings of equal area keep the innermost-first order in which collectChainByArea
    // delivers them. After the sort the front ring is the smallest, which the minNode assignment
    // below relies on.
    std::stable_sort(chain.begin(), chain.end(), [](const PolyPathD* a, const PolyPathD* b) {
        return nodeArea(a) < nodeArea(b);
    });
    AreaGroup group;
    group.nodes = std::move(chain);
    for (const PolyPathD* node : group.nodes) {
        if (nodeArea(node) > group.maxArea) {
            group.maxArea = nodeArea(node);
            group.maxNode = node;
        }
    }
    if (!group.nodes.empty()) {
        group.minNode = group.nodes.front();
        group.minArea = nodeArea(group.minNode);
    }
    return group;
}

// From the end of the anchor's largest ring to the start of a candidate's smallest.
double linkDistance(const AreaGroup& anchor, const AreaGroup& candidate)
{
    // A group without a usable ring gets the largest possible distance, so it is picked only once
    // no measurable candidate remains.
    if (anchor.maxNode == nullptr || candidate.minNode == nullptr ||
        anchor.maxNode->Polygon().empty() || candidate.minNode->Polygon().empty())
        return std::numeric_limits<double>::max();
    const Clipper2Lib::PointD& from = anchor.maxNode->Polygon().back();
    const Clipper2Lib::PointD& to = candidate.minNode->Polygon().front();
    return std::hypot(from.x - to.x, from.y - to.y);
}

// Groups of equal largest area are taken nearest-neighbour from the group before them.
void orderTiesByDistance(std::vector<AreaGroup>& groups)
{
    size_t start = 0;
    while (start < groups.size()) {
        size_t end = start + 1;
        // Exact equality is enough to find a run, but only because the caller has already sorted
        // by maxArea, which puts equal values side by side. With areas 9, 5, 5, 5, 2 the run is
        // slots 1 to 3 and slot 0 is its first anchor.
        while (end < groups.size() && groups[end].maxArea == groups[start].maxArea)
            ++end;
        if (end - start >= 2) {
            // The run is moved out first, so its slots can be refilled in a new order without
            // overwriting a group still waiting.
            std::vector<AreaGroup> unplaced(std::make_move_iterator(groups.begin() + start),
                                            std::make_move_iterator(groups.begin() + end));
            size_t placeAt = start;
            // Wraps around when start is 0; the branch below replaces it before it is used as an
            // index.
            size_t anchor = start - 1;
            // The very first run has no group before it, so its first member keeps its place and
            // serves as the anchor for the rest.
            if (start == 0) {
                groups[0] = std::move(unplaced.front());
                unplaced.erase(unplaced.begin());
                anchor = 0;
                placeAt = 1;
            }
            while (!unplaced.empty()) {
                size_t best = 0;
                double bestDistance = linkDistance(groups[anchor], unplaced[0]);
                for (size_t i = 1; i < unplaced.size(); ++i) {
                    const double d = linkDistance(groups[anchor], unplaced[i]);
                    // Strictly less, so among equally near candidates the one that came first in
                    // the sorted order wins.
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                groups[placeAt] = std::move(unplaced[best]);
                unplaced.erase(unplaced.begin() + static_cast<std::ptrdiff_t>(best));
                // The group just placed becomes the anchor for the next pick, so the run forms a
                // path rather than a star around one group.
                anchor = placeAt++;
            }
        }
        start = end;
    }
}

} // namespace

ContourMap flattenNestedGroups(const RingList& rings)
{
    if (rings.empty())
        return {};
    Clipper2Lib::PolyTreeD tree;
    buildTree(rings, tree);
    std::vector<PathsD> groups;
    // The root of the tree carries no outline of its own; the outermost rings are its children.
    for (const auto& child : tree)
        flattenFromNode(child.get(), groups);
    ContourMap map;
    for (size_t k = 0; k < groups.size(); ++k) {
        RingList& entry = map[static_cast<int>(k)];
        for (const auto& path : groups[k])
            entry.push_back(toRing(path, true));
    }
    return map;
}

// Levels of the tree alternate between outer rings and holes, so the recursion steps down two at a
// time. For an outer ring A with hole B and an island C inside B, the groups become [A, B] and
// then [C].
void flattenFromNode(const PolyPathD* node, std::vector<PathsD>& groups)
{
    if (node == nullptr)
        return;
    PathsD group{node->Polygon()};
    for (const auto& hole : *node)
        group.push_back(hole->Polygon());
    groups.push_back(std::move(group));
    // Islands inside the holes come after the region that holds them.
    for (const auto& hole : *node)
        for (const auto& island : *hole)
            flattenFromNode(island.get(), groups);
}

ContourMap flattenNestedGroupsByArea(const RingList& rings, bool ascending)
{
    if (rings.empty())
        return {};
    // The chains and groups below hold bare pointers into this tree, so it must live until the
    // rings have been copied into the map.
    Clipper2Lib::PolyTreeD tree;
    buildTree(rings, tree);
    std::vector<Chain> chains;
    for (const auto& child : tree) {
        Chain chain = collectChainByArea(child.get(), chains);
        // The call above has already appended the side chains, so a main chain follows its
        // branches. That order decides between equal areas in the stable sort below.
        chains.push_back(std::move(chain));
    }

    std::vector<AreaGroup> groups;
    groups.reserve(chains.size());
    for (Chain& chain : chains)
        groups.push_back(makeAreaGroup(std::move(chain)));
    std::stable_sort(groups.begin(), groups.end(),
                     [ascending](const AreaGroup& a, const AreaGroup& b) {
                         // The flag turns round only the order of the chains; the rings within a
                         // chain stay ascending either way.
                         return ascending ? a.maxArea < b.maxArea : a.maxArea > b.maxArea;
                     });
    orderTiesByDistance(groups);

    ContourMap map;
    for (size_t k = 0; k < groups.size(); ++k) {
        RingList& entry = map[static_cast<int>(k)];
        for (const PolyPathD* node : groups[k].nodes)
            entry.push_back(toRing(node->Polygon(), true));
    }
    return map;
}

// Works depth first. Take A (area 100) with children B (30) and C (50), where C holds D (10): C is
// the largest child, so [B] goes to `chains` and the call returns [D, C, A]. Each node lands in
// exactly one chain.
std::vector<const PolyPathD*> collectChainByArea(const PolyPathD* node, std::vector<Chain>& chains)
{
    if (node == nullptr)
        return {};
    if (node->Count() == 0)
        return {node};
    size_t largest = 0;
    for (size_t i = 1; i < node->Count(); ++i) {
        // Of equally large children the first one continues the chain.
        if (nodeArea(node->Child(i)) > nodeArea(node->Child(largest)))
            largest = i;
    }
    // Every other child starts a chain of its own.
    for (size_t i = 0; i < node->Count(); ++i) {
        if (i != largest) {
            Chain chain = collectChainByArea(node->Child(i), chains);
            chains.push_back(std::move(chain));
        }
    }
    Chain chain = collectChainByArea(node->Child(largest), chains);
    chain.push_back(node);
    return chain;
}

} // namespace Utility::contour
