#pragma once
// The object tab: an oriented holding tab whose cross-section is a triangle
// or a box. It completes the tab hierarchy but nothing creates one: it
// leaves the outline and the whole-path detours abstract, so it cannot
// take part in the pass builders' tab steps.
//
// Tab frame: x along `direction`, y along `side`, z along `up`, origin at
// `position`; size x is the length along `direction`, y the height and z
// the thickness across.

#include "toolpath/engine/PathSupport.h"

#include "geometry/Aabb.h"
#include "geometry/Primitives.h"

#include <glm/mat4x4.hpp>

enum SupportType : int32_t {
    TriangleForm = 0, // any other value is the box form
};

class ObjectSupport : public PathSupport
{
public:
    ObjectSupport(const glm::dvec3& position, const glm::dvec3& size, const glm::dvec3& direction);

    void initialize(const glm::dvec3& position, const glm::dvec3& size,
                    const glm::dvec3& direction);
    // Rebuilds the triangle of the triangle form from the stored size.
    void initialize();
    void changeSupport(SupportType form);
    void changeSupport(SupportType form, const glm::dvec3& position, const glm::dvec3& size,
                       const glm::dvec3& direction);

    bool inside(const glm::dvec3& point) const override;
    // A move at one height through the tab: its crossings with the tab's
    // cross-section at that height, the first a lifted move and then
    // alternating, followed by the move's end (lifted when it lies inside).
    // True when the move meets the tab.
    bool isIntersect(const glm::dvec3& from, const glm::dvec3& to,
                     std::vector<PathVertex>& out) const override;
    std::vector<glm::vec3> getVertices() const override;

    SupportType type = TriangleForm;
    glm::AABB bounds;
    glm::dmat4 toWorld{1.0};
    glm::dmat4 toLocal{1.0};
    // In the frame's (x, z) plane: the profile along the tab and up.
    glm::Triangle triangle{glm::dvec3(0.0), glm::dvec3(0.0), glm::dvec3(0.0)};
    glm::dvec3 position{0.0};
    glm::dvec3 size{0.0};
    glm::dvec3 direction{1.0, 0.0, 0.0};
    glm::dvec3 side{0.0, 1.0, 0.0};
    glm::dvec3 up{0.0, 0.0, 1.0};

private:
    bool isTriangle() const { return type == TriangleForm; }
    // Half the cross-section's length along the tab at frame height z, or
    // a negative value where the tab has no section.
    double halfLengthAt(double z) const;
};
