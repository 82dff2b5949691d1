// The batch renderer's staging, without a GL context: what a frame's lines,
// triangles and quads leave in the batches, the room rule of a full batch,
// and a flush that empties them.
#include "render/gizmo/ImRender.h"

#include <gtest/gtest.h>

namespace {

using ImRender::RenderCommand;

// RenderCommand keeps its batches in statics, so a test initialises them before staging and
// releases them afterwards; otherwise vertices of one test would count in the next. The two
// accessors dereference those static pointers and may be called only between Init and Release.
class ImRenderBatches : public ::testing::Test
{
protected:
    void SetUp() override { RenderCommand::Init(); }
    void TearDown() override { RenderCommand::Release(); }

    static const ImRender::VertexBuffer& lines() { return *RenderCommand::s_LineVertexBuffer; }
    static const ImRender::VertexBuffer& triangles()
    {
        return *RenderCommand::s_TriangleVertexBuffer;
    }
};

const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 kBlue(0.0f, 0.0f, 1.0f, 0.5f);

TEST_F(ImRenderBatches, InitStagesWithoutAContextAtFullCapacity)
{
    // The capacity is in bytes, while count is in vertices. One vertex is a three-float position
    // and a four-float colour, 12 + 16 = 28 bytes, so the line batch holds 10000 vertices, or 5000
    // lines.
    EXPECT_EQ(lines().capacity, 10000u * 28u);
    EXPECT_EQ(triangles().capacity, 30000u * 28u);
    EXPECT_EQ(lines().count, 0u);
    EXPECT_EQ(lines().id, 0u) << "no GL object before the first flush";
    EXPECT_EQ(RenderCommand::s_LineVertexArray->id, 0u);
    ASSERT_NE(RenderCommand::s_ShaderPositionColor, nullptr);
}

TEST_F(ImRenderBatches, PrimitivesStoreTheirCornersWithOneColour)
{
    RenderCommand::DrawLine({1, 2, 3}, {4, 5, 6}, kRed);
    RenderCommand::DrawTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, kBlue);
    RenderCommand::DrawQuad({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, kRed);
    ASSERT_EQ(lines().count, 2u);
    EXPECT_EQ(lines().positionAt(0), glm::vec3(1, 2, 3));
    EXPECT_EQ(lines().positionAt(1), glm::vec3(4, 5, 6));
    EXPECT_EQ(lines().colorAt(1), kRed);
    // The quad as a-b-c and c-d-a.
    ASSERT_EQ(triangles().count, 9u);
    const glm::vec3 quad[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}};
    // The blue triangle took vertices 0 to 2, so the quad's six start at index 3 and bring the
    // count to 9.
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(triangles().positionAt(3 + i), quad[i]) << i;
        EXPECT_EQ(triangles().colorAt(3 + i), kRed) << i;
    }
    EXPECT_EQ(triangles().colorAt(2), kBlue);
}

TEST_F(ImRenderBatches, TheLineAfterTheFiveThousandthIsDropped)
{
    for (int i = 0; i < 5001; ++i)
        RenderCommand::DrawLine({float(i), 0, 0}, {float(i), 1, 0}, kRed);
    EXPECT_EQ(lines().count, 10000u);
    EXPECT_EQ(lines().positionAt(9999), glm::vec3(4999, 1, 0));
}

TEST_F(ImRenderBatches, AQuadAtThreeFreeVerticesKeepsItsFirstTriangle)
{
    // 9999 triangles fill 29997 of the 30000 vertices. The quad goes in as two triangles with room
    // checked for each one: a-b-c takes the last three places and c-d-a is dropped.
    for (int i = 0; i < 9999; ++i)
        RenderCommand::DrawTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, kBlue);
    ASSERT_EQ(triangles().count, 29997u);
    RenderCommand::DrawQuad({5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}, kRed);
    ASSERT_EQ(triangles().count, 30000u);
    EXPECT_EQ(triangles().positionAt(29997), glm::vec3(5, 0, 0));
    EXPECT_EQ(triangles().positionAt(29998), glm::vec3(6, 0, 0));
    EXPECT_EQ(triangles().positionAt(29999), glm::vec3(6, 1, 0));
    // A full batch refuses the new triangle and does not wrap round, so the quad's corner stays
    // last.
    RenderCommand::DrawTriangle({7, 0, 0}, {8, 0, 0}, {7, 1, 0}, kRed);
    EXPECT_EQ(triangles().count, 30000u);
    EXPECT_EQ(triangles().positionAt(29999), glm::vec3(6, 1, 0));
}

TEST_F(ImRenderBatches, SetDrawScaleChangesNoVertex)
{
    RenderCommand::SetDrawScale({100, 200, 300}, 7.5f);
    RenderCommand::DrawLine({1, 2, 3}, {4, 5, 6}, kRed);
    EXPECT_EQ(ImRender::DrawOrigin, glm::vec3(100, 200, 300));
    EXPECT_EQ(ImRender::DrawScale, 7.5f);
    EXPECT_EQ(lines().positionAt(0), glm::vec3(1, 2, 3));
    EXPECT_EQ(lines().positionAt(1), glm::vec3(4, 5, 6));
    // Origin and scale are kept outside the batches, so they are set back by hand for whichever
    // test runs next.
    RenderCommand::SetDrawScale({0, 0, 0}, 1.0f);
}

TEST_F(ImRenderBatches, AFlushEmptiesBothBatchesEvenWithoutAContext)
{
    RenderCommand::DrawLine({0, 0, 0}, {1, 0, 0}, kRed);
    RenderCommand::DrawTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, kBlue);
    // With no camera the staged vertices are discarded, not held for a later frame, and the id of
    // 0 shows that no GL buffer was made for them.
    RenderCommand::Flush(nullptr);
    EXPECT_EQ(lines().count, 0u);
    EXPECT_EQ(triangles().count, 0u);
    EXPECT_EQ(lines().id, 0u);
}

// A plain TEST, because the fixture would call Init first. The opening assertion also relies on
// earlier tests in the same process having released their batches.
TEST(ImRenderLifetime, NothingIsStagedBeforeInitOrAfterRelease)
{
    ASSERT_EQ(RenderCommand::s_LineVertexBuffer, nullptr);
    RenderCommand::DrawLine({0, 0, 0}, {1, 0, 0}, kRed);
    RenderCommand::DrawQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, kRed);
    RenderCommand::Flush(nullptr);
    RenderCommand::Init();
    // The line and quad drawn before Init were ignored, not queued, so the new batch starts empty.
    EXPECT_EQ(RenderCommand::s_LineVertexBuffer->count, 0u);
    RenderCommand::Release();
    EXPECT_EQ(RenderCommand::s_LineVertexBuffer, nullptr);
    EXPECT_EQ(RenderCommand::s_ShaderPositionColor, nullptr);
    RenderCommand::Flush(nullptr);
}

} // namespace
