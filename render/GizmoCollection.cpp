/*
 * Stores the chosen axis position and the ruler area, and moves the scene's axis marker when the
 * half size changes, looking it up by name on each call.
 */
#include "render/GizmoCollection.h"

#include "render/Application.h"

#include "scene/AxisHelper.h"
#include "scene/Scene.h"

#include <cmath>

namespace {

float deadBandSign(float v)
{
    if (std::fabs(v) < 0.01f)
        return 0.0f;
    return v > 0.0f ? 1.0f : -1.0f;
}

} // namespace

void GizmoCollection::update(Camera*)
{
}

void GizmoCollection::selectAxis(const glm::vec3& position)
{
    selectedAxis = position;
}

void GizmoCollection::updatePositionWithHalfSize(const glm::vec3& half)
{
    Scene* scene = owner ? owner->getScene() : nullptr;
    auto* marker = scene ? dynamic_cast<AxisHelper*>(scene->getMeshByName("axishelper")) : nullptr;
    if (!marker)
        return;
    const glm::vec3 last = marker->selectedPosition;
    marker->select(glm::vec3(deadBandSign(last.x) * half.x, deadBandSign(last.y) * half.y,
                             deadBandSign(last.z) * half.z));
}

void GizmoCollection::updateRulerMesh(const glm::vec4& area, float)
{
    rulerArea = area;
}
