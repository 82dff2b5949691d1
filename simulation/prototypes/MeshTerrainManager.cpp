/*
 * Draws a flat sheet with the knife's circular rim over it, and cuts the sheet as the knife moves.
 * The constructor builds the sheet, so the block that moveKnifeDir and block() take from the front
 * of the list exists from the start. Cutting works on the block's geometry and ends with one
 * upload, while draw creates its line drawer on first use.
 */
#include "simulation/prototypes/MeshTerrainManager.h"

#include "geometry/MathConstants.h"
#include "render/core/Camera.h"
#include "render/core/GlFunctions.h"
#include "simulation/prototypes/BatchDrawer.h"
#include "simulation/prototypes/PrimitiveBatch.h"

#include <QOpenGLFunctions_4_1_Core>

#include <cmath>

MeshTerrainManager::MeshTerrainManager()
{
    buildTerrain(countX, countY, countZ);
}

MeshTerrainManager::~MeshTerrainManager() = default;

void MeshTerrainManager::draw(Camera* camera)
{
    QOpenGLFunctions_4_1_Core* f = RenderGl::functions();
    if (!visible || !camera || !f)
        return;
    if (!lineDrawer)
        lineDrawer = std::make_unique<BatchDrawer>();
    // Polygon mode is global GL state, so it is put back to fill at the end, or later drawing
    // would come out as lines too.
    if (wireframe)
        f->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 projection = camera->projectionMatrix();
    PrimitiveBatch rim;
    rim.setColour(glm::vec3(1, 0, 0));
    rim.begin(PrimitiveBatch::Mode::Lines);
    const float step = 2.0f * Math::kPiF / 180.0f;
    // 180 chords of 2 degrees close the circle; each records both ends because Lines mode takes
    // separate pairs.
    for (int i = 0; i < 180; ++i) {
        rim.vertex(
            {centre.x + radius * std::cos(i * step), centre.y + radius * std::sin(i * step), 0.0f});
        rim.vertex({centre.x + radius * std::cos((i + 1) * step),
                    centre.y + radius * std::sin((i + 1) * step), 0.0f});
    }
    rim.end();
    lineDrawer->draw(rim, projection * view);
    for (auto& b : blocks)
        if (b->visible && b->meshList)
            b->meshList->draw(view, projection, b->width() - 1, wireframe);
    if (wireframe)
        f->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void MeshTerrainManager::releaseGL()
{
    for (auto& b : blocks)
        if (b->meshList)
            b->meshList->releaseGL();
    if (lineDrawer)
        lineDrawer->releaseGL();
}

void MeshTerrainManager::buildTerrain(int w, int h, int d)
{
    countX = w;
    countY = h;
    countZ = d;
    blocks.clear();
    // The depth is only recorded; the sheet itself is w by h.
    blocks.push_back(std::make_unique<BlockNodeDisplay>(w, h));
}

void MeshTerrainManager::initialize(int sizeX, int sizeY, int sizeZ)
{
    if (!uninitialised)
        return;
    uninitialised = false;
    buildTerrain(sizeX, sizeY, sizeZ);
}

void MeshTerrainManager::moveKnifeDir(glm::vec3 delta)
{
    centre += delta;
    BlockNodeDisplay& first = *blocks.front();
    // Walks the knife's bounding square in unit steps: radius 20 about 0 visits -20 to 20, 41
    // steps an axis. The exact centre and radius go along with each truncated cell, so the cut
    // itself is not rounded to cells.
    for (float y = centre.y - radius; y <= centre.y + radius; y += 1.0f)
        for (float x = centre.x - radius; x <= centre.x + radius; x += 1.0f)
            first.updateGeometry(glm::vec3(std::trunc(x), std::trunc(y), 0.0f), centre, radius);
    first.uploadVertices();
}
