#pragma once
// Draws a knife sheet (its cells' triangles) with program A: GL objects on
// the first draw in the drawing context, the block's pending uploads sent
// as sub-range writes, names handed back by releaseGL. The caller's GL
// bindings are restored after each draw.

#include <glm/mat4x4.hpp>

#include <memory>

class BlockNodeDisplay;
class QOpenGLContext;
class ShaderProgram;

class SheetDrawer
{
public:
    SheetDrawer();
    ~SheetDrawer();
    SheetDrawer(const SheetDrawer&) = delete;
    SheetDrawer& operator=(const SheetDrawer&) = delete;

    // width: cells per row, for the walls' floor corners.
    bool draw(BlockNodeDisplay& block, const glm::mat4& view, const glm::mat4& projection,
              int width);
    void releaseGL();

    std::unique_ptr<ShaderProgram> programA;
    std::unique_ptr<ShaderProgram> programB;

private:
    QOpenGLContext* madeIn = nullptr;
    unsigned vao = 0;
    unsigned positionBuffer = 0;
    unsigned indexBuffer = 0;
    std::size_t indexCount = 0;
};
