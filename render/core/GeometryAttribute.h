#pragma once
// One named vertex attribute array (or the index array) of a Geometry, kept
// in main memory, with the name of its uploaded buffer. `Values` is the
// array: a std::vector, or AttributeValues for the arrays that may hold one
// value for every vertex.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename T, typename Values = std::vector<T>> struct GeometryAttribute
{
    Values data;
    // The shader input the materials bind this array to bears the same name.
    // Always a string literal: a scene of hundreds of thousands of outline
    // geometries held eight string copies each, and then eight views.
    const char* name = "undefined";
    // Whether the array is uploaded and bound; set by whoever fills it.
    bool enabled = false;
    // OpenGL buffer of the uploaded copy; 0 = none yet.
    uint32_t buffer = 0;

    GeometryAttribute() = default;
    GeometryAttribute(const char* attributeName, bool isEnabled)
        : name(attributeName), enabled(isEnabled)
    {
    }
    // A copy has its own elements and uploads its own buffer.
    GeometryAttribute(const GeometryAttribute& other)
        : data(other.data), name(other.name), enabled(other.enabled)
    {
    }
    GeometryAttribute& operator=(const GeometryAttribute& other)
    {
        data = other.data;
        name = other.name;
        enabled = other.enabled;
        buffer = 0;
        return *this;
    }

    // Replaces the elements and enables the array. An empty source leaves the
    // array empty and raises std::out_of_range, as every filler relies on a
    // non-empty input.
    void setData(const std::vector<T>& source)
    {
        data.clear();
        if (source.empty())
            throw std::out_of_range("vector");
        data = source;
        enabled = true;
    }

    std::size_t byteSize() const { return data.size() * sizeof(T); }
};
