#pragma once
// The flat records a DXF drawing is converted into: open or closed
// polylines, circles, and arcs carrying their own flattened outline. A
// record knows its layer, follows the affine map of a block insert, and can
// absorb a record whose end meets one of its own (mergeGeo), so a contour
// drawn as many lines and arcs becomes one polyline. Drawing units, single
// precision, radians.

#include "import/dxf/DxfJoinDistance.h"

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace dxfwrap {

enum GeometryType : int {
    LineListType = 1,
    CircleType = 2,
    ArcType = 3,
    // Absorbed by another record and ignored from then on.
    MergedType = 4,
};

class Geometry2D
{
public:
    virtual ~Geometry2D() = default;

    // Absorbs `other` when an end of it lies within `joinDistance` of an
    // end of this record on the same layer; then `other` is marked merged.
    // The base absorbs nothing.
    virtual bool mergeWithin(Geometry2D& other, float joinDistance);
    // Within the distance a file written with every digit is joined by.
    bool mergeGeo(Geometry2D& other) { return mergeWithin(other, kMinJoinDistance); }
    virtual void translate(const glm::vec2& offset);
    // Maps every stored point p to offset + linear * p.
    virtual void transform(const glm::mat2& linear, const glm::vec2& offset);

    std::string layerName;
    int type = 0;

protected:
    Geometry2D() = default;
    Geometry2D(const Geometry2D&) = default;
    Geometry2D& operator=(const Geometry2D&) = default;
};

class LineList : public Geometry2D
{
public:
    LineList(std::vector<glm::vec2> points, std::string layer);
    LineList(const LineList&) = default;

    bool mergeWithin(Geometry2D& other, float joinDistance) override;
    void transform(const glm::mat2& linear, const glm::vec2& offset) override;

    // In drawing order; a closed outline repeats its first point at the end.
    std::vector<glm::vec2> points;
};

class Circle : public Geometry2D
{
public:
    Circle() { type = CircleType; }
    Circle(const Circle&) = default;

    void translate(const glm::vec2& offset) override;
    void transform(const glm::mat2& linear, const glm::vec2& offset) override;

    glm::vec2 center{0.0f};
    float radius = 0.0f;
    // 1 when the outline runs with increasing angle, else 0.
    int counterClockwise = 1;
};

// The most chords one arc is flattened into, so a huge radius cannot ask
// for unbounded memory.
constexpr int kMaxArcChords = 65536;

class Arc : public Circle
{
public:
    // `endAngle` >= `startAngle`; the points are the exact ends.
    Arc(const Circle& circle, const glm::vec2& start, const glm::vec2& end, std::string layer,
        float startAngle, float endAngle);
    Arc(const Arc&) = default;

    bool mergeWithin(Geometry2D& other, float joinDistance) override;
    void transform(const glm::mat2& linear, const glm::vec2& offset) override;

    // The chords one after another, each as its two ends, so inner points
    // occur twice in a row; readers drop a point equal to its predecessor.
    std::vector<glm::vec2> points;
    glm::vec2 startPoint{0.0f};
    glm::vec2 endPoint{0.0f};
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float sweep = 0.0f;
};

// Makes the outline exactly closed when its last point lies within
// `joinDistance` of its first, away from a middle point: the 2D
// operations take an outline as closed only when its ends agree to
// within 1e-4. False when it was left as it was.
bool closeWithin(std::vector<glm::vec2>& points, float joinDistance);

// The points of a line list or an arc; null for any other record.
const std::vector<glm::vec2>* outlinePoints(const Geometry2D& record);
std::vector<glm::vec2>* outlinePoints(Geometry2D& record);

// The farthest a chord of a drawing's arc or circle lies from the curve, in
// drawing units: well below what the display shows and the toolpaths cut
// at (a micrometre in a millimetre drawing). Chords by a fixed length made
// an arc of radius 1000 some million chords.
constexpr float kArcChordError = 0.001f;

// The chord count of an arc of `radius` and `sweep` (radians): the fewest
// chords within `chordError` of it, each at most a quarter turn, at most
// kMaxArcChords; 0 for a radius or sweep of 0 or not finite.
int arcChordCount(float radius, float sweep, float chordError = kArcChordError);

} // namespace dxfwrap
