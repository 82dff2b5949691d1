#pragma once
// The affine maps of SVG: the transform attribute's list (matrix,
// translate, scale, rotate, skewX, skewY) and their composition through the
// element tree.

#include <string_view>

namespace svg {

// Maps (x, y) to (a x + c y + e, b x + d y + f).
struct Affine
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, e = 0.0f, f = 0.0f;

    void apply(float x, float y, float& outX, float& outY) const
    {
        outX = a * x + c * y + e;
        outY = b * x + d * y + f;
    }
};

// `outer` after `inner`: a point goes through `inner` first.
Affine compose(const Affine& outer, const Affine& inner);

// The map of a transform attribute, leftmost function outermost. Throws
// std::runtime_error for a function it does not know or cannot read (a
// drawing moved by half its transform would be drawn in the wrong place)
// and for a number out of range.
Affine parseTransform(std::string_view text);

} // namespace svg
