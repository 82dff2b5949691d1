/*
 * Reads a transform attribute into one affine map. parseTransform takes a name, readArguments its
 * numbers, functionOf builds the map of that single function, and compose joins it to the result
 * so far. Empty text gives the identity, and text that cannot be read throws instead of yielding a
 * partial map.
 */
#include "import/svg/SvgTransform.h"

#include "geometry/MathConstants.h"
#include "import/svg/SvgNumbers.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace svg {

namespace {

float radians(float degrees)
{
    return static_cast<float>(Math::radiansOf(degrees));
}

// The arguments between "(" and ")": at most six numbers.
bool readArguments(std::string_view text, std::size_t& pos, float* args, int& count)
{
    count = 0;
    while (pos < text.size() &&
           (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
        ++pos;
    if (pos >= text.size() || text[pos] != '(')
        return false;
    ++pos;
    float value = 0.0f;
    // The count is tested first, so `args` cannot overflow; a seventh number is left standing
    // where ")" is expected and makes the read fail.
    while (count < 6 && readNumber(text, pos, value))
        args[count++] = value;
    skipSeparators(text, pos);
    if (pos >= text.size() || text[pos] != ')')
        return false;
    ++pos;
    return true;
}

// Expects `t` to be the identity, since most branches set only the fields they change. A known
// name with the wrong count of numbers is refused like an unknown name.
bool functionOf(std::string_view name, int count, const float* args, Affine& t)
{
    if (name == "matrix" && count == 6) {
        t = {args[0], args[1], args[2], args[3], args[4], args[5]};
    } else if (name == "translate" && (count == 1 || count == 2)) {
        t.e = args[0];
        t.f = count == 2 ? args[1] : 0.0f;
    } else if (name == "scale" && (count == 1 || count == 2)) {
        t.a = args[0];
        t.d = count == 2 ? args[1] : args[0];
    } else if (name == "rotate" && (count == 1 || count == 3)) {
        const float r = radians(args[0]);
        const float cs = std::cos(r), sn = std::sin(r);
        const Affine turn{cs, sn, -sn, cs, 0.0f, 0.0f};
        if (count == 3) {
            const Affine to{1, 0, 0, 1, args[1], args[2]};
            const Affine back{1, 0, 0, 1, -args[1], -args[2]};
            // Brings the centre to the origin, turns, and moves it back; rotate(90 5 0) therefore
            // leaves (5, 0) in place.
            t = compose(to, compose(turn, back));
        } else {
            t = turn;
        }
    } else if (name == "skewX" && count == 1) {
        t.c = std::tan(radians(args[0]));
    } else if (name == "skewY" && count == 1) {
        t.b = std::tan(radians(args[0]));
    } else {
        return false;
    }
    return true;
}

} // namespace

// The order matters: translate(10) after scale(2) sends (1, 0) to (12, 0), while scale(2) after
// translate(10) sends it to (22, 0).
Affine compose(const Affine& o, const Affine& i)
{
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,       o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.e + o.c * i.f + o.e, o.b * i.e + o.d * i.f + o.f};
}

Affine parseTransform(std::string_view text)
{
    Affine result;
    std::size_t pos = 0;
    while (true) {
        skipSeparators(text, pos);
        std::size_t start = pos;
        while (pos < text.size() &&
               ((text[pos] >= 'a' && text[pos] <= 'z') || (text[pos] >= 'A' && text[pos] <= 'Z')))
            ++pos;
        if (pos == start) {
            if (pos < text.size())
                throw std::runtime_error("SVG transform cannot be read at character " +
                                         std::to_string(pos + 1));
            break;
        }
        const std::string_view name = text.substr(start, pos - start);
        float args[6] = {};
        int count = 0;
        Affine t;
        if (!readArguments(text, pos, args, count) || !functionOf(name, count, args, t))
            throw std::runtime_error("SVG transform cannot be read: \"" + std::string(name) +
                                     "\" is not a transform function with its numbers");
        // The new function goes inside the earlier ones, so the last one written acts on a point
        // first.
        result = compose(result, t);
    }
    return result;
}

} // namespace svg
