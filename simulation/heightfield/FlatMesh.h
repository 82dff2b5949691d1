#pragma once
// The unit grid every terrain patch is drawn with: (cols + 1) x (rows + 1)
// vertices on [0, 1]^2 at z 0 and two counter-clockwise triangles per quad.
// The arrays stay on the CPU; the GL buffers are made by upload() in the
// drawing context and given back by releaseGL() or the destructor.

#include <cstdint>
#include <vector>

class QOpenGLContext;

class FlatMesh
{
public:
    FlatMesh(int cols, int rows);
    virtual ~FlatMesh();
    FlatMesh(const FlatMesh&) = delete;
    FlatMesh& operator=(const FlatMesh&) = delete;

    // Makes the vertex array and buffers in the current context (once per
    // context); false without a context.
    bool upload();
    void bind();
    void releaseGL();
    int getPointCount() const { return pointCount; }
    int getVertexCount() const { return static_cast<int>(positions.size() / 3); }

    std::vector<float> positions;  // x, y, z per vertex, columns fastest
    std::vector<uint32_t> indices; // six per quad
    int pointCount = 0;
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;

private:
    QOpenGLContext* madeIn = nullptr;
};

// Binds the mesh and draws all its indices with the given primitive mode.
void drawMesh(FlatMesh* mesh, unsigned mode);
