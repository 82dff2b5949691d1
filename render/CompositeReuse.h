#pragma once
// The composite a settled view already drew. The composite reads the scene
// colour, the occlusion, the G-buffer and the pass's settings and writes
// every pixel of the drawing (no blending, no depth test), so while the
// occlusion is kept (OcclusionReuse) and the scene colour reads back, bit
// for bit, as the one the kept composite was drawn from, the kept pixels
// are put into the target instead of drawing it. Only a software
// rasteriser takes part (see OcclusionReuse), and only targets that a copy
// of the kept pixels fills exactly (texture_target::boundPlainColourTarget)
// with no scissor test.

#include "render/TexelRecord.h"

#include <glm/mat4x4.hpp>

#include <cstdint>

class QOpenGLContext;

class CompositeReuse
{
public:
    // Everything besides the textures' texels that decides the composite.
    struct Settings
    {
        glm::mat4 projection{1.0f};
        int width = 0, height = 0;
        float radiusPixels = 0.0f, aoStrength = 0.0f;
        int debugView = 0;
        bool operator==(const Settings& other) const;
    };

    CompositeReuse() = default;
    CompositeReuse(const CompositeReuse&) = delete;
    CompositeReuse& operator=(const CompositeReuse&) = delete;
    // Calls no OpenGL: the names go to their context's release list.
    ~CompositeReuse();

    // Before the composite into the bound framebuffer: reads `colour` (an
    // RGBA8 or unsized RGBA texture) back and keeps it, and puts the kept composite into
    // the target when `occlusionKept`, the colour and `settings` are those
    // it was drawn with: true then, and the composite is not drawn.
    bool putKept(const Settings& settings, bool occlusionKept, std::uint32_t colour);
    // After the composite was drawn: keeps the target's pixels, when the
    // target takes part.
    void keep();

private:
    void release();
    // Whether the bound target takes part.
    bool targetTakesPart() const;
    bool ensureTarget(int width, int height);

    QOpenGLContext* m_context = nullptr;
    std::uint64_t m_serial = 0;
    std::uint32_t m_framebuffer = 0;
    std::uint32_t m_texture = 0;
    int m_textureWidth = 0, m_textureHeight = 0;
    Settings m_settings;
    TexelRecord m_colour;
    // The colour was read this frame and the target takes part.
    bool m_mayKeep = false;
    bool m_haveKept = false;
};
