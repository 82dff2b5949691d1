#pragma once
// The cutter's solid as the audit follows it: the radius of its surface at
// each height above its tip, from the kind and sizes the header's TOOL line
// gives, and the points of that surface the audit measures against the
// model (rings at heights from the tip to the top of the flutes, and the
// flat of a flat or bull nose bottom).

#include "tests/audit/AuditProgram.h"

#include <vector>

namespace audit {

class CutterSolid
{
public:
    explicit CutterSolid(const CutterRecord& record);

    double radius() const { return radius_; }
    // The cutting length measured: the flutes, or three diameters when the
    // record gives none.
    double length() const { return length_; }
    // The surface's distance from the axis at height h above the tip (0
    // below the tip, the full radius above the tip's form).
    double radiusAt(double h) const;

    // The surface measured, ring by ring, in the cutter's frame (the tip at
    // the origin, the axis along +Z): each ring at one height, with the
    // points around it and, on a flat bottom, across it; `reach` is the
    // farthest any of them lies from the axis.
    struct Point
    {
        double x, y, z;
    };
    struct Ring
    {
        double height = 0.0;
        double reach = 0.0;
        std::vector<Point> points;
    };
    const std::vector<Ring>& rings() const { return rings_; }

private:
    enum class Form { Flat, Ball, Bull, Cone, TaperedBall };
    Form form_ = Form::Flat;
    double radius_ = 0.0;
    double length_ = 0.0;
    double corner_ = 0.0; // ball or corner radius
    double tip_ = 0.0;    // tip radius of a cone
    double slope_ = 0.0;  // radius gained per mm of height on a cone
    double formHeight_ = 0.0;
    std::vector<Ring> rings_;
};

} // namespace audit
