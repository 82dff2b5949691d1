#pragma once
// The grid knife prototype: the stock's top as a grid of points 0.1 mm
// apart, lowered by a flat round knife of 2 mm radius. Blocks get their
// triangles when the knife first reaches them; one point buffer serves all
// blocks and a move uploads only the touched blocks' rows.

#include "simulation/prototypes/BufferRecord.h"
#include "simulation/prototypes/GridBlock.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class BatchDrawer;
class Camera;
class GridDrawer;

class GridManager
{
public:
    static constexpr int kBlockSize = 100;

    GridManager();
    ~GridManager();

    // Sizes in millimetres; acts once.
    void initialize(int sizeX, int sizeY, int sizeZ);
    // Delta in 0.1 mm units.
    void moveKnifeDir(glm::vec3 delta);
    // The knife box, the stock's sides and bottom, and the blocks (their own
    // triangles once reached, a flat quad before); nothing while hidden.
    void draw(Camera* camera);
    void releaseGL();

    int pointsX() const { return W; }
    int pointsY() const { return H; }
    int pointsZ() const { return D; }
    const std::vector<GridBlock>& blocks() const { return gridBlocks; }
    const std::vector<glm::vec3>& points() const { return gridPoints; }
    const glm::vec3& origin() const { return gridOrigin; }
    const glm::vec3& knife() const { return knifePos; }
    TinyOGL::BufferRecord& pointBuffer() { return positions; }

    bool visible = false;
    bool wireframe = false;
    glm::vec3 knifeBox{10.0f, 10.0f, 40.0f}; // width, depth, length in 0.1 mm

private:
    void buildBlockMesh(GridBlock& block);
    void lowerPoints(const GridBlock& block, const glm::vec2& rel, float kz);

    int W = 0, H = 0, D = 0;
    glm::vec3 knifePos{0.0f};
    bool uninitialised = true;
    std::vector<GridBlock> gridBlocks;
    std::vector<glm::vec3> gridPoints;
    glm::vec3 gridOrigin{0.0f};
    TinyOGL::BufferRecord positions{"position", 0, 3, {}, {}};
    std::unique_ptr<GridDrawer> gridDrawer;
    std::unique_ptr<BatchDrawer> boxDrawer;
};
