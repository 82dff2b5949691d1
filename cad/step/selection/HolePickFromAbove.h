#pragma once
// What a click from above stands for while the user chooses holes (a hole
// or thread-wall choose session): seen from straight above a hole shows no
// wall to click, only a blind hole's floor and a through-hole's opening,
// through which the click meets no face of the model at all. A click on a
// blind hole's floor (a counterbore's ring included) is a pick of that
// hole, and a click into an opening is a pick of the narrowest hole whose
// opening the view's ray passes through, so that the session's rules grow
// either into the whole hole.

#include <glm/vec3.hpp>

#include <vector>

class Mesh;

namespace StepFaceSelection {

// A bore wall of the hole any of whose faces `faceId` is (see
// HoleFeatures.h), a wall face of the unshaded blind hole whose floor it
// is, else `faceId` itself.
int32_t holeFaceForFloorPick(Mesh* mesh, int32_t faceId);

// A wall face of the narrowest unshaded hole of the mesh whose opening (its
// circle at its top) the ray from `near` towards `far` passes through
// downwards, all in the active work frame, its hole's bore wall when that
// hole stands on a narrower bore; 0 when none.
int32_t holeFaceUnderRay(Mesh* mesh, const glm::vec3& near, const glm::vec3& far);

// While a hole or thread-wall session runs: each STEP model candidate's
// picked floor becomes its hole's wall, and a picked face of no hole (the
// top round a narrow opening) the wall of the hole under the ray, when
// there is one; with no STEP model among the
// candidates, the first of `models` with a hole under the ray joins them,
// that hole's wall picked. Nothing otherwise.
void redirectHolePicks(std::vector<Mesh*>& candidates, const std::vector<Mesh*>& models,
                       const glm::vec3& near, const glm::vec3& far);

} // namespace StepFaceSelection
