#pragma once
// A layer of images computed in main memory, drawn over the 3D view: a
// depth image (one float per pixel, 0 where empty) and optionally a colour
// image whose alpha carries each pixel's window depth. `draw` shades the
// depth alone as a relief; `texturedraw` composites depth and colour with
// eye-dome lighting, straight into the bound framebuffer or, once
// `syncTexture` has made the image-sized target, at the image's own size
// followed by a sharpening resample to the viewport. Empty pixels (depth 0)
// change neither colour nor depth.
//
// `init` and `initGLStuff` only record what to make: programs, buffers and
// textures are made at the first upload or draw in the drawing context and
// handed to the deferred-release list when the layer goes.

#include <cstdint>
#include <vector>

class Camera;
class Mesh;
class QOpenGLContext;

class ScreenQuad
{
public:
    ScreenQuad();
    ScreenQuad(const ScreenQuad&) = delete;
    ScreenQuad& operator=(const ScreenQuad&) = delete;
    ~ScreenQuad();

    // Asks for the programs and the quad's buffers.
    void init();
    // Stores the size and asks for the depth texture.
    void initGLStuff(int width, int height);
    // Makes both images, their unpack buffers and the image-sized target.
    void initTextureGLStuff(int width, int height);
    // Uploads a depth image, remaking the texture at a new size. Without
    // data it uploads nothing and changes nothing.
    void sync(int width, int height, const float* depth);
    // Makes the colour image and the target at a new size; nothing at the
    // stored size.
    void syncTexture(int width, int height);
    // The same, then uploads the depth image and, when given, the colour
    // image (RGBA floats).
    void syncTexture(int width, int height, const float* depth, const float* color);
    void drawGeometry();
    // The depth image as a relief; the camera and the float are not used.
    void draw(Camera* camera, float unused);
    // The eye-dome composite; `mesh`, when given, is drawn first on the
    // direct path.
    void texturedraw(Camera* camera, Mesh* mesh, float unused);

    std::vector<float> positions{-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    std::vector<float> uvs{0, 0, 1, 0, 1, 1, 0, 1};
    std::vector<float> normals{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    std::vector<uint32_t> indices{0, 1, 2, 0, 2, 3};
    uint32_t depthTexture = 0, colorTexture = 0;
    uint32_t depthPixelBuffer = 0, colorPixelBuffer = 0;
    int64_t depthBytes = 0, colorBytes = 0;
    int width = 0, height = 0;
    uint32_t depthVertexArray = 0;
    uint32_t depthProgram = 0, edlProgram = 0, resampleProgram = 0;
    uint32_t offscreenFramebuffer = 0, offscreenTexture = 0, offscreenDepthRenderbuffer = 0;
    int offscreenWidth = 0, offscreenHeight = 0;
    uint32_t edlVertexArray = 0;
    bool offscreenEnabled = true;
    float sharpness = 0.2f;
    float overlayAlpha = 1.0f;

private:
    // Makes what init and initGLStuff asked for in the current context;
    // false without one.
    bool prepare();
    void genProgram();
    void genVBO();
    void makeDepthTexture();
    void releaseGl();
    void uploadDepth(const float* depth);
    void uploadColor(const float* color);
    void setEyeDomeUniforms(int viewportWidth, int viewportHeight);

    bool programsWanted = false;
    bool depthWanted = false;
    uint32_t buffers[4] = {0, 0, 0, 0}; // position, uv, normal, indices
    QOpenGLContext* madeIn = nullptr;
};
