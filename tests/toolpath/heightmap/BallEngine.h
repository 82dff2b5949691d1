#pragma once
// The height-map engine of the end-to-end relief tests: 0.1 mm cells, the
// safe height at 20 mm, the depth limit at -1 mm and a ball cutter of
// `radius` over the models.

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <vector>

namespace heightmaptest {

inline void setUpBallEngine(fbvh::FBVH& engine, Scene& scene, const std::vector<Mesh*>& models,
                            float radius)
{
    engine.cellSize = 0.1f;
    engine.safeHeight = 20.0f;
    engine.toolDiameter = 2 * radius;
    engine.compareTolerance = 0.02f;
    engine.depthLimit = -1.0f;
    engine.setMesh3DPocket(&scene, models);
    engine.genKnifeHeightMap(2, 2 * radius, 2 * radius, 0.0f, 0.0f, 0.0f, 10.0f);
}

} // namespace heightmaptest
