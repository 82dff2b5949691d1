#pragma once
// Draws the grid knife's blocks with program A: one GL buffer for the
// shared points (their pending row uploads sent as sub-range writes), an
// index buffer per active block made on its first draw, and the unit quad
// for the blocks the knife has not reached. Names go back by releaseGL; the
// caller's bindings are restored.

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

class GridManager;
class QOpenGLContext;
class ShaderProgram;

class GridDrawer
{
public:
    GridDrawer();
    ~GridDrawer();
    GridDrawer(const GridDrawer&) = delete;
    GridDrawer& operator=(const GridDrawer&) = delete;

    bool draw(GridManager& grid, const glm::mat4& view, const glm::mat4& projection);
    void releaseGL();

    std::unique_ptr<ShaderProgram> programA;

private:
    QOpenGLContext* madeIn = nullptr;
    unsigned pointsVao = 0, pointsBuffer = 0;
    unsigned quadVao = 0, quadBuffer = 0, quadIndices = 0;
    std::vector<unsigned> blockIndices; // per block, 0 until drawn active
};
