#pragma once
// The texels of a few textures as a frame last read them back, to tell a
// frame that reads them again whether they changed. The screen passes that
// keep what they drew while their inputs stay (OcclusionReuse,
// CompositeReuse) read their inputs here. Each texture is read in strips,
// as it is stored (so no two contents read alike), through a framebuffer of
// the record's own; the texels are kept once, in the context of the last
// read.

#include <cstdint>
#include <vector>

class QOpenGLContext;

class TexelRecord
{
public:
    // A texture of one level and the format it must have, read back as
    // `format` and `type`, `bytes` a texel. An unsized internal format
    // (GL_RGBA) takes part where its texels are read whole: bytes read
    // with at most 8 bits a channel stored.
    struct Plane
    {
        std::uint32_t texture = 0;
        std::uint32_t internalFormat = 0;
        std::uint32_t unsizedFormat = 0;
        std::uint32_t format = 0, type = 0;
        int bytes = 4;
    };

    TexelRecord() = default;
    TexelRecord(const TexelRecord&) = delete;
    TexelRecord& operator=(const TexelRecord&) = delete;
    // Calls no OpenGL: the framebuffer goes to its context's release list.
    ~TexelRecord();

    // Reads the planes back in the current context and keeps them: true when
    // each read, bit for bit, as at the last read. False when there was
    // none, and false, keeping nothing, when a texture is missing, of
    // another format, or of another size than the first.
    bool readSame(const std::vector<Plane>& planes);
    // Keeps nothing (the texels and the framebuffer let go).
    void forget();

private:
    QOpenGLContext* m_context = nullptr;
    std::uint64_t m_serial = 0;
    std::uint32_t m_framebuffer = 0;
    bool m_haveKept = false;
    std::vector<Plane> m_planes;
    int m_width = 0, m_height = 0;
    // The planes in turn, rows from the bottom.
    std::vector<std::uint8_t> m_kept;
    std::vector<std::uint8_t> m_strip;
};
