#pragma once
// The arithmetic behind the facade's arrays and mirrors: which array
// indices a copy goes to, and the world matrix a mirrored mesh takes. Pure
// functions over plain values, so the facade only gathers the scene's
// numbers and hands the results to the undo commands.

#include "geometry/Aabb.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace arraymirror {

// The largest number of copies an array may make.
constexpr std::int64_t kMaxArrayCopies = 10000;

// Half-open index ranges: rows i in [rowBegin, rowEnd), columns j in
// [columnBegin, columnEnd); (0, 0) is the source itself.
struct ArrayRange
{
    std::int64_t rowBegin = 0;
    std::int64_t rowEnd = 0;
    std::int64_t columnBegin = 0;
    std::int64_t columnEnd = 0;
    // The progress maximum: the number of rows plus 2.
    std::int64_t progressMaximum = 2;
    // False when the steps or the counts cannot make a sensible array.
    bool valid = true;

    // Index pairs in the range other than (0, 0).
    std::int64_t copyPositions() const;
};

// Custom counts: rows 0..countY-1, columns 0..countX-1.
ArrayRange customArrayRange(int countY, int countX);
// As far as copies fit inside the grid box, measured in the frame whose
// inverse is `toSystem`, around the selection box; a copy that would touch
// the grid edge exactly is left out. Single precision, as the copies are
// placed. Invalid when a step is not a finite number above 0 or the counts
// do not fit in a whole number. An empty grid gives no copies.
ArrayRange fillStockArrayRange(const glm::AABB& grid, const glm::AABB& selection,
                               const glm::mat4& toSystem, float stepX, float stepY);

// Whether a step is usable: finite and above 0.
bool usableStep(float step);

// S = diag(-1, 1, 1) for a horizontal mirror, diag(1, -1, 1) otherwise.
glm::mat4 mirrorScale(bool horizontal);
// T(p) S T(-p) W: the world matrix W mirrored about the plane through the
// world point p (only its x and y count).
glm::mat4 mirrorAboutPoint(const glm::mat4& world, bool horizontal, const glm::vec3& p);
// P S P^-1 W: W mirrored through the axis plane of the parent frame P.
glm::mat4 mirrorInFrame(const glm::mat4& world, bool horizontal, const glm::mat4& parentWorld);
// The mirror point of drawings about the stock centre, from the work origin
// o, half the grid size h (x and y) and the selection centre c.
glm::vec3 stockMirrorPoint(const glm::vec3& origin, const glm::vec3& halfGrid,
                           const glm::vec3& selectionCentre);

} // namespace arraymirror
