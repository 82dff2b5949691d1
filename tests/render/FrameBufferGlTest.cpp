// Off-screen render targets: names kept or renewed on resize, the depth
// choice, the framebuffer restored on release, refused format codes and
// nothing left once a target is destroyed.
#include "tests/scene/GlTestContext.h"

#include "render/FrameBuffer.h"
#include "render/core/GlNameRelease.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_1_Core>

#include <memory>
#include <stdexcept>

namespace {

// GoogleTest builds a new fixture for every test, so each one gets its own context. Targets local
// to a test body are destroyed before `gl`, while that context still exists.
class FrameBuffers : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no GL call is made without a
    // current context.
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid()) << "no OpenGL 4.1 core context";
        ASSERT_TRUE(gl.makeCurrent());
    }

    GLint boundFramebuffer()
    {
        GLint bound = -1;
        gl.gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        return bound;
    }

    // Goes through the active unit's 2D binding and leaves 0 there, not the texture bound before,
    // so callers must bind again before querying the texture themselves.
    GLint textureLevel(GLuint texture, GLenum what)
    {
        GLint value = -1;
        gl.gl->glBindTexture(GL_TEXTURE_2D, texture);
        gl.gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
        gl.gl->glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }

    GlTestContext gl;
};

} // namespace

TEST_F(FrameBuffers, EachFormatCodeSelectsItsStorageAndFilter)
{
    struct Case
    {
        uint32_t code;
        GLint internalFormat;
        GLint filter;
    };
    // Row i is compared with attachment i. Six rows fit the eight colour attachments OpenGL 4.1
    // guarantees at least.
    const Case cases[] = {
        // Asked for unsized, as the format table says.
        {FrameBuffer::kRgbaBytes, GL_RGBA, GL_LINEAR},
        {FrameBuffer::kRgbaFloat, GL_RGBA32F, GL_NEAREST},
        {FrameBuffer::kRedBytes, GL_R8, GL_LINEAR},
        {FrameBuffer::kRedHalf, GL_R16F, GL_LINEAR},
        {FrameBuffer::kRedFloat, GL_R32F, GL_NEAREST},
        {FrameBuffer::kRedGreenHalf, GL_RG16F, GL_NEAREST},
    };
    std::vector<uint32_t> codes;
    for (const Case& c : cases)
        codes.push_back(c.code);
    // Recorded instead of assumed to be 0, since the context may draw into a framebuffer of its
    // own.
    const GLint before = boundFramebuffer();
    FrameBuffer target(6, 4, true, codes);
    EXPECT_EQ(boundFramebuffer(), before);
    EXPECT_TRUE(target.complete);
    // Fatal on a mismatch, because the loop indexes the attachments by the table's length.
    ASSERT_EQ(target.attachments.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const GLuint texture = target.attachments[i].first;
        EXPECT_EQ(target.attachments[i].second, cases[i].code);
        EXPECT_EQ(textureLevel(texture, GL_TEXTURE_INTERNAL_FORMAT), cases[i].internalFormat) << i;
        EXPECT_EQ(textureLevel(texture, GL_TEXTURE_WIDTH), 6) << i;
        GLint filter = -1;
        gl.gl->glBindTexture(GL_TEXTURE_2D, texture);
        gl.gl->glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(filter, cases[i].filter) << i;
        // The order of the codes decides the attachment index.
        GLint attached = 0;
        // The attachment query works on the bound framebuffer, so the target is bound just for it.
        // For i = 2 it must find the kRedBytes texture at GL_COLOR_ATTACHMENT2.
        gl.gl->glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        gl.gl->glGetFramebufferAttachmentParameteriv(
            GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i),
            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
        EXPECT_EQ(static_cast<GLuint>(attached), texture) << i;
        gl.gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
    }
    // An error stays recorded until it is read, so one check at the end covers all the calls
    // above.
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameBuffers, ResizeKeepsNamesForTheSameSizeAndRenewsTexturesOtherwise)
{
    // Run both ways because a resize has to keep the depth choice, not fall back to one default.
    for (const bool depth : {true, false}) {
        FrameBuffer target(8, 8, depth, {FrameBuffer::kRedFloat, FrameBuffer::kRedGreenHalf});
        // A copy, as resize() replaces the target's own list.
        const auto firstAttachments = target.attachments;
        const GLuint firstFbo = target.fbo;
        target.resize(8, 8);
        EXPECT_EQ(target.attachments, firstAttachments);
        EXPECT_EQ(target.fbo, firstFbo);

        // 16 by 4 has the same 64 texels as 8 by 8, so comparing areas instead of sides would miss
        // this change.
        target.resize(16, 4);
        EXPECT_EQ(target.fbo, firstFbo);
        ASSERT_EQ(target.attachments.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            // OpenGL may hand out a deleted name again, so this is certain to hold only if the new
            // textures are named while the old ones still exist.
            EXPECT_NE(target.attachments[i].first, firstAttachments[i].first);
            EXPECT_EQ(target.attachments[i].second, firstAttachments[i].second);
            EXPECT_EQ(textureLevel(target.attachments[i].first, GL_TEXTURE_WIDTH), 16);
            EXPECT_EQ(textureLevel(target.attachments[i].first, GL_TEXTURE_HEIGHT), 4);
            EXPECT_FALSE(gl.gl->glIsTexture(firstAttachments[i].first));
        }
        EXPECT_EQ(target.depthRenderbuffer != 0, depth);
        EXPECT_TRUE(target.complete);
    }
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameBuffers, BindClearsAndReleaseRestoresTheViewsOwnFramebuffer)
{
    const GLint viewFramebuffer = boundFramebuffer();
    // With 0 as the view's framebuffer, a release() that simply bound 0 would pass unnoticed.
    ASSERT_NE(viewFramebuffer, 0);
    FrameBuffer target(4, 4, true, {FrameBuffer::kRgbaBytes});
    // Filled with white without bind(), so that bind() has something to clear. The white clear
    // colour also stays set, so bind() cannot rely on the current one.
    gl.gl->glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    gl.gl->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    gl.gl->glClear(GL_COLOR_BUFFER_BIT);
    gl.gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(viewFramebuffer));

    target.bind();
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(target.fbo));
    // Starting at 9 makes an unwritten array show up as a sum of 36. The sum is 0 only if all four
    // channels are, alpha included.
    unsigned char rgba[4] = {9, 9, 9, 9};
    gl.gl->glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2] + rgba[3], 0);
    target.release();
    EXPECT_EQ(boundFramebuffer(), viewFramebuffer);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameBuffers, AnUnknownCodeIsRefusedBeforeAnyChange)
{
    EXPECT_THROW(FrameBuffer(4, 4, false, {0x1234u}), std::invalid_argument);

    FrameBuffer target(4, 4, true, {FrameBuffer::kRgbaBytes});
    const auto attachments = target.attachments;
    const GLint before = boundFramebuffer();
    try {
        // The valid code comes first, so creating textures while still checking codes would
        // already have altered the target. The new size would likewise show in the width.
        target.generate(8, 8, true, {FrameBuffer::kRgbaBytes, 0x1234u});
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "unknown fbo texture format");
    }
    EXPECT_FALSE(target.generating);
    EXPECT_EQ(target.attachments, attachments);
    EXPECT_EQ(target.width, 4);
    EXPECT_EQ(boundFramebuffer(), before);

    // The same object must still be usable after the refusal, now with another size and format.
    target.generate(8, 8, true, {FrameBuffer::kRedBytes});
    EXPECT_EQ(target.width, 8);
    ASSERT_EQ(target.attachments.size(), 1u);
    EXPECT_EQ(target.attachments[0].second, FrameBuffer::kRedBytes);
    EXPECT_TRUE(target.complete);
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameBuffers, CompletenessIsJudgedWithEveryAttachmentInPlace)
{
    // Depth alone is a complete target; nothing at all is not.
    FrameBuffer depthOnly(4, 4, true, {});
    EXPECT_TRUE(depthOnly.complete);
    // Started after the depth-only target is built, so the captured text belongs to the empty one
    // alone.
    testing::internal::CaptureStdout();
    FrameBuffer nothing(4, 4, false, {});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FBO Create Fail\n");
    EXPECT_FALSE(nothing.complete);
    // An incomplete framebuffer is a status, not a GL error, so the error flag stays clear.
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameBuffers, NothingIsLeftAfterDestruction)
{
    // Held by pointer so it can be destroyed mid-test, with the context still current to answer
    // questions about its names.
    auto target = std::make_unique<FrameBuffer>(
        4, 4, true, std::vector<uint32_t>{FrameBuffer::kRgbaBytes, FrameBuffer::kRedHalf});
    const GLuint fbo = target->fbo;
    const auto attachments = target->attachments;
    const GLuint depth = target->depthRenderbuffer;
    target.reset();
    // Names may be deleted in the destructor or as late as this call; the checks below accept
    // both.
    GlNameRelease::drainCurrent();
    EXPECT_FALSE(gl.gl->glIsFramebuffer(fbo));
    EXPECT_FALSE(gl.gl->glIsRenderbuffer(depth));
    for (const auto& [texture, code] : attachments)
        EXPECT_FALSE(gl.gl->glIsTexture(texture)) << code;
    EXPECT_EQ(gl.gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
