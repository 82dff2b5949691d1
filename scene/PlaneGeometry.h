/*
 * Declares a quad geometry that outside code duplicates through clone(), because the copy
 * constructor is private.
 */
#pragma once
// A four-corner quad of two triangles.

#include "render/core/Geometry.h"

#include <vector>

class PlaneGeometry : public Geometry
{
public:
    PlaneGeometry(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);
    Geometry* clone() const override;
    const char* className() const override { return "PlaneGeometry"; }

private:
    PlaneGeometry(const PlaneGeometry& other) = default;
};
