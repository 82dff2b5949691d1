// A node's matrices and decomposed transforms are held apart and shared
// between nodes of the same value (SharedValue): what they read must not
// change by it. Over generated trees, a world matrix reads to the bit what
// the plain product of the parent's world and the node's local matrix
// gives, negative zeros included; a node placed anew leaves every other
// node's values as they were, those that shared its copies too.
#include "render/core/SharedValue.h"
#include "scene/Mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

template <typename T> bool sameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The local matrices of a generated tree: mostly the identity (as a
// layer's outlines stand), the identity with a negative zero, a shift, a
// turn with a scale, a mirror.
glm::mat4 generatedPlacement(std::mt19937& random)
{
    std::uniform_real_distribution<float> any(-50.0f, 50.0f);
    switch (std::uniform_int_distribution<int>(0, 7)(random)) {
    case 0: {
        glm::mat4 m(1.0f);
        m[3][std::uniform_int_distribution<int>(0, 2)(random)] = -0.0f;
        return m;
    }
    case 1:
        return glm::translate(glm::mat4(1.0f), glm::vec3(any(random), any(random), any(random)));
    case 2:
        return glm::scale(glm::rotate(glm::mat4(1.0f), glm::radians(any(random)),
                                      glm::normalize(glm::vec3(0.3f, any(random), 1.0f))),
                          glm::vec3(1.5f, 0.5f, 2.0f));
    case 3:
        return glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    default:
        return glm::mat4(1.0f);
    }
}

struct PlacedTree
{
    std::unique_ptr<Mesh> root;
    std::vector<Mesh*> nodes; // pre-order, the root first
};

void growPlaced(Mesh& parent, int depth, std::mt19937& random, std::vector<Mesh*>& nodes)
{
    if (depth == 0)
        return;
    const int count = std::uniform_int_distribution<int>(0, 4)(random);
    for (int k = 0; k < count; ++k) {
        auto* child = new Mesh("", nullptr, MeshType::Model);
        parent.add(child);
        child->setTransform(generatedPlacement(random), false);
        nodes.push_back(child);
        growPlaced(*child, depth - 1, random, nodes);
    }
}

PlacedTree generatedPlacedTree(unsigned seed)
{
    std::mt19937 random(seed);
    PlacedTree tree;
    tree.root = std::make_unique<Mesh>("", nullptr, MeshType::Coordinate);
    tree.root->setTransform(generatedPlacement(random), false);
    tree.nodes.push_back(tree.root.get());
    growPlaced(*tree.root, 4, random, tree.nodes);
    return tree;
}

// What a node's placement fields read, by value.
struct PlacementRead
{
    glm::mat4 local;
    glm::mat4 world;
    Object::Transform localTransform;
    Object::Transform worldTransform;
};

PlacementRead readPlacement(const Mesh& node)
{
    return {node.localMatrix, node.worldMatrix, node.localTransform, node.worldTransform};
}

bool samePlacement(const PlacementRead& a, const PlacementRead& b)
{
    return sameBits(a.local, b.local) && sameBits(a.world, b.world) &&
           sameBits(a.localTransform, b.localTransform) &&
           sameBits(a.worldTransform, b.worldTransform);
}

} // namespace

TEST(SharedPlacement, WorldMatricesReadThePlainProductToTheBit)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const PlacedTree tree = generatedPlacedTree(seed);
        for (const Mesh* node : tree.nodes) {
            const glm::mat4 expected =
                node->parent ? node->parent->worldMatrix.get() * node->localMatrix.matrix()
                             : node->localMatrix.matrix();
            ASSERT_TRUE(sameBits(node->worldMatrix.get(), expected)) << "seed " << seed;
            const Object::Transform world = node->worldTransform;
            ASSERT_TRUE(node->parent || sameBits(world, node->localTransform.get()))
                << "seed " << seed;
        }
    }
}

TEST(SharedPlacement, PlacingANodeLeavesEveryOtherNodesValues)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        PlacedTree tree = generatedPlacedTree(seed);
        std::vector<PlacementRead> before;
        for (const Mesh* node : tree.nodes)
            before.push_back(readPlacement(*node));
        // Every third node placed anew, its subtree left as it stood
        // (only `add` brings a subtree along): nodes that shared its copies
        // must keep theirs.
        std::mt19937 random(seed + 1000);
        std::vector<bool> placed(tree.nodes.size(), false);
        for (std::size_t k = 0; k < tree.nodes.size(); k += 3) {
            tree.nodes[k]->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(7, 0, 0)) *
                                            generatedPlacement(random),
                                        false);
            placed[k] = true;
        }
        for (std::size_t k = 0; k < tree.nodes.size(); ++k) {
            if (placed[k])
                continue;
            ASSERT_TRUE(samePlacement(readPlacement(*tree.nodes[k]), before[k]))
                << "seed " << seed << ", node " << k;
        }
    }
}

TEST(SharedPlacement, AFieldReadsWhatWasLastWritten)
{
    glm::mat4 negativeZero(1.0f);
    negativeZero[3][1] = -0.0f;
    const glm::mat4 shifted = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
    struct Case
    {
        const char* label;
        std::vector<glm::mat4> writes;
        bool heldAsIdentity;
    };
    const Case cases[] = {
        {"never written", {}, true},
        {"the identity", {glm::mat4(1.0f)}, true},
        {"a negative zero, kept to the bit", {negativeZero}, false},
        {"a shift", {shifted}, false},
        {"a shift, then the identity", {shifted, glm::mat4(1.0f)}, true},
        {"a shift, then a mirror",
         {shifted, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1))},
         false},
        {"the identity, then a shift written twice", {glm::mat4(1.0f), shifted, shifted}, false},
    };
    for (const Case& c : cases) {
        SharedMatrix field;
        SharedMatrix copyBefore;
        for (const glm::mat4& m : c.writes) {
            copyBefore = field;
            const glm::mat4 earlier = copyBefore;
            field = m;
            EXPECT_TRUE(sameBits(copyBefore.get(), earlier)) << c.label;
        }
        const glm::mat4 expected = c.writes.empty() ? glm::mat4(1.0f) : c.writes.back();
        EXPECT_TRUE(sameBits(field.get(), expected)) << c.label;
        EXPECT_EQ(field.isIdentity(), c.heldAsIdentity) << c.label;
        const SharedMatrix copy(field);
        EXPECT_TRUE(sameBits(copy.get(), expected)) << c.label;
    }
}
