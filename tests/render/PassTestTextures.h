#pragma once
// Textures the pass tests feed in and read back: synthetic G-buffers and
// colour images uploaded in the current context, nearest filtering, and the
// read-back of single-channel float targets.

#include <QOpenGLFunctions_4_1_Core>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace PassTestTextures {

inline GLuint upload(QOpenGLFunctions_4_1_Core* gl, int width, int height, GLint internalFormat,
                     GLenum format, GLenum type, const void* data)
{
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, data);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// One float channel per pixel, rows from the bottom.
inline std::vector<float> readRed(QOpenGLFunctions_4_1_Core* gl, GLuint texture, int width,
                                  int height)
{
    std::vector<float> out(static_cast<std::size_t>(width) * height, -1.0f);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_FLOAT, out.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return out;
}

// The octahedral encoding the G-buffer stores (into 0..1).
inline glm::vec2 encodeNormal(glm::vec3 n)
{
    n /= std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z);
    glm::vec2 e(n.x, n.y);
    if (n.z < 0.0f) {
        const float sx = n.x >= 0.0f ? 1.0f : -1.0f;
        const float sy = n.y >= 0.0f ? 1.0f : -1.0f;
        e = glm::vec2((1.0f - std::fabs(n.y)) * sx, (1.0f - std::fabs(n.x)) * sy);
    }
    return e * 0.5f + glm::vec2(0.5f);
}

} // namespace PassTestTextures
