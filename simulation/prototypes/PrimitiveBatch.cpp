/*
 * Bakes recorded geometry on the processor: each vertex is transformed by the top of the matrix
 * stack and stamped with the current colour, normal and lighting state, then appended to the list
 * that begin selected.
 */
#include "simulation/prototypes/PrimitiveBatch.h"

#include <glm/gtc/matrix_transform.hpp>

void PrimitiveBatch::clear()
{
    lines.clear();
    triangles.clear();
    stack.assign(1, glm::mat4(1.0f));
    colour = glm::vec3(1.0f);
    normal = glm::vec3(0.0f, 0.0f, 1.0f);
    lighting = false;
    mode = Mode::None;
}

void PrimitiveBatch::pushMatrix()
{
    stack.push_back(stack.back());
}

void PrimitiveBatch::popMatrix()
{
    // The bottom matrix stays, so an unmatched pop still leaves stack.back() valid.
    if (stack.size() > 1)
        stack.pop_back();
}

void PrimitiveBatch::translate(const glm::vec3& d)
{
    stack.back() = glm::translate(stack.back(), d);
}

void PrimitiveBatch::scale(const glm::vec3& s)
{
    stack.back() = glm::scale(stack.back(), s);
}

void PrimitiveBatch::vertex(const glm::vec3& p)
{
    if (mode == Mode::None)
        return;
    BatchVertex v;
    v.position = glm::vec3(stack.back() * glm::vec4(p, 1.0f));
    v.colour = colour;
    v.normal = normal;
    v.lit = lighting ? 1.0f : 0.0f;
    (mode == Mode::Lines ? lines : triangles).push_back(v);
}
