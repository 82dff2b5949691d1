#pragma once
// The arc fitter behind the G2/G3 writers: joins a line-segment geometry
// (two points per segment) into runs of one colour, splits them into level
// and sloped stretches, and grows arcs along each stretch while a circle
// through the points stays within a deviation bound proportional to its
// radius; the rest are straight runs. Every function works on values only,
// so calls on different threads never meet. Problems with the geometry are
// reported as one line on a standard stream, never thrown.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Fitter {

enum class EMovePathType : uint8_t {
    None = 0,
    Line = 1,
    ClockwiseArc = 2,
    CounterClockwiseArc = 3,
};

// One fitted piece. An arc fills everything but `points`; a line holds only
// `type` and at least two `points`, the first being where the piece before
// it ended.
struct PathFittingData
{
    EMovePathType type = EMovePathType::None;
    glm::vec3 start_point{0.0f};
    glm::vec3 end_point{0.0f};
    glm::vec3 center{0.0f};
    double radius = 0.0;
    uint64_t start_index = 0;
    uint64_t end_index = 0;
    std::vector<glm::vec3> points;
};

using PointGroup = std::vector<glm::vec3>;
using Pieces = std::vector<PathFittingData>;

// Planar arcs only: an arc can start only at three points of one height.
constexpr double planarPitch = 100000.0;

// How far a fitted arc may stray from the points and chords it replaces, in
// mm, whatever its radius: the bound of 0.1205 of the radius alone lets a
// nearly straight run become an arc of hundreds of millimetres that leaves
// the input by millimetres. The chords of 10-degree steps on a radius of 20
// lie 0.076 inside their circle, so such runs still become arcs.
constexpr double fittingTolerance = 0.1;
// The deviation an arc of radius r may have: 0.1205 r, at most the fitting
// tolerance.
double deviationBound(double r);

float square_distance_to_line(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
bool is_over_deviation(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, double r,
                       double tol);
bool is_over_half_pitch(const glm::vec3& a, const glm::vec3& b, double pitch);
// The turn at b is below 30 degrees; a zero-length step gives false.
bool is_same_direction(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
// One chord is more than four times the other.
bool is_over_arc_span(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
bool is_same_zvalue(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
bool is_point_equal(const glm::vec3& a, const glm::vec3& b, float tol);
bool is_point_z_equal(const glm::vec3& a, const glm::vec3& b, float tol);
bool is_color_equal(const glm::vec3& a, const glm::vec3& b, float tol);
void reset_circle(glm::vec3& center, double& radius, EMovePathType& direction);

// Consecutive planar arcs of one circle (centres and radii within 1 % of the
// first radius, same direction) merged into one.
Pieces do_arc_simplify(const Pieces& pieces);
// Douglas-Peucker thinning; fewer than two points give an empty list.
std::vector<glm::vec3> douglas_peucker_simplify(const std::vector<glm::vec3>& points,
                                                double tolerance);

class ArcFitter
{
public:
    // One list of pieces per point group, in group order; a group that
    // starts with a rapid colour (1, 0, 0) gets an empty list.
    static std::vector<Pieces> fit_pathes(const std::vector<glm::vec3>& points,
                                          const std::vector<glm::vec3>& colors, double pitch,
                                          bool simplify);
    // All groups' pieces in one list; a rapid group is one line piece.
    static Pieces fit_path(const std::vector<glm::vec3>& points,
                           const std::vector<glm::vec3>& colors, double pitch, bool simplify);
    static Pieces fit_path(const std::vector<PointGroup>& groups, double pitch);

    static Pieces do_arc_fitting_and_simplify(const PointGroup& group, double pitch, bool mergeArcs,
                                              bool thinLines);
    static Pieces do_arc_fitting(const PointGroup& group, double pitch);

    static void trans_points_to_groups(const std::vector<glm::vec3>& points,
                                       const std::vector<glm::vec3>& colors,
                                       std::vector<PointGroup>& groups,
                                       std::vector<PointGroup>& colorGroups);
    static PointGroup remove_duplicate_point(const PointGroup& points);
    static void remove_duplicate_point(std::vector<PointGroup>& groups);

    // CounterClockwiseArc, ClockwiseArc, or None when no circle results; the
    // out values are the result (a direction the signs leave undecided keeps
    // its value).
    static EMovePathType circle_by_3points(const glm::vec3& p1, const glm::vec3& p2,
                                           const glm::vec3& p3, glm::vec3& center, double& radius,
                                           EMovePathType& direction);
    static bool try_circle_by_3points(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                      glm::vec3& center, double& radius, EMovePathType& direction,
                                      double pitch);

    // Measures: the box extents (zero without points), the box corners
    // (left as they are without points), the box diagonal, and a tolerance
    // of 0.001 of the diagonal but at least 0.0001 (0 below two points).
    static glm::vec3 compute_box_length(const PointGroup& points);
    static glm::vec3 compute_box_length(const std::vector<PointGroup>& groups);
    static void compute_box(const std::vector<PointGroup>& groups, glm::vec3& min, glm::vec3& max);
    static float compute_box_diagonal(const PointGroup& points);
    static float compute_tolerance(const PointGroup& points);

    // Developer dumps to a file the caller names. Each returns false, with a
    // line on the standard error stream, when the file cannot be read or
    // written; a written file is replaced whole. read_point_groups appends
    // the groups of a dump_point_groups file (a "point_group_" or "path_"
    // line starts a group) and appends nothing from a file with a line that
    // is not three numbers. gen_matlab appends one numbered plotting block
    // per call (process-wide count).
    static bool dump_point_groups(const std::wstring& path, const std::vector<PointGroup>& groups);
    static bool read_point_groups(const std::wstring& path, std::vector<PointGroup>& groups);
    static bool gen_gcode(const std::wstring& path, const Pieces& pieces);
    static bool gen_matlab(const std::wstring& path, const PointGroup& points,
                           const glm::vec3& center, double radius, EMovePathType direction);
};

} // namespace Fitter
