#pragma once
// Pointing a program's vertex input at one of a geometry's arrays.

#include "render/core/Geometry.h"
#include "render/core/ShaderProgram.h"

#include <string>

namespace AttributeBinding {

// Feeds input `location` (none when negative) per vertex, `components`
// floats each, from the buffer bound as GL_ARRAY_BUFFER. Needs a current
// context.
void feedFromBoundBuffer(int location, int components);

// Makes (and fills) the attribute's buffer when it has none, binds it and
// feeds it to the program's input of the attribute's name, where the
// program (when there is one) has such an input.
template <typename T, typename V>
void bind(ShaderProgram* program, GeometryAttribute<T, V>& attribute, int components)
{
    Geometry::ensureBuffer(attribute);
    feedFromBoundBuffer(program ? program->attributeLocation(std::string(attribute.name())) : -1,
                        components);
}

} // namespace AttributeBinding
