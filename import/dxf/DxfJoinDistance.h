#pragma once
// How far apart two ends of a drawing's records may lie and still be one
// point. A program that writes its numbers with few significant digits
// (C's %g keeps six: 123.456) rounds an arc's ends, worked out from its
// centre, radius and angles, differently from the line written to meet
// it, by up to a few units of the last digit; a drawing that writes every
// digit meant a gap of that size. So the distance follows the digits the
// file wrote, at the size of the drawing's coordinates, within limits.

#include <string_view>

namespace dxfwrap {

// Ends closer than this always meet: the single-precision points of a
// drawing of a metre hold about this much.
constexpr float kMinJoinDistance = 1e-4f;
// Ends this far apart never meet, however coarsely the file was written:
// two outlines a hundredth of a millimetre apart stay two.
constexpr float kMaxJoinDistance = 0.005f;

// The precision of a DXF text as its groups go by: the most significant
// digits any X or Y coordinate was written with, and the drawing unit the
// header names.
class WrittenPrecision
{
public:
    // One group of the file, in file order.
    void group(int code, std::string_view value);

    // 0 when no coordinate was seen.
    int digits() const { return digits_; }
    double millimetresPerUnit() const { return millimetresPerUnit_; }

private:
    int digits_ = 0;
    double millimetresPerUnit_ = 1.0;
    bool unitsNext_ = false;
};

// The significant digits of a number as written: "-0.012300" has 3,
// "123.456" 6, "1.5e+02" 2, "0" none. Trailing zeros are not counted,
// since %g leaves them out.
int significantDigits(std::string_view number);

// The join distance for a drawing whose coordinates reach `extent`
// millimetres from the origin: three units of the last digit written at
// that size, at least two steps of single precision there, and within
// kMinJoinDistance and kMaxJoinDistance.
float joinDistance(const WrittenPrecision& precision, double extent);

} // namespace dxfwrap
