#pragma once
// Which shader input a geometry's array feeds. An array holds this byte
// rather than a pointer to its name: a board layer's hundreds of thousands
// of outline geometries carry six such arrays each, and the pointer with
// its padding was a sixth of each geometry.

#include <cstdint>

enum class AttributeName : std::uint8_t {
    Undefined,
    Position,
    Normal,
    Uv,
    Color,
    Ao,
    FaceId,
    Tangent,
    Indices,
};

// The input's name in the shaders ("position", "face_id", ...).
constexpr const char* attributeNameText(AttributeName name)
{
    switch (name) {
    case AttributeName::Position:
        return "position";
    case AttributeName::Normal:
        return "normal";
    case AttributeName::Uv:
        return "uv";
    case AttributeName::Color:
        return "color";
    case AttributeName::Ao:
        return "ao";
    case AttributeName::FaceId:
        return "face_id";
    case AttributeName::Tangent:
        return "tangent";
    case AttributeName::Indices:
        return "indices";
    case AttributeName::Undefined:
        break;
    }
    return "undefined";
}
