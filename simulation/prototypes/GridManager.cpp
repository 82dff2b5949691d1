/*
 * Keeps the height grid of the stock, lowers it under the knife and draws the scene. initialize
 * lays out the points and divides them into blocks. moveKnifeDir finds the blocks near the knife,
 * gives each its triangles on the first approach and lowers its points, queueing the changed rows
 * in the point buffer. draw creates the two drawers when first needed, and GridDrawer empties that
 * queue. Points are stored relative to gridOrigin, while the knife position is in the scene's
 * frame.
 */
#include "simulation/prototypes/GridManager.h"

#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "simulation/prototypes/BatchDrawer.h"
#include "simulation/prototypes/GridDrawer.h"
#include "simulation/prototypes/PrimitiveBatch.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/vec2.hpp>

#include <algorithm>

GridManager::GridManager() = default;

// Defined here because destroying the unique_ptr members needs the full drawer classes, which the
// header only declares.
GridManager::~GridManager() = default;

void GridManager::draw(Camera* camera)
{
    QOpenGLFunctions_4_1_Core* f = RenderGl::functions();
    if (!visible || !camera || !f)
        return;
    if (!gridDrawer) {
        gridDrawer = std::make_unique<GridDrawer>();
        boxDrawer = std::make_unique<BatchDrawer>();
    }
    if (wireframe)
        f->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 projection = camera->projectionMatrix();
    // The knife as a red box: half its width and depth on each side.
    const glm::vec3 half(knifeBox.x * 0.1f * 0.5f, knifeBox.y * 0.1f * 0.5f, 0.0f);
    // knifePos is the centre of the box's bottom face: the box extends half its width and depth to
    // the sides and its full length upwards.
    const glm::vec3 lo = knifePos - half;
    const glm::vec3 hi = knifePos + half + glm::vec3(0.0f, 0.0f, knifeBox.z * 0.1f);
    // The bits of c choose the high side for x, y and z: corner 5 = 1 + 4 has high x, low y and
    // high z.
    auto corner = [](const glm::vec3& a, const glm::vec3& b, int c) {
        return glm::vec3(c & 1 ? b.x : a.x, c & 2 ? b.y : a.y, c & 4 ? b.z : a.z);
    };
    PrimitiveBatch knifeLines;
    knifeLines.setColour(glm::vec3(1, 0, 0));
    knifeLines.begin(PrimitiveBatch::Mode::Lines);
    for (int a = 0; a < 8; ++a)
        for (int bit : {1, 2, 4})
            if (!(a & bit)) {
                // An edge joins two corners that differ in one bit. Starting only from the corner
                // where that bit is clear gives each of the 12 edges once.
                knifeLines.vertex(corner(lo, hi, a));
                knifeLines.vertex(corner(lo, hi, a | bit));
            }
    knifeLines.end();
    boxDrawer->draw(knifeLines, projection * view);
    // The stock's four sides and bottom in grey, without depth writes.
    const glm::vec3 s(W * 0.1f * 0.5f, H * 0.1f * 0.5f, D * 0.1f * 0.5f);
    PrimitiveBatch stock;
    stock.setColour(glm::vec3(128.0f / 255.0f));
    stock.begin(PrimitiveBatch::Mode::Triangles);
    // Corner numbers, listed around each face. The top, 4 5 7 6, is left out because the blocks
    // are drawn there.
    const int faces[5][4] = {{0, 1, 5, 4}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}, {0, 2, 3, 1}};
    for (const auto& q : faces)
        for (int k : {0, 1, 2, 0, 2, 3})
            stock.vertex(corner(-s, s, q[k]));
    stock.end();
    f->glDepthMask(GL_FALSE);
    boxDrawer->draw(stock, projection * view);
    f->glDepthMask(GL_TRUE);
    f->glEnable(GL_BLEND);
    // With these factors the source simply replaces what is there, so the blocks are drawn opaque
    // although blending is on.
    f->glBlendFunc(GL_ONE, GL_ZERO);
    for (GridBlock& b : gridBlocks)
        b.origin = gridOrigin;
    gridDrawer->draw(*this, view, projection);
    f->glDisable(GL_BLEND);
    if (wireframe)
        f->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void GridManager::releaseGL()
{
    if (gridDrawer)
        gridDrawer->releaseGL();
    if (boxDrawer)
        boxDrawer->releaseGL();
}

void GridManager::initialize(int sizeX, int sizeY, int sizeZ)
{
    if (!uninitialised)
        return;
    uninitialised = false;
    // Millimetres become point counts: 30 mm gives 300 points, 0.1 mm apart.
    W = static_cast<int>(static_cast<float>(sizeX) / 0.1f);
    H = static_cast<int>(static_cast<float>(sizeY) / 0.1f);
    D = static_cast<int>(static_cast<float>(sizeZ) / 0.1f);
    gridPoints.clear();
    gridPoints.reserve(static_cast<std::size_t>(W) * H);
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i)
            gridPoints.emplace_back(i * 0.1f, j * 0.1f, 0.0f);
    // Puts the grid's middle over the scene's origin and its surface at half the stock's height:
    // 300 points start at x = -15.
    gridOrigin = glm::vec3(-(W / 2) * 0.1f, -(H / 2) * 0.1f, (D / 2) * 0.1f);
    positions.assign(gridPoints);
    gridBlocks.clear();
    // Only whole blocks are made. A side shorter than 100 points gives none, and moveKnifeDir then
    // just moves the knife.
    for (int by = 0; by < H / kBlockSize; ++by) {
        for (int bx = 0; bx < W / kBlockSize; ++bx) {
            GridBlock b;
            b.xs = bx * kBlockSize;
            b.xe = b.xs + kBlockSize;
            b.ys = by * kBlockSize;
            b.ye = b.ys + kBlockSize;
            b.W = W;
            b.H = H;
            b.origin = gridOrigin;
            gridBlocks.push_back(b);
        }
    }
    knifePos = glm::vec3(-W * 0.5f * 0.1f, -H * 0.5f * 0.1f, D * 0.5f * 0.1f);
}

void GridManager::buildBlockMesh(GridBlock& block)
{
    block.indices.clear();
    for (int j = block.ys; j < block.ye; ++j) {
        for (int i = block.xs; i < block.xe; ++i) {
            // The last row and column of points have no neighbour to form a cell with. Elsewhere a
            // block's edge cells use the next block's points, which closes the seam between them.
            if (i >= W - 1 || j >= H - 1)
                continue;
            const auto p = [this](int a, int b) { return static_cast<std::uint32_t>(b * W + a); };
            block.indices.insert(block.indices.end(), {p(i, j), p(i, j + 1), p(i + 1, j + 1),
                                                       p(i, j), p(i + 1, j + 1), p(i + 1, j)});
        }
    }
}

void GridManager::lowerPoints(const GridBlock& block, const glm::vec2& rel, float kz)
{
    for (int j = block.ys; j < block.ye; ++j) {
        for (int i = block.xs; i < block.xe; ++i) {
            glm::vec3& p = gridPoints[static_cast<std::size_t>(j) * W + i];
            const float dx = p.x - rel.x;
            const float dy = p.y - rel.y;
            // The minimum means material is only ever removed: raising the knife and passing again
            // leaves the earlier cut in place.
            if (dx * dx + dy * dy < 4.0f)
                p.z = std::min(p.z, kz);
        }
    }
    const std::size_t rowBytes = static_cast<std::size_t>(block.xe - block.xs) * sizeof(glm::vec3);
    for (int j = block.ys; j < block.ye; ++j) {
        // The block's rows are not adjacent in the buffer, so each needs a write of its own. With
        // W = 300, xs = 100 and j = 2, the row starts at point 700.
        const std::size_t first = static_cast<std::size_t>(j) * W + block.xs;
        positions.write(first * sizeof(glm::vec3), &gridPoints[first], rowBytes);
    }
}

void GridManager::moveKnifeDir(glm::vec3 delta)
{
    knifePos.x += delta.x * 0.1f;
    knifePos.y += delta.y * 0.1f;
    knifePos.z += delta.z * 0.1f;
    if (gridBlocks.empty())
        return;
    // Brings the knife into the frame of the stored points; the division below then turns it into
    // point units for comparison with the block ranges.
    const glm::vec2 rel(knifePos.x - gridOrigin.x, knifePos.y - gridOrigin.y);
    const float kz = knifePos.z - gridOrigin.z;
    const glm::vec2 k = rel / 0.1f;
    // Reaches 40 points, or 4 mm, twice the cutting radius in lowerPoints, so a block gets its
    // triangles before its points are cut. A knife at point 97 covers 57 to 137 and so touches the
    // blocks 0 to 100 and 100 to 200.
    const int loX = static_cast<int>(k.x - 40.0f), hiX = static_cast<int>(k.x + 40.0f);
    const int loY = static_cast<int>(k.y - 40.0f), hiY = static_cast<int>(k.y + 40.0f);
    for (GridBlock& block : gridBlocks) {
        if (std::max(loX, block.xs) < std::min(hiX, block.xe) &&
            std::max(loY, block.ys) < std::min(hiY, block.ye)) {
            if (!block.active) {
                buildBlockMesh(block);
                block.active = true;
            }
            lowerPoints(block, rel, kz);
        }
    }
}
