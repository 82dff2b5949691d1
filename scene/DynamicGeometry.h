#pragma once
// A geometry whose arrays are replaced at run time by attribute name and
// uploaded in a separate step. Starts as two triangles over the square
// (0, 0)..(100, 100) at z = 0.

#include "render/core/Geometry.h"

#include <any>
#include <string>
#include <vector>

class DynamicGeometry : public Geometry
{
public:
    DynamicGeometry();
    Geometry* clone() const override;
    const char* className() const override { return "DynamicGeometry"; }

    // Puts the default square in place and uploads it.
    void fastFill();
    // "position" and "normal" take a vector of glm::vec3, "uv" a vector of
    // glm::vec2; any other name or value type changes nothing. An empty
    // vector empties that array and raises std::out_of_range. No upload.
    void updateInput(const std::string& name, const std::any& value);
    // Replaces the indices; an empty list raises std::out_of_range. No upload.
    void updateIndices(const std::vector<uint32_t>& newIndices);
    // Uploads every enabled array again and recomputes the bounds.
    void flush();

private:
    DynamicGeometry(const DynamicGeometry& other) = default;
};
