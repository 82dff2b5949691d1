#pragma once
// Many line meshes of one look drawn as one: their segments gathered once
// into one buffer of the drawing context and drawn in one call with the
// look of one of their materials. A copper layer holds hundreds of
// thousands of outlines; drawn one by one, each cost its own buffers and
// draw call every frame. The call reads the buffer as a buffer texture,
// four plain vertices a segment, indexed; a batch larger than the context's buffer
// textures take is drawn instanced from the same buffer.
//
// A batch of very many segments is cut into tiles (LineBatchTiles): a tile
// out of view is not drawn, and a tile whose pixels are large beside the
// coarsest simplification kept under half a pixel draws that level. Each
// level is made the first time a frame needs it and kept as a buffer of
// its own. Smaller batches always draw their exact segments in their order.
// Such a batch also keeps its depth while the view stays (LineDepthCache),
// and its colour while what lies under it stays too (LineColourCache).

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Camera;
class LineBatchTiles;
class LineColourCache;
class LineDepthCache;
class MeshInstanceLineMaterial;
class QOpenGLContext;
class ShaderProgram;

class LineBatch
{
public:
    LineBatch();
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;
    // Calls no OpenGL: the names go to their context's release list.
    ~LineBatch();

    // Whether the segments held were filled under `key` and live in the
    // current context.
    bool holds(std::uint64_t key) const;
    // Replaces the segments by `ends` (the start and end point of each, in
    // turn) in the current context, filed under `key`. Outline k is the
    // segments from outlineStarts[k] up to the next start; without starts
    // the segments are one outline.
    void fill(std::uint64_t key, const std::vector<glm::vec3>& ends,
              const std::vector<std::uint32_t>& outlineStarts = {});
    // The outlines of a batch as its filler gives them: `count` outlines,
    // `append(k, ends)` appending outline k's segments (two points each),
    // the same ones each time it is asked.
    struct Outlines
    {
        std::size_t count = 0;
        std::function<void(std::size_t, std::vector<glm::vec3>&)> append;
    };
    // Replaces the segments by those of `outlines`, as `fill` of their ends
    // and starts would. A batch large enough for tiles asks for each
    // outline twice (its box, then its points in tile order) and writes
    // the points into its buffer a run at a time, so that the layer's
    // segments are never held in main memory beside the buffer.
    void fill(std::uint64_t key, const Outlines& outlines);
    // Draws the segments with the model matrix and `look`'s program and
    // uniforms, which must not be dotted (the batch keeps no distances).
    bool draw(MeshInstanceLineMaterial& look, Camera* camera, const glm::mat4& model);
    // Draws the exact segments as plain one-pixel lines (GL_LINES) through
    // `program`, which is in use, with the model matrix: the pixels each
    // outline's own draw with that program gives, in one call (the
    // selection's mask draws a layer so). False, drawing nothing, when the
    // batch holds nothing in the current context.
    bool drawAsLines(ShaderProgram& program, const glm::mat4& model);
    std::size_t segmentCount() const { return m_segments; }
    // The segments the last draw drew (of the levels it chose).
    std::size_t drawnSegmentCount() const { return m_drawn; }
    // Whether the last draw put the depth it kept instead of drawing the
    // depth pass.
    bool depthWasKept() const { return m_depthKept; }
    // Whether it put the colour it kept instead of drawing the colour pass.
    bool colourWasKept() const { return m_colourKept; }
    // From this many segments on a batch is drawn by tiles and levels.
    static constexpr std::size_t kLeastTiledSegments = 1u << 17;
    // The share of a pixel a level's tolerance stays under.
    static constexpr double kPixelShare = 0.45;

private:
    void release();
    // Makes the names a fill needs in the current context; false without
    // one.
    bool beginFill();
    // Makes the buffer texture over the filled buffer and keeps `tiles`
    // where the draw takes them.
    void endFill(std::uint64_t key, std::unique_ptr<LineBatchTiles> tiles);
    // Makes the buffer texture and vertex array of the plain draw over the
    // filled buffer, when the context's buffer textures take it.
    void pullFromBuffer();
    // Whether the names were made in the current context, and it is the
    // same context still (its serial, GlNameRelease).
    bool livesInCurrentContext() const;
    // Whether a batch of `segments` can be drawn from a buffer texture in
    // the current context.
    static bool canPull(std::size_t segments);
    // The model matrix the points in the buffers are drawn with.
    glm::mat4 pointsModel(const glm::mat4& model) const;
    // Draws the tiles in view, each at its level, making the levels it
    // lacks.
    bool drawTiles(MeshInstanceLineMaterial& look, Camera* camera, const glm::mat4& model);
    // The program that draws `look`'s segments from the buffer texture.
    ShaderProgram& pullingFor(const MeshInstanceLineMaterial& look);
    // Level `index`'s buffer texture, made from the exact segments, which
    // `exact` reads from the buffer once a frame that makes levels.
    struct Level;
    struct ExactRead;
    Level& level(int index, ExactRead& exact);
    // Lets go of the exact segments read (the buffer mapped for it).
    void endExactRead(ExactRead& exact);
    void releaseLevels();

    QOpenGLContext* m_context = nullptr;
    std::uint64_t m_serial = 0;
    std::uint32_t m_vao = 0;
    std::uint32_t m_quad = 0;
    std::uint32_t m_buffer = 0;
    // The buffer texture over `m_buffer` and the vertex array without
    // inputs that the plain draws take, with the corner indices as its
    // element buffer; 0 when the batch is drawn instanced.
    std::uint32_t m_ends = 0;
    std::uint32_t m_plainVao = 0;
    std::uint32_t m_corners = 0;
    // The vertex array of `drawAsLines` over `m_buffer`.
    std::uint32_t m_linesVao = 0;
    // Whether the buffers hold (x, y) of points that all lie at height
    // `m_planeZ` (a board layer's: a third less memory), which the draws
    // put back through the model matrix.
    bool m_planar = false;
    float m_planeZ = 0.0f;
    bool m_pulled = false;
    // One program object per context for every batch (shared builds): for
    // a look with a texture, and the plainer one for a look without.
    std::unique_ptr<ShaderProgram> m_pulling;
    std::unique_ptr<ShaderProgram> m_plainPulling;
    std::size_t m_segments = 0;
    std::uint64_t m_key = 0;
    bool m_filled = false;
    std::size_t m_drawn = 0;
    bool m_depthKept = false;
    // Set for a batch drawn by tiles; the exact level is `m_buffer`.
    std::unique_ptr<LineBatchTiles> m_tiles;
    std::vector<std::unique_ptr<Level>> m_levels;
    // The depth of the tiles drawn, kept while the view stays, and their
    // colour, kept while what lies under it stays too.
    std::unique_ptr<LineDepthCache> m_depth;
    std::unique_ptr<LineColourCache> m_colour;
    bool m_colourKept = false;
};
