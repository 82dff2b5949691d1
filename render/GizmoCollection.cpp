#include "GizmoCollection.h"

void GizmoCollection::update(Camera*)
{
}

void GizmoCollection::selectAxis(const glm::vec3& position)
{
    selectedAxis = position;
}
