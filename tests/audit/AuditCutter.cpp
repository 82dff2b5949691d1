/*
 * Turns one cutter record into radii and sample points. The constructor picks a form from the type
 * string, derives the sizes that form needs, and then samples the surface into rings by calling
 * radiusAt, so every size must be set before the first ring is built. radiusAt is the single
 * source of the profile: the rings around the axis follow it, and only the points across the
 * bottom are placed separately.
 */
#include "tests/audit/AuditCutter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace audit {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kAround = 16;

// The half angle a record means: its own half angle, else half its angle,
// else the 118 degree point of a twist drill.
double halfAngleOf(const CutterRecord& record, double fallback)
{
    if (record.halfAngle > 0.0 && record.halfAngle < 90.0)
        return record.halfAngle;
    if (record.angle > 0.0 && record.angle < 180.0)
        return record.angle / 2.0;
    return fallback;
}

} // namespace

CutterSolid::CutterSolid(const CutterRecord& record)
{
    // The 0.01 floor also keeps the bounds ordered in the tapered ball's clamp below, which has
    // 0.01 as its lower limit.
    radius_ = std::max(record.diameter / 2.0, 0.01);
    length_ = record.fluteLength > 0.0 ? record.fluteLength : 6.0 * radius_;
    const std::string& type = record.type;
    // Names must match exactly. Any other type, and a bull nose without a corner radius, keeps the
    // default flat form with a form height of 0.
    if (type == "Ball Nose") {
        form_ = Form::Ball;
        corner_ = radius_;
        formHeight_ = radius_;
    } else if (type == "Bull Nose" && record.cornerRadius > 0.0) {
        form_ = Form::Bull;
        corner_ = std::min(record.cornerRadius, radius_);
        formHeight_ = corner_;
    } else if (type == "V-Bit" || type == "Engraving" || type == "Drill") {
        form_ = Form::Cone;
        tip_ = std::clamp(record.tipDiameter / 2.0, 0.0, radius_);
        slope_ = std::tan(halfAngleOf(record, type == "Drill" ? 59.0 : 45.0) * kPi / 180.0);
        // Height at which the cone reaches full radius: radius 3, tip 0 and a 45 degree half angle
        // give slope 1 and height 3.
        formHeight_ = slope_ > 0.0 ? (radius_ - tip_) / slope_ : 0.0;
    } else if (type == "Tapered Ball Nose") {
        form_ = Form::TaperedBall;
        corner_ = std::clamp(record.tipDiameter / 2.0, 0.01, radius_);
        const double half = halfAngleOf(record, 5.0) * kPi / 180.0;
        slope_ = std::tan(half);
        // The ball meets the taper where its surface leans at the half
        // angle: at height r(1 - sin a), radius r cos a.
        tip_ = corner_ * std::cos(half);
        const double joint = corner_ * (1.0 - std::sin(half));
        formHeight_ = joint + (slope_ > 0.0 ? (radius_ - tip_) / slope_ : 0.0);
    }
    formHeight_ = std::min(formHeight_, length_);

    // Rings: several across the tip's form, then up the side at about half
    // a radius apart, and rings across the flat bottom.
    std::vector<double> heights;
    // A flat cutter gets one ring at height 0, the others seven from 0 to the form height. The
    // first ring is thus at the tip, which the bottom points rely on.
    const int formSteps = form_ == Form::Flat ? 0 : 6;
    for (int i = 0; i <= formSteps; ++i)
        heights.push_back(formHeight_ * i / std::max(formSteps, 1));
    const double step = std::max(radius_ / 2.0, 0.25);
    for (double h = formHeight_ + step; h < length_; h += step)
        heights.push_back(h);
    heights.push_back(length_);
    for (double h : heights) {
        Ring ring;
        ring.height = h;
        ring.reach = radiusAt(h);
        const int around = ring.reach < 1e-6 ? 1 : kAround;
        for (int k = 0; k < around; ++k) {
            const double a = 2.0 * kPi * k / around;
            ring.points.push_back({ring.reach * std::cos(a), ring.reach * std::sin(a), h});
        }
        rings_.push_back(std::move(ring));
    }
    const double flat = form_ == Form::Flat   ? radius_
                        : form_ == Form::Bull ? radius_ - corner_
                        : form_ == Form::Cone ? tip_
                                              : 0.0;
    for (double share : {0.0, 1.0 / 3.0, 2.0 / 3.0}) {
        const double r = flat * share;
        // The centre is added for every form; without a flat the other shares would only repeat
        // it. A flat radius of 3 gives circles at 1 and 2, its rim being in the first ring
        // already.
        if (r <= 1e-6 && share > 0.0)
            continue;
        const int around = r < 1e-6 ? 1 : kAround / 2;
        for (int k = 0; k < around; ++k) {
            const double a = 2.0 * kPi * (k + 0.5) / around;
            rings_.front().points.push_back({r * std::cos(a), r * std::sin(a), 0.0});
        }
    }
}

double CutterSolid::radiusAt(double h) const
{
    if (h < 0.0)
        return 0.0;
    // A flat form has height 0, so it returns here for every height from the tip up.
    if (h >= formHeight_)
        return radius_;
    switch (form_) {
    case Form::Flat:
        return radius_;
    case Form::Ball:
        // Half chord of the ball at h: radius 3 at height 1 gives sqrt(9 - 4), about 2.24. The max
        // keeps rounding from putting a negative under the root.
        return std::sqrt(std::max(0.0, corner_ * corner_ - (corner_ - h) * (corner_ - h)));
    case Form::Bull:
        return radius_ - corner_ +
               std::sqrt(std::max(0.0, corner_ * corner_ - (corner_ - h) * (corner_ - h)));
    case Form::Cone:
        return std::min(radius_, tip_ + h * slope_);
    case Form::TaperedBall: {
        const double ball =
            std::sqrt(std::max(0.0, corner_ * corner_ - (corner_ - h) * (corner_ - h)));
        // Recovers the constructor's joint height from the stored radii, since tip_ is r cos a and
        // the root is therefore r sin a.
        const double joint = corner_ - std::sqrt(std::max(0.0, corner_ * corner_ - tip_ * tip_));
        if (h <= joint)
            return ball;
        return std::min(radius_, tip_ + (h - joint) * slope_);
    }
    }
    return radius_;
}

} // namespace audit
