#pragma once
// The colour a large line batch leaves, kept while nothing that decides it
// changes. The colour pass blends every stroke over what the frame drew
// before it, so its result is not a layer of its own that could be put on
// anything; but it is decided by what lies under it (the target's colour
// and depth, the depth test against it), the view and the state. So a
// settled view reads the target back before the pass: when colour and
// depth are, bit for bit, those the last kept colour was drawn over, and
// the state is the same, the kept colour is put into the target instead
// of the pass. Otherwise the pass is drawn and its colour kept for the
// next frame. On a software rasteriser the read back and copies are a few
// milliseconds against the hundreds the pass costs a large layer; a
// graphics card draws the pass sooner than it reads the frame back, so
// only a software rasteriser keeps the colour. Only framebuffer objects of one colour target of at
// most 8 bits a channel, all channels written, linear colour, take part.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

class QOpenGLContext;

class LineColourCache
{
public:
    // Everything the colour pass reads besides the target's pixels.
    struct View
    {
        std::uint64_t batch = 0;
        glm::mat4 model{1.0f};
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::vec2 resolution{0.0f};
        float lineWidth = 0.0f;
        glm::vec3 diffuse{0.0f};
        // Read from the context by `matches`.
        std::array<int, 4> box{};
        std::array<int, 16> state{};
        bool operator==(const View& other) const;
    };

    LineColourCache() = default;
    LineColourCache(const LineColourCache&) = delete;
    LineColourCache& operator=(const LineColourCache&) = delete;
    // Calls no OpenGL: the names go to their context's release list.
    ~LineColourCache();

    // Reads the target back; true when the kept colour was drawn with
    // `view` over exactly these pixels, so that `put` gives the pass's
    // colour. After false, the pass is drawn and `keep` keeps it (when
    // the target takes part).
    bool matches(View view);
    // Puts the kept colour into the target's box.
    void put();
    // Keeps the target's colour as the pass left it, drawn over the
    // pixels the last `matches` read.
    void keep();

private:
    void release();
    // Reads the box of the bound target's colour and depth into `colour`
    // and `depth`.
    void readBack(std::vector<std::uint8_t>& colour, std::vector<std::uint32_t>& depth) const;
    // Whether the bound target and state let the cache take part; fills
    // `view`'s context fields.
    bool takesPart(View& view) const;
    bool ensureTarget(int width, int height);

    QOpenGLContext* m_context = nullptr;
    std::uint64_t m_serial = 0;
    std::uint32_t m_framebuffer = 0;
    std::uint32_t m_texture = 0;
    int m_width = 0, m_height = 0;
    // The view and pixels under the colour kept, and those read last.
    View m_kept;
    bool m_haveKept = false;
    std::vector<std::uint8_t> m_keptColour, m_readColour;
    std::vector<std::uint32_t> m_keptDepth, m_readDepth;
    View m_read;
    bool m_haveRead = false;
    bool m_readDepthFloat = false;
};
