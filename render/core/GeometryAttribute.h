#pragma once
// One named vertex attribute array (or the index array) of a Geometry, kept
// in main memory, with the name of its uploaded buffer. `Values` is the
// array: a std::vector, or AttributeValues for the arrays that may hold one
// value for every vertex.

#include "render/core/AttributeName.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename T, typename Values = std::vector<T>> struct GeometryAttribute
{
    Values data;
    // OpenGL buffer of the uploaded copy; 0 = none yet.
    uint32_t buffer = 0;
    // Whether the array is uploaded and bound; set by whoever fills it.
    bool enabled = false;
    // The shader input the materials bind this array to.
    AttributeName input = AttributeName::Undefined;

    GeometryAttribute() = default;
    GeometryAttribute(AttributeName inputName, bool isEnabled)
        : enabled(isEnabled), input(inputName)
    {
    }
    // A copy has its own elements and uploads its own buffer.
    GeometryAttribute(const GeometryAttribute& other)
        : data(other.data), enabled(other.enabled), input(other.input)
    {
    }
    GeometryAttribute& operator=(const GeometryAttribute& other)
    {
        data = other.data;
        input = other.input;
        enabled = other.enabled;
        buffer = 0;
        return *this;
    }

    const char* name() const { return attributeNameText(input); }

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
