#pragma once
// Text in the 3D view: flat text in window pixels, text lying in a plane of
// the scene, and the process-wide list of 3D labels that producers (the
// ruler) fill and that is drawn in one call. Glyphs 0 to 127 of the
// application font are rasterised with FreeType at a pixel height of 48 when
// the renderer is made, without a context; their textures, the programs and
// the vertex buffers are made at the first draw in the drawing context and
// handed to the deferred-release list when the renderer goes. Bytes outside
// 0..127 (every byte of a multi-byte UTF-8 sequence) draw nothing and take no
// space. Without a usable font nothing is drawn and no GL state changes.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Camera;
class QOpenGLContext;
class ShaderProgram;

class FontUtil
{
public:
    // One label lying in 3D: drawn along `right` with its glyphs' up along
    // `up` (their lengths scale the text). Horizontal alignment 0: the text
    // ends at the anchor, 1: centred on it, any other: starts at it;
    // vertical 0: the top of the tallest glyph at the anchor, 1: centred,
    // any other: the baseline at the anchor.
    struct Text3D
    {
        glm::vec3 anchor{0.0f};
        std::string text;
        glm::vec3 colour{1.0f};
        int horizontalAlign = 0;
        int verticalAlign = 0;
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        glm::vec3 up{0.0f, 0.0f, 1.0f};
    };

    // One glyph: its bitmap (rows from the top) and FreeType metrics;
    // `advance` in 1/64 pixel. A character without a glyph reads as zeros.
    struct Character
    {
        uint32_t textureId = 0;
        glm::ivec2 size{0};
        glm::ivec2 bearing{0};
        uint32_t advance = 0;
        std::vector<unsigned char> bitmap;
    };

    // Size of a text in 3D: world units per glyph pixel, before `right` and
    // `up` scale it.
    static constexpr float kWorldPerPixel = 0.2f;

    // Rasterises the glyphs from the application font.
    FontUtil();
    // From the font file at `fontPath` (for tests and tools).
    explicit FontUtil(const std::string& fontPath);
    FontUtil(const FontUtil&) = delete;
    FontUtil& operator=(const FontUtil&) = delete;
    ~FontUtil();

    // The program's one text renderer, null until the first user makes it.
    static inline FontUtil* instance = nullptr;

    // The existing instance, made on first use (user-interface thread only).
    static FontUtil& get()
    {
        if (!instance)
            instance = new FontUtil();
        return *instance;
    }

    // Whether the font loaded; without it nothing is drawn.
    bool ready() const { return fontLoaded; }

    // The window projection for flat text: x 0..width, y 0..height.
    void setWindowSize(int width, int height);
    // Flat text with its baseline starting at (x, y), window pixels from the
    // lower left, `scale` pixels per glyph pixel. Leaves blending on.
    void drawText(const std::string& text, float x, float y, float scale, const glm::vec3& colour);
    // One 3D text whose baseline starts at `position`. Leaves blending on.
    void drawText3d(Camera* camera, const std::string& text, glm::vec3 position, glm::vec3 right,
                    glm::vec3 up, const glm::vec3& colour);
    // Every label of `texts3D` with its alignment; the list stays.
    void drawAllText3D(Camera* camera);

    // The glyph of a byte; a byte without one gets a zero entry.
    const Character& character(char c);
    // Width (sum of advances) and height (tallest glyph) of a text in 3D,
    // in world units before `right` and `up` scale it.
    glm::vec2 measure3D(const std::string& text);
    // Where a label's first glyph starts once its alignment is applied.
    glm::vec3 alignedStart(const Text3D& label);

    std::map<char, Character> characters;
    glm::mat4 projection{1.0f};
    std::unique_ptr<ShaderProgram> textProgram;
    std::unique_ptr<ShaderProgram> textProgram3D;
    uint32_t vao = 0, vbo = 0, vao3D = 0, vbo3D = 0;
    std::vector<Text3D> texts3D;

private:
    bool load(const std::string& fontPath);
    // Makes the textures, programs and buffers in the current context;
    // false without a font or a context.
    bool prepareGl();
    void releaseGl();
    // Draws glyphs from `start` along `right` and `up` with the 3D program
    // current and its vertex array bound.
    void drawGlyphs3D(const std::string& text, glm::vec3 start, const glm::vec3& right,
                      const glm::vec3& up);
    bool begin3D(Camera* camera);
    void end();

    bool fontLoaded = false;
    QOpenGLContext* madeIn = nullptr;
};
