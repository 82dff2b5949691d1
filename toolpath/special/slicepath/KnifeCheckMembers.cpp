/*
 * Lets the path generator test a cutter against a model point straight from a cutter record: each
 * member unpacks the fields its shape needs and leaves the geometry to the free functions of
 * KnifeChecks.
 */
#include "toolpath/special/slicepath/KnifeChecks.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "toolpath/engine/ContourParam.h"

// Chooses the shape by the record's toolType, whereas the three members below apply their own
// shape whatever type the record holds.
bool SlicePathGenerator::checkKniefIntersect(const Point_CL& cutter, const Point_CL& q, float z,
                                             const ContourParam& param) const
{
    return knifeTouches(cutter, q, z, param.toolType, param.toolRadius,
                        knifeHalfAngleRadians(param.toolHalfAngle));
}

bool SlicePathGenerator::checkBallKniefIntersect(const Point_CL& cutter, const Point_CL& q, float z,
                                                 const ContourParam& param) const
{
    return ballKnifeTouches(cutter, q, z, param.toolRadius);
}

bool SlicePathGenerator::checkFlatKniefIntersect(const Point_CL& cutter, const Point_CL& q, float z,
                                                 const ContourParam& param) const
{
    return flatKnifeTouches(cutter, q, z, param.toolRadius);
}

// The record keeps the half angle in degrees and the check takes a tangent, so it must be
// converted to radians first.
bool SlicePathGenerator::checkTraperKniefIntersect(const Point_CL& cutter, const Point_CL& q,
                                                   float z, const ContourParam& param) const
{
    return taperKnifeTouches(cutter, q, z, param.toolRadius,
                             knifeHalfAngleRadians(param.toolHalfAngle));
}
