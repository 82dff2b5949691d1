#pragma once
// How the surface field fills one slice's row from the slice's pieces:
// rays from the axis take the farthest crossing, each piece tried only on
// the columns its angle spans, and the pieces' own points, which a ray
// between columns may miss, raise their nearest column; mesh vertices raise
// their nearest slice's. The same samples, bit for bit, as trying every
// piece on every column with the single-precision arc tangent naming each
// point's column, at a fraction of the cost.

#include "toolpath/fouraxis/roughing/RadialSurfaceField.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace CoarsePath4d::FieldRow {

// The wedges between neighbouring column rays, in double. A point's side
// of a ray is r sin of its angle from the ray, within that angle: two such
// sides tell that a point lies in a wedge, clear of its rays by a given
// angle, and a third one which of the wedge's columns it is nearest to,
// without the point's angle.
class ColumnWedges
{
public:
    struct Sides
    {
        double pastFirst = 0.0;   // > 0 past the wedge's first ray
        double pastSecond = 0.0;  // < 0 short of its second
        double pastHalfway = 0.0; // > 0 nearer to the second
    };

    explicit ColumnWedges(std::int32_t samples);
    Sides sidesOf(std::int32_t wedge, float x, float y) const;

private:
    struct Direction
    {
        double x, y;
    };
    std::vector<Direction> rays_, halfways_;
};

// A point of a slice with its radius; its approximate angle about the axis
// once needed, and its sides of the row's current wedge while it has one.
struct SlicePoint
{
    float x = 0.0f, y = 0.0f, radius = 0.0f;
    double angle = 0.0;
    bool angled = false;
    std::int32_t wedge = -1;
    ColumnWedges::Sides sides;

    bool inItsWedge() const
    {
        return wedge >= 0 && sides.pastFirst > 0.0 && sides.pastSecond < 0.0;
    }
};

// The column nearest to a point, the one RadialSurfaceField::ColumnOf
// names for the wrapped single-precision arc tangent, and the wedge its
// approximate angle falls in.
class NearestColumn
{
public:
    explicit NearestColumn(const RadialSurfaceField& field);
    std::int32_t operator()(SlicePoint& p) const;
    std::int32_t wedgeOf(SlicePoint& p) const;

private:
    const RadialSurfaceField& field_;
    double perRadian_, hair_;
};

// The field's columns: the directions of their rays, their wedges, and the
// column nearest to a point.
struct Columns
{
    explicit Columns(const RadialSurfaceField& field);
    // As nearest(p), from p's sides of its wedge where they tell.
    std::int32_t nearestTo(SlicePoint& p) const;

    std::int32_t samples;
    double perRadian;
    NearestColumn nearest;
    ColumnWedges wedges;
    double halfwayHair; // radians
    std::vector<float> cosines, sines;
};

// One slice's row from its pieces, each given by its ends. A piece
// starting where the one before ended shares that point. Pieces of a fine
// slice mostly stay in the wedge between two column rays where the one
// before was: there the sides of the wedge's rays stand for the points'
// angles.
class RowFill
{
public:
    RowFill(float* row, const Columns& columns);
    void piece(float ax, float ay, float bx, float by);
    std::size_t pieces() const { return pieces_; }

private:
    void setPoint(SlicePoint& p, float x, float y) const;

    float* row_;
    const Columns& columns_;
    bool useWedges_;
    std::int32_t wedge_ = -1;
    SlicePoint points_[2];
    int endSlot_ = 0;
    std::size_t pieces_ = 0;
};

// Mesh vertices on their nearest slice: tips between slices count too.
void RaiseVertices(RadialSurfaceField& field, const std::vector<glm::vec3>& vertices,
                   const Columns& columns);

} // namespace CoarsePath4d::FieldRow
