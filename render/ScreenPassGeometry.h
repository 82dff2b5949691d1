#pragma once
// A few full-screen vertices of (x, y, u, v) in one vertex array and buffer,
// as the post passes draw them: attribute 0 the position, attribute 1 the
// texture coordinate, stride 16 bytes. The GL objects are made at the first
// `bind` in the context that draws, made again when another context draws,
// and handed to the deferred-release list of their context (GlNameRelease)
// when they are dropped; no constructor or destructor calls OpenGL.

#include <cstdint>
#include <vector>

class QOpenGLContext;

class ScreenPassGeometry
{
public:
    // `vertices` holds four floats per vertex.
    explicit ScreenPassGeometry(std::vector<float> vertices);
    ScreenPassGeometry(const ScreenPassGeometry&) = delete;
    ScreenPassGeometry& operator=(const ScreenPassGeometry&) = delete;
    ~ScreenPassGeometry();

    // Binds the vertex array and the buffer (made when missing) and points
    // the position and texture-coordinate attributes (0 and 1 unless given;
    // a negative location is skipped) at the buffer with divisor 0; false
    // without a context.
    bool bind(int positionLocation = 0, int uvLocation = 1);
    // Draws every vertex as triangles, binding first, and unbinds after.
    bool draw(int positionLocation = 0, int uvLocation = 1);
    int vertexCount() const { return static_cast<int>(vertices.size() / 4); }

    uint32_t vertexArray() const { return vao; }
    uint32_t buffer() const { return vbo; }

    // Hands the names to their context's deferred-release list.
    void release();

private:
    std::vector<float> vertices;
    uint32_t vao = 0;
    uint32_t vbo = 0;
    QOpenGLContext* madeIn = nullptr;
};
