#pragma once
// A holding tab's marker and record, made alike by the automatic tabs and
// the tabs placed by clicking.

#include "geometry/MathHelper.h"
#include "model/Support.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>

class Mesh;

namespace tabmarkers {

// The scale part of `m`: the lengths of its first three columns.
glm::mat4 columnScale(const glm::mat4& m);

// The triangle marker at `point` (the outline's frame), half `width` in
// size, hung under the outline by the caller: it cancels the outline's
// scale, so every tab shows at its own size.
std::unique_ptr<Mesh> newMarker(const glm::vec3& point, float width, const glm::mat4& outlineWorld);

// The record of the tab at `point` shown by `markerId`, on the outline
// segment `seat` names (work frame; its meshId is the outline's).
support record(int shape, float width, float height, const glm::vec3& point,
               const std::string& markerId, const Utility::ClosetSegInfo& seat);

} // namespace tabmarkers
