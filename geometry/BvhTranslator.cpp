/*
 * Copies the mesh trees and then the tree over the instances into one node array, replacing child
 * pointers by array indices. Process stores the inputs and runs the mesh pass first, because that
 * pass sizes nodes, sets topLevelIndex and records the mesh roots that top-level leaves read. Both
 * recursions write depth first and share curNode as their cursor.
 */
#include "geometry/BvhTranslator.h"

#include <algorithm>

namespace RadeonRays {

void BvhTranslator::Process(const Bvh* top, const std::vector<const Bvh*>& meshBvhs,
                            const std::vector<MeshInstance>& instances)
{
    topLevelBvh = top;
    meshes = meshBvhs;
    meshInstances = instances;
    ProcessBLAS();
    ProcessTLAS();
}

void BvhTranslator::ProcessBLAS()
{
    size_t total = 0;
    for (const Bvh* bvh : meshes)
        total += bvh != nullptr ? bvh->nodeCount() : 0;
    // The top-level nodes start right behind the mesh nodes: meshes of 5 and 3 nodes have roots 0
    // and 5, and this becomes 8.
    topLevelIndex = int(total);

    // Two slots per instance as the layout promises, but never fewer than
    // the top-level hierarchy really has.
    const size_t topNodes = topLevelBvh != nullptr ? topLevelBvh->nodeCount() : 0;
    nodes.assign(total + std::max(2 * meshInstances.size(), topNodes), Node{});
    bvhRootStartIndices.clear();

    curTriIndex = 0;
    int root = 0;
    for (const Bvh* bvh : meshes) {
        curNode = root;
        // Pushed before the null check so that entry i still belongs to mesh i; a null mesh takes
        // up no nodes.
        bvhRootStartIndices.push_back(root);
        if (bvh == nullptr)
            continue;
        root += int(bvh->nodeCount());
        if (bvh->root() != nullptr)
            ProcessBLASNodes(bvh->root());
        curTriIndex += int(bvh->indexCount());
    }
}

int BvhTranslator::ProcessTLAS()
{
    curNode = topLevelIndex;
    if (topLevelBvh == nullptr || topLevelBvh->root() == nullptr)
        return topLevelIndex;
    return ProcessTLASNodes(topLevelBvh->root());
}

int BvhTranslator::ProcessBLASNodes(const Bvh::Node* node)
{
    const int index = curNode;
    nodes[size_t(index)].bboxmin = node->lower;
    nodes[size_t(index)].bboxmax = node->upper;
    nodes[size_t(index)].LRLeaf.z = 0.0f;
    if (node->leaf) {
        nodes[size_t(index)].LRLeaf.x = float(curTriIndex + int(node->startIdx));
        nodes[size_t(index)].LRLeaf.y = float(node->numPrims);
        nodes[size_t(index)].LRLeaf.z = 1.0f;
    } else {
        // A call fills the slot curNode names on entry and leaves curNode on the last slot of its
        // subtree, so one step reaches the next free one: a root at 0 with two leaves gets
        // children 1 and 2.
        curNode++;
        nodes[size_t(index)].LRLeaf.x = float(ProcessBLASNodes(node->lc));
        curNode++;
        nodes[size_t(index)].LRLeaf.y = float(ProcessBLASNodes(node->rc));
    }
    return index;
}

int BvhTranslator::ProcessTLASNodes(const Bvh::Node* node)
{
    const int index = curNode;
    nodes[size_t(index)].bboxmin = node->lower;
    nodes[size_t(index)].bboxmax = node->upper;
    nodes[size_t(index)].LRLeaf.z = 0.0f;
    if (node->leaf) {
        const int instance = topLevelBvh->packedIndices()[node->startIdx];
        // Every instance points at the first mesh; -1 when there is none.
        const int firstRoot = bvhRootStartIndices.empty() ? -1 : bvhRootStartIndices.front();
        nodes[size_t(index)].LRLeaf.x = float(firstRoot);
        nodes[size_t(index)].LRLeaf.y = 0.0f;
        // The extra -1 keeps instance 0 apart from the 0 of an interior node: instance 0 gives -1,
        // instance 3 gives -4.
        nodes[size_t(index)].LRLeaf.z = float(-instance - 1);
    } else {
        curNode++;
        nodes[size_t(index)].LRLeaf.x = float(ProcessTLASNodes(node->lc));
        curNode++;
        nodes[size_t(index)].LRLeaf.y = float(ProcessTLASNodes(node->rc));
    }
    return index;
}

} // namespace RadeonRays
