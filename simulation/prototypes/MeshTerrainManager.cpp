#include "simulation/prototypes/MeshTerrainManager.h"

#include <cmath>

MeshTerrainManager::MeshTerrainManager()
{
    buildTerrain(countX, countY, countZ);
}

void MeshTerrainManager::buildTerrain(int w, int h, int d)
{
    countX = w;
    countY = h;
    countZ = d;
    blocks.clear();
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
    for (float y = centre.y - radius; y <= centre.y + radius; y += 1.0f)
        for (float x = centre.x - radius; x <= centre.x + radius; x += 1.0f)
            first.updateGeometry(glm::vec3(std::trunc(x), std::trunc(y), 0.0f), centre, radius);
    first.uploadVertices();
}
