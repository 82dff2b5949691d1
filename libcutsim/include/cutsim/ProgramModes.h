#pragma once
// The modes of a G-code program that place every coordinate both readers
// read: units (G20, G21), distances (G90, G91), arc centres (G90.1, G91.1),
// the arc plane (G17, G18, G19) and the offset that G92 sets and G92.1
// clears. A template over the reader's number type, as the drilling cycles
// are: one meaning of each code, each reader's own arithmetic.
#include <glm/vec3.hpp>

#include <cstdint>

namespace cutsim {

template <typename Real> struct ProgramModes
{
    Real unitScale = Real(1);          // 25.4 after G20
    glm::vec<3, Real> offset{Real(0)}; // G92's shift of the program's frame
    std::int32_t plane = 170;          // G17, G18 or G19 in tenths
    bool absolute = true;              // G90; false after G91
    bool absoluteCentres = false;      // G90.1: I, J and K name the centre itself

    // One code of a line, in tenths; the codes of other groups change
    // nothing here.
    void apply(std::int32_t tenths)
    {
        switch (tenths) {
        case 200:
            unitScale = Real(25.4);
            break;
        case 210:
            unitScale = Real(1);
            break;
        case 900:
        case 910:
            absolute = tenths == 900;
            break;
        case 901:
        case 911:
            absoluteCentres = tenths == 901;
            break;
        case 921:
            offset = glm::vec<3, Real>(Real(0));
            break;
        case 170:
        case 180:
        case 190:
            plane = tenths;
            break;
        default:
            break;
        }
    }

    // Where a length word sends its axis (0 X, 1 Y, 2 Z) in the program's
    // frame: from the offset in G90, from where the axis stands in G91.
    Real target(int axis, Real word, Real from) const
    {
        return absolute ? word * unitScale + offset[axis] : from + word * unitScale;
    }

    // G92: the axis's current point takes the word's value; nothing moves.
    void setOffset(int axis, Real word, Real at) { offset[axis] = at - word * unitScale; }
};

} // namespace cutsim
