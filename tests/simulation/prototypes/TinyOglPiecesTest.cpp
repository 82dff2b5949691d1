// The knife prototypes' mesh and material pieces on the processor: a mesh
// keeps copies of its positions and indices and buffer records of them, a
// mesh over a shared position buffer shares it, the list gives its meshes
// program A, and a texture material keeps its picture's pixels (none for a
// file that is missing).

#include "simulation/prototypes/TinyOglMesh.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace TinyOGL;

const std::vector<glm::vec3> kQuad{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<std::uint32_t> kQuadIndices{0, 1, 2, 0, 2, 3};

TEST(TinyOglPieces, AMeshKeepsItsDataAndItsBufferRecords)
{
    const std::shared_ptr<SharedModelMesh> mesh = makeSharedModelMesh(kQuad, kQuadIndices);
    EXPECT_EQ(mesh->positions, kQuad);
    EXPECT_EQ(mesh->indices, kQuadIndices);
    ASSERT_NE(mesh->positionBuffer, nullptr);
    const BufferRecord& positions = *mesh->positionBuffer;
    EXPECT_EQ(positions.name, "position");
    EXPECT_FALSE(positions.isIndexBuffer());
    EXPECT_EQ(positions.components, 3);
    ASSERT_EQ(positions.bytes.size(), kQuad.size() * sizeof(glm::vec3));
    EXPECT_EQ(std::memcmp(positions.bytes.data(), kQuad.data(), positions.bytes.size()), 0);
    EXPECT_EQ(positions.pendingUploads, (std::vector<ByteRange>{{0, positions.bytes.size()}}));
    EXPECT_EQ(mesh->indexBuffer.name, "indices");
    EXPECT_TRUE(mesh->indexBuffer.isIndexBuffer());
    EXPECT_EQ(mesh->indexBuffer.components, 1);
    EXPECT_EQ(mesh->indexBuffer.bytes.size(), kQuadIndices.size() * sizeof(std::uint32_t));
    EXPECT_EQ(mesh->model, glm::mat4(1.0f));
    EXPECT_EQ(mesh->vertexArray, 0u) << "no GL object before the first draw";
    EXPECT_NE(dynamic_cast<TextureMaterial*>(mesh->material.get()), nullptr);
    EXPECT_EQ(mesh->program, nullptr);

    MeshList list;
    list.add(mesh);
    list.add(nullptr);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(mesh->program, list.programA.get());
}

TEST(TinyOglPieces, MeshesOverOneBufferShareIt)
{
    auto shared = std::make_shared<BufferRecord>(BufferRecord{"position", 0, 3, {}, {}});
    shared->assign(kQuad);
    const auto first = makeSharedModelMesh(shared, {0, 1, 2});
    const auto second = makeSharedModelMesh(shared, {0, 2, 3});
    EXPECT_EQ(first->positionBuffer, shared);
    EXPECT_EQ(second->positionBuffer, shared);
    EXPECT_EQ(second->positions, kQuad);
    EXPECT_EQ(second->indices, (std::vector<std::uint32_t>{0, 2, 3}));
    // A null record gives an empty buffer of the mesh's own.
    const auto empty = makeSharedModelMesh(std::shared_ptr<BufferRecord>(), {});
    ASSERT_NE(empty->positionBuffer, nullptr);
    EXPECT_EQ(empty->positionBuffer->name, "position");
    EXPECT_TRUE(empty->positions.empty());
}

TEST(TinyOglPieces, AMaterialWithoutItsPictureHasNoTexture)
{
    TextureMaterial missing("/nonexistent/JG_Red.png");
    EXPECT_EQ(missing.texture, nullptr);
    EXPECT_EQ(missing.textureUnit, 0);
    missing.setOption(7);
    EXPECT_EQ(missing.option, 7);
    EXPECT_NE(TextureMaterial::defaultPicture().find("predefines/JG_Red.png"), std::string::npos);
}

} // namespace
