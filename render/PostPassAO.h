#pragma once
// Screen-space ambient occlusion of the 3D view. The workspace draws the
// G-buffer ("gDepth", "gNormal") and the scene colour ("rt_map") into its own
// targets, lists their textures here before every `draw` (resizing renames
// them), and `draw` composites the colour darkened by the occlusion into the
// framebuffer bound at the call. Occlusion and its depth- and normal-aware
// blur run at half resolution; background pixels are never darkened. A
// frame whose G-buffer is the last one's keeps the occlusion it has
// (OcclusionReuse), and its composite while the colour stays too
// (CompositeReuse).
//
// Programs are built and targets made at the first draw in the drawing
// context; nothing here needs a context before that. Destruction hands the
// GL names to the deferred-release list.

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Camera;
class CompositeReuse;
class FrameBuffer;
class OcclusionReuse;
class ScreenPassGeometry;
class ShaderProgram;

class PostPassAO
{
public:
    // A texture bound to a sampler of the pass; the target is always
    // GL_TEXTURE_2D.
    struct TextureBinding
    {
        uint32_t name = 0;
        uint32_t target = 0x0DE1; // GL_TEXTURE_2D
    };

    PostPassAO();
    PostPassAO(const PostPassAO&) = delete;
    PostPassAO& operator=(const PostPassAO&) = delete;
    virtual ~PostPassAO();

    // `width` and `height` are the full drawing size in pixels. With a null
    // camera, a program that cannot be built or a size below 1, prints
    // "POSTPass AO shader not ready" and draws nothing; with one of the three
    // textures missing it returns silently. Depth test, depth writes,
    // blending, face culling and the clear colour are put back as found; the
    // viewport is left at (0, 0, width, height).
    virtual void draw(Camera* camera, int width, int height);

    // The texture listed for a sampler, 0 when none.
    uint32_t textureFor(const std::string& sampler) const;

    std::vector<glm::vec3> kernel;
    std::unique_ptr<ShaderProgram> occlusionProgram;
    std::unique_ptr<ShaderProgram> blurProgram;
    std::unique_ptr<ShaderProgram> compositeProgram;
    std::map<std::string, TextureBinding> textures;
    std::unique_ptr<FrameBuffer> aoTarget;
    std::unique_ptr<FrameBuffer> blurTarget;
    // The occlusion texture of the last completed draw.
    uint32_t aoTexture = 0;

    float aoPower = 1.0f;
    float radiusPixels = 24.0f;
    float biasRatio = 0.01f;
    float aoStrength = 0.65f;
    // 0 composite, 1 occlusion, 2 G-buffer coverage, 3 depth, 4 normal.
    int debugView = 0;

private:
    std::unique_ptr<ScreenPassGeometry> triangle;
    // The G-buffer the occlusion in aoTarget was drawn from.
    std::unique_ptr<OcclusionReuse> occlusionReuse;
    // The composite of a view that stands.
    std::unique_ptr<CompositeReuse> compositeReuse;
};
