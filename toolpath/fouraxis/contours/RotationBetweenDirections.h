#pragma once
// The rotation that turns one direction into another: the contour engine
// brings a slice direction onto its +Z with it and turns results back with
// the transpose.

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace FourAxisContours {

// Which axis a half turn takes for opposite directions: from crossed with
// the first helper axis, or with the second when from lies within about 26
// degrees of the first.
enum class HalfTurnHelper {
    XThenY, // the contour engine's: x, or y when |from.x| >= 0.9
    YThenX  // the research plan's: y, or x when |from.x| >= 0.9
};

// R with R * normalise(from) = normalise(to), column by column as glm keeps
// it. Parallel directions give the identity, opposite ones a half turn about
// an axis perpendicular to from. Unchecked: a zero vector gives NaNs.
glm::mat3 RotationBetweenDirections(const glm::vec3& from, const glm::vec3& to,
                                    HalfTurnHelper helper = HalfTurnHelper::XThenY);

} // namespace FourAxisContours
