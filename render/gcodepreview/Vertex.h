#pragma once
// The preview's GPU vertex: position (w the rotary angle in degrees where
// the vertex came from a program point), colour value, source line and
// tool, 28 bytes without gaps as the line program's attributes read them.

#include <cstddef>

namespace Controller {

struct Vertex
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    // -4 a laser burn past the stock (kPastStockColor), between -3.5 and
    // -0.5 an axis colour (-1 X, -2 Y, -3 Z); otherwise a toolpath vertex,
    // a rapid at most 0.001 and a cut above, shaded by the value.
    float color = 0.0f;
    float line_no = 0.0f;
    // 100 + axis index for label strokes.
    float tool = 0.0f;
};

// The colour value of a laser burn's piece past the stock.
constexpr float kPastStockColor = -4.0f;

// An axis line or label stroke, not a toolpath vertex.
inline bool isAxisColor(float color)
{
    return color < 0.0f && color > -3.5f;
}

static_assert(sizeof(Vertex) == 28, "the vertex record is 28 bytes");
static_assert(offsetof(Vertex, color) == 16 && offsetof(Vertex, line_no) == 20 &&
                  offsetof(Vertex, tool) == 24,
              "the vertex fields sit where the attributes read them");

} // namespace Controller
