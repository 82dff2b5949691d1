#pragma once
// The line-list geometry of one toolpath: every two consecutive vertices are
// one straight move, the colour of a vertex carries the move kind. Beside the
// drawn arrays it carries per-vertex side data for the G-code writer, which
// this class stores and copies without giving it meaning.

#include "render/core/Geometry.h"

#include <cstdint>
#include <vector>

class GCodeGeometry : public Geometry
{
public:
    // Empty, drawn as lines; the scene file reader fills it.
    GCodeGeometry();
    // One move per pair of points, all in one colour (or one colour per
    // point). An empty list raises std::out_of_range.
    GCodeGeometry(const std::vector<glm::vec3>& points, glm::vec3 colour);
    GCodeGeometry(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& colours);
    // The same, taking over the lists (a preview of thousands of moves is
    // built once and not copied).
    GCodeGeometry(std::vector<glm::vec3>&& points, std::vector<glm::vec3>&& colours);

    Geometry* clone() const override;
    const char* className() const override { return "GCodeGeometry"; }
    // Uploads the arrays again after the generators changed them.
    void updateVBO() { generate(true, false); }

    // --- building a path move by move, lifted over one holding-tab box ---
    // Appends a travel from `from` to `to` at the height (y) `safeHeight`:
    // rise, travel, descend, each part only where needed. No upload.
    void addMovementSeg(glm::vec3 from, glm::vec3 to, glm::vec3 colour);
    // Appends the moves of `points` taken in pairs (an unpaired last point
    // is ignored), each through getValidSeg, in one colour.
    void addNewSeg(const std::vector<glm::vec3>& points, glm::vec3 colour, bool upload);
    // The move a-b as point pairs: split where it enters and leaves the
    // support box, with the parts inside lifted by the box's height, when
    // `supportEnabled`; otherwise just a, b.
    std::vector<glm::vec3> getValidSeg(const glm::vec3& a, const glm::vec3& b);
    // Whether the move enters the support box; fills `supportHits` with the
    // start, the entry, the exit (where distinct) and the end, w = -1 for a
    // point inside the box. A move of zero length enters nothing.
    bool intersectWithSupport(const glm::vec3& a, const glm::vec3& b);

    // The settings of the rotary axis, copied as one block.
    struct RotaryBlock
    {
        int64_t valueA = 0;
        int32_t valueB = 0;
        double rotaryAngle = 0.0;
        int64_t valueC = 0;
        bool flagA = false;
        bool flagB = true;
    };

    double safeHeight = 1.0;
    bool supportEnabled = false;
    glm::vec3 supportCenter{0.0f};
    glm::vec3 supportSize{10.0f};
    std::vector<int32_t> vertexCodes;
    std::vector<int32_t> vertexFlags;
    std::vector<glm::vec3> vertexVectors;
    std::vector<double> vertexValues;
    RotaryBlock rotary;
    std::vector<glm::vec4> supportHits;

private:
    GCodeGeometry(const GCodeGeometry& other) = default;
    void setPath(std::vector<glm::vec3> points, std::vector<glm::vec3> colours);
};
