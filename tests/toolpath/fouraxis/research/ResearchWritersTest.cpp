// The research files of the three planners, for results made in code:
// golden texts, the empty program, the unwrapped A word, refused writes
// that leave nothing behind, and the same bytes under any locale.

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/research/ContourResearchFiles.h"
#include "toolpath/fouraxis/research/Path4dResearchFiles.h"
#include "toolpath/fouraxis/rest/RestPlanner.h"

#include "tests/support/TextFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <functional>
#include <locale>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using brenwick::test::readWholeFile;

// The direction follows the wrapped angle, so the unwrapped one can be set a whole turn away
// without turning the tool. Rounding shows in the golden texts: the cosine of 1.5707964f is a tiny
// negative number, which prints as -0.000000.
FourAxisContours::MdsPose pose(std::int32_t layer, std::int32_t motion, glm::vec3 cc, glm::vec3 cl,
                               float angle, float unwrapped)
{
    FourAxisContours::MdsPose p;
    p.layer = layer;
    p.motion = motion;
    p.contactPoint = cc;
    p.toolPoint = cl;
    p.toolDirection = {std::cos(angle), std::sin(angle), 0.0f};
    p.angle = angle;
    p.unwrappedAngle = unwrapped;
    return p;
}

// One pose of each motion word, a negative zero, and an unwrapped angle a
// turn past its wrapped one.
template <typename Result> Result contourResult()
{
    Result r;
    r.selected_rotation_axis = {0.0f, 0.0f, 1.0f};
    // The shift is reported in the summary but not applied to the coordinates: the first pose has
    // x 1.5 and the program says X1.50000.
    r.planning_translation = {0.5f, -0.25f, 0.0f};
    // More digits than the program header prints; the golden text has 1.235, rounded to three
    // decimals.
    r.total_seconds = 1.23456;
    r.openmp_workers = 4;
    // Motions 0, 1 and 2 become cut, transfer and retract. The 7 has no word: the CSV writes it as
    // unknown and the program moves there with G0, so an unexpected motion is never written as a
    // cut.
    r.tool_poses = {
        pose(3, 0, {1.0f, 2.0f, 3.0f}, {1.5f, 2.0f, 3.0f}, 0.0f, 0.0f),
        pose(3, 1, {0.0f, 1.0f, 3.0f}, {-0.0f, 1.5f, 3.0f}, 1.5707964f, 1.5707964f),
        pose(3, 2, {0.0f, 1.0f, 3.5f}, {0.25f, 1.75f, 3.5f}, 0.5f, 6.2831855f + 0.5f),
        pose(4, 7, {0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 4.0f}, 3.1415927f, -3.1415927f),
    };
    // The statistics type is taken from the result's own container, so the template does not have
    // to name it.
    typename decltype(r.layer_stats)::value_type s;
    s.layer = 3;
    s.contours = 1;
    s.atomic_segments = 40;
    s.unmachinable = 2;
    // The three segment counts agree with each other: 4 raw less 1 filtered leaves 3. They differ
    // in value, so two swapped columns would change the golden line.
    s.path_segments = 3;
    s.raw_path_segments = 4;
    s.filtered_short_segments = 1;
    s.filtered_short_cut_length_mm = 0.75f;
    s.transfers = 2;
    s.retracts = 1;
    s.side_switches = 1;
    s.transfer_length_mm = 12.5f;
    // Kept in radians here and written in degrees: pi becomes 180.000000.
    s.rotary_travel_rad = 3.1415927f;
    r.layer_stats = {s};
    return r;
}

template <typename Parameters> Parameters contourParameters()
{
    Parameters p;
    p.layer_height_mm = 0.5f;
    p.atomic_spacing_mm = 0.25f;
    p.tool_tip_radius_mm = 1.0f;
    p.tool_shank_radius_mm = 2.0f;
    p.tool_length_mm = 40.0f;
    p.retract_distance_mm = 5.0f;
    // Appears as F800.00000 on the G1 line; the G0 lines carry no feed word.
    p.feed_rate_mm_per_min = 800.0f;
    p.min_mds_segment_length_mm = 4.0f;
    p.min_mds_segment_atoms = 5;
    p.requested_slice_direction = {0.0f, 0.0f, 1.0f};
    // The summary spells this number out as pc_path4d_closed_contours.
    p.connection_strategy = 2;
    return p;
}

Path4d::RoughingPlanningResult path4dResult()
{
    Path4d::RoughingPlanningResult r;
    r.SelectedRotationAxis = {1.0f, 0.0f, 0.0f};
    // As with the contour planners, the translation reaches the summary alone: a pose at z 1 is
    // written as Z1.00000, not shifted by -2.
    r.Frame.translation = {0.0f, 0.0f, -2.0f};
    r.CylinderStockRadius = 12.0f;
    r.CylinderStockCutterRadius = 15.002f;
    r.RoughingRadialLayerCount = 2;
    r.RoughingAngleSampleCount = 90;
    r.RoughingMinimumAngleSampleCount = 60;
    r.RoughingAngularMillingSpacing = 0.8f;
    r.RoughingCoveredCellCount = 100;
    r.RoughingObstacleCellCount = 7;
    r.RoughingUnreachableCellCount = 3;
    r.RoughingRetractComponentCount = 1;
    // Both pose counts are typed by hand and must stay in step with the Poses list below: three
    // roughing poses and one finishing pose, 4 in the summary's tool_pose_count.
    r.RoughingPoseCount = 3;
    r.FinishingPoseCount = 1;
    // The roughing stage times are left unset, and the golden texts expect zeros for them. Giving
    // one a value here means editing both programs and the summary.
    r.PlanningSeconds = 2.5;
    r.FinishingProcessingSeconds = 1.0;
    r.OpenMpWorkers = 2;
    const auto make = [](std::int32_t slice, std::int32_t level, Path4d::PoseMotion motion,
                         Path4d::ToolpathKind kind, glm::vec3 cl, float angle) {
        Path4d::ToolPose p;
        p.Slice = slice;
        p.OffsetLevel = level;
        p.Motion = motion;
        p.Kind = kind;
        // The contact point lies 1 mm below the tool position in x, so the cc and cl columns
        // differ and cannot be exchanged unnoticed.
        p.ContactPoint = cl - glm::vec3(1.0f, 0.0f, 0.0f);
        p.ToolPosition = cl;
        p.ToolDirection = {std::cos(angle), std::sin(angle), 0.0f};
        p.Angle = angle;
        // Both angles are equal in these poses; the case of an extra turn is covered by
        // contourResult.
        p.UnwrappedAngle = angle;
        return p;
    };
    using M = Path4d::PoseMotion;
    using K = Path4d::ToolpathKind;
    // The points make the radii easy to check: (3, 4) lies at radius 5 and (6, 8) at radius 10,
    // the values on the two RADIAL_LAYER lines, with z taking no part. The step from level 0 to
    // level 1 brings the second such line. The finishing pose has level -1 and comes last, so
    // cutting the list to three removes just that kind.
    r.Poses = {make(0, 0, M::Cut, K::Roughing, {3.0f, 4.0f, 1.0f}, 0.25f),
               make(0, 0, M::Transfer, K::Roughing, {3.0f, 4.0f, 6.0f}, 0.25f),
               make(0, 1, M::Cut, K::Roughing, {6.0f, 8.0f, 1.0f}, 0.5f),
               make(1, -1, M::Cut, K::Finishing, {1.0f, 0.0f, 2.0f}, 0.0f)};
    FourAxisContours::LayerStatistics s;
    s.layer = 0;
    s.contours = 1;
    s.atomic_segments = 20;
    s.path_segments = 2;
    s.transfers = 1;
    s.transfer_length_mm = 5.0f;
    // A quarter turn, written as 90.000000 degrees in the summary.
    s.rotary_travel_rad = 1.5707964f;
    r.LayerStatistics = {s};
    return r;
}

Path4d::RestPlannerParameters path4dParameters()
{
    Path4d::RestPlannerParameters p;
    // The radii further down repeat these tools: 2.0 and 4.0 are twice ToolTipRadius and
    // ToolShankRadius, and the 6.0 of the roughing tool is twice RoughingToolRadius. Change them
    // together, or the tool line and the radius lines of one program will describe different
    // cutters.
    p.FinishingTool = {1, 1, 2.0, 4.0, 60.0, 20.0, 0.0};
    p.RoughingTool = {0, 1, 6.0, 6.0, 60.0, 30.0, 0.0};
    p.LayerHeight = 0.5f;
    p.AtomicSpacing = 0.25f;
    p.ToolTipRadius = 1.0f;
    p.ToolShankRadius = 2.0f;
    p.RoughingToolRadius = 3.0f;
    // This 40 is what the tool lines print as stick, shoulder and flute length; the lengths inside
    // the two tool records above do not show up there.
    p.ToolLength = 40.0f;
    p.RetractDistance = 5.0f;
    p.FeedRate = 900.0f;
    // Written by name, as axial, in both the program header and the summary.
    p.RoughingStrategy = Path4d::RoughingStrategyKind::Axial;
    p.RoughingStepover = 1.5f;
    p.SliceDirection = {1.0f, 0.0f, 0.0f};
    // The summary writes this as figure9_endpoint_tsp.
    p.ConnectionStrategy = Path4d::LayerConnectionStrategy::Figure9EndpointTsp;
    return p;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder of its
// own and can reuse file names freely.
class ResearchWriters : public ::testing::Test
{
protected:
    // Joins the name to the folder without touching the disk. It therefore also serves for files
    // that must not exist and for a subfolder that was never made.
    std::string path(const char* name) const { return folder_.filePath(name).toStdString(); }
    // Writes every file of every planner into the folder, prefixed.
    void writeAll(const std::string& prefix) const
    {
        // The prefix lets two complete sets lie side by side in one folder, which the locale test
        // needs in order to compare them.
        const auto four = contourResult<FourAxisContours::PlanningResult>();
        const auto fourP = contourParameters<FourAxisContours::PlannerParameters>();
        FourAxisResearch::WriteCsv(four, path((prefix + "four.csv").c_str()));
        FourAxisResearch::WriteGCode(four, fourP, path((prefix + "four.nc").c_str()));
        FourAxisResearch::WriteSummary(four, fourP, path((prefix + "four.txt").c_str()));
        // Same types and same values as the block above, so the finish files must equal the four
        // files byte for byte and share their golden texts.
        const auto finish = contourResult<FourAxisContours::PlanningResult>();
        const auto finishP = contourParameters<FourAxisContours::PlannerParameters>();
        FourAxisResearch::WriteCsv(finish, path((prefix + "finish.csv").c_str()));
        FourAxisResearch::WriteGCode(finish, finishP, path((prefix + "finish.nc").c_str()));
        FourAxisResearch::WriteSummary(finish, finishP, path((prefix + "finish.txt").c_str()));
        const auto p4 = path4dResult();
        const auto p4P = path4dParameters();
        FourAxisResearch::WriteCsv(p4, path((prefix + "p4.csv").c_str()));
        // One result yields two programs, one for each path kind, while the CSV and the summary
        // cover both kinds in a single file.
        FourAxisResearch::WriteGCode(p4, p4P, path((prefix + "p4-rough.nc").c_str()),
                                     Path4d::ToolpathKind::Roughing);
        FourAxisResearch::WriteGCode(p4, p4P, path((prefix + "p4-finish.nc").c_str()),
                                     Path4d::ToolpathKind::Finishing);
        FourAxisResearch::WriteSummary(p4, p4P, path((prefix + "p4.txt").c_str()));
    }

    // QTemporaryDir deletes the folder and its contents when the fixture is destroyed, also after
    // a failed check.
    QTemporaryDir folder_;
};

// Reviewed by hand against the file layouts; the lines that matter most
// are also asserted on their own below.
const char* const kFourCsv =
    R"golden(index,layer,motion,cc_x,cc_y,cc_z,cl_x,cl_y,cl_z,dir_x,dir_y,dir_z,angle_deg,angle_unwrapped_deg
0,3,cut,1.000000,2.000000,3.000000,1.500000,2.000000,3.000000,1.000000,0.000000,0.000000,0.000000,0.000000
1,3,transfer,0.000000,1.000000,3.000000,-0.000000,1.500000,3.000000,-0.000000,1.000000,0.000000,90.000000,90.000000
2,3,retract,0.000000,1.000000,3.500000,0.250000,1.750000,3.500000,0.877583,0.479426,0.000000,28.647890,388.647919
3,4,unknown,0.000000,0.000000,4.000000,0.000000,0.000000,4.000000,-1.000000,-0.000000,0.000000,180.000000,-180.000000
)golden";

// Coordinates and angles have five decimals, the times and lengths in the header three. The A word
// is the unwrapped angle in degrees: 6.2831855 + 0.5 radians gives A388.64792, where the wrapped
// angle would give about 28.648 and send the axis back a full turn. The sign of a negative zero is
// kept, as in X-0.00000.
const char* const kFourProgram = R"golden(; Simultaneous four-axis research toolpath
; CL coordinates are in the planning/workpiece frame.
; Calibrate axis signs, rotary zero and fixture offsets before machining.
; Planning time seconds: 1.235
; OpenMP workers: 4
; Tool length mm: 40.000
G21
G90
G94
G1 X1.50000 Y2.00000 Z3.00000 A0.00000 F800.00000
G0 X-0.00000 Y1.50000 Z3.00000 A90.00000
G0 X0.25000 Y1.75000 Z3.50000 A388.64792
G0 X0.00000 Y0.00000 Z4.00000 A-180.00000
M30
)golden";

// Key and value lines come first, then a small table with one row for each layer. Lengths have six
// decimals, counts none.
const char* const kFourSummary = R"golden(connection_strategy=pc_path4d_closed_contours
orientation_mode=forced
requested_slice_direction=0.000000,0.000000,1.000000
selected_rotation_axis=0.000000,0.000000,1.000000
planning_translation=0.500000,-0.250000,0.000000
layer_height_mm=0.500000
atomic_spacing_mm=0.250000
direction_step_deg=5
tool_tip_radius_mm=1.000000
tool_shank_radius_mm=2.000000
tool_length_mm=40.000000
retract_distance_mm=5.000000
min_mds_segment_length_mm=4.000000
min_mds_segment_atoms=5
tool_pose_count=4
layer,contours,atomic_segments,unmachinable,raw_path_segments,filtered_short_segments,filtered_short_cut_length_mm,path_segments,transfers,retracts,side_switches,transfer_length_mm,rotary_travel_deg
3,1,40,2,4,1,0.750000,3,2,1,1,12.500000,180.000000
)golden";

// The layer column holds the pose's Slice; OffsetLevel is not written. The index runs on across
// both kinds, so the finishing pose is number 3 and does not start again at 0.
const char* const kPath4dCsv =
    R"golden(index,layer,path_kind,motion,cc_x,cc_y,cc_z,cl_x,cl_y,cl_z,dir_x,dir_y,dir_z,angle_deg,angle_unwrapped_deg
0,0,roughing,cut,2.000000,4.000000,1.000000,3.000000,4.000000,1.000000,0.968912,0.247404,0.000000,14.323945,14.323945
1,0,roughing,transfer,2.000000,4.000000,6.000000,3.000000,4.000000,6.000000,0.968912,0.247404,0.000000,14.323945,14.323945
2,0,roughing,cut,5.000000,8.000000,1.000000,6.000000,8.000000,1.000000,0.877583,0.479426,0.000000,28.647890,28.647890
3,1,finishing,cut,0.000000,0.000000,2.000000,1.000000,0.000000,2.000000,1.000000,0.000000,0.000000,0.000000,0.000000
)golden";

// The first pose appears twice, as a G0 to reach it and then as a G1 with the feed, so that the
// rapid approach and the cut are separate moves. Later poses are written once. The segment spacing
// and the safe clearance are not set by the builders above, so this text also pins values that
// come from elsewhere.
const char* const kPath4dRoughing = R"golden(; Simultaneous four-axis research toolpath (roughing)
; CL coordinates are in the planning/workpiece frame.
; Calibrate axis signs, rotary zero and fixture offsets before machining.
; Planning time seconds: 2.500
; Finishing processing seconds: 1.000
; Roughing generation seconds: 0.000
; Roughing assembly seconds: 0.000
; Roughing surface seconds: 0.000
; Roughing grid seconds: 0.000
; Roughing path search seconds: 0.000
; OpenMP workers: 2
; Tool length mm: 40.000
; Finishing tool radius mm: 1.000
; Roughing tool radius mm: 3.000
; Cylinder stock radius mm: 12.000
; Cylinder stock cutter radius mm: 15.002
; Roughing segment spacing mm: 0.200
; Roughing safe clearance mm: 1.000
; Roughing radial layers: 2
; Roughing outer A samples per circle: 90
; Roughing inner A samples per circle: 60
; Roughing angular milling spacing mm: 0.800
; Roughing covered cells: 100
; Roughing obstacle cells: 7
; Roughing unreachable cells: 3
; Roughing retract components: 1
; Roughing strategy: axial
;@KSW|TOOL|number=1|id=four_axis_cylindrical|name=Roughing Tool|type=Flat End|handlediameter=6.000|sticklength=40.000|shoulderlength=40.000|flutelength=40.000|diameter=6.000|tipdiameter=6.000|cornerradius=0.000|angle=0.000|halfAngle=0.000
G21
G90
G94
T1 M6
;@KSW|RADIAL_LAYER|index=0|radius=5.00000
;@KSW|PATH|kind=roughing
G0 X3.00000 Y4.00000 Z1.00000 A14.32395
G1 X3.00000 Y4.00000 Z1.00000 A14.32395 F900.00000
G0 X3.00000 Y4.00000 Z6.00000 A14.32395
;@KSW|RADIAL_LAYER|index=1|radius=10.00000
G1 X6.00000 Y8.00000 Z1.00000 A28.64789 F900.00000
M30
)golden";

// The header repeats the whole roughing block even though no roughing move follows. What differs
// is the kind in the title, the tool line, the missing radial layer marks and the moves, which
// hold the finishing pose alone.
const char* const kPath4dFinishing = R"golden(; Simultaneous four-axis research toolpath (finishing)
; CL coordinates are in the planning/workpiece frame.
; Calibrate axis signs, rotary zero and fixture offsets before machining.
; Planning time seconds: 2.500
; Finishing processing seconds: 1.000
; Roughing generation seconds: 0.000
; Roughing assembly seconds: 0.000
; Roughing surface seconds: 0.000
; Roughing grid seconds: 0.000
; Roughing path search seconds: 0.000
; OpenMP workers: 2
; Tool length mm: 40.000
; Finishing tool radius mm: 1.000
; Roughing tool radius mm: 3.000
; Cylinder stock radius mm: 12.000
; Cylinder stock cutter radius mm: 15.002
; Roughing segment spacing mm: 0.200
; Roughing safe clearance mm: 1.000
; Roughing radial layers: 2
; Roughing outer A samples per circle: 90
; Roughing inner A samples per circle: 60
; Roughing angular milling spacing mm: 0.800
; Roughing covered cells: 100
; Roughing obstacle cells: 7
; Roughing unreachable cells: 3
; Roughing retract components: 1
; Roughing strategy: axial
;@KSW|TOOL|number=1|id=four_axis_cylindrical|name=Finishing Tool|type=Ball End|handlediameter=4.000|sticklength=40.000|shoulderlength=40.000|flutelength=40.000|diameter=4.000|tipdiameter=2.000|cornerradius=1.000|angle=0.000|halfAngle=0.000
G21
G90
G94
T1 M6
;@KSW|PATH|kind=finishing
G0 X1.00000 Y0.00000 Z2.00000 A0.00000
G1 X1.00000 Y0.00000 Z2.00000 A0.00000 F900.00000
M30
)golden";

// The table has no raw or filtered segment columns, unlike the contour planners' summary, so its
// path_segments follows directly after unmachinable. A reader of both files has to go by the
// column names, not by position.
const char* const kPath4dSummary = R"golden(connection_strategy=figure9_endpoint_tsp
orientation_mode=forced
requested_slice_direction=1.000000,0.000000,0.000000
selected_rotation_axis=1.000000,0.000000,0.000000
planning_translation=0.000000,0.000000,-2.000000
layer_height_mm=0.500000
atomic_spacing_mm=0.250000
direction_step_deg=5
tool_tip_radius_mm=1.000000
tool_shank_radius_mm=2.000000
roughing_tool_radius_mm=3.000000
tool_length_mm=40.000000
retract_distance_mm=5.000000
roughing_enabled=1
roughing_strategy=axial
cylinder_stock_radius_mm=12.000000
cylinder_stock_cutter_radius_mm=15.002000
roughing_finish_allowance_mm=0.000000
roughing_stepover_mm=1.500000
roughing_segment_spacing_mm=0.200000
roughing_safe_clearance_mm=1.000000
roughing_radial_layer_count=2
roughing_angle_sample_count=90
roughing_minimum_angle_sample_count=60
roughing_angular_milling_spacing_mm=0.800000
roughing_covered_cell_count=100
roughing_obstacle_cell_count=7
roughing_unreachable_cell_count=3
roughing_retract_component_count=1
roughing_pose_count=3
finishing_pose_count=1
tool_pose_count=4
finishing_processing_seconds=1.000000
roughing_generation_seconds=0.000000
roughing_assembly_seconds=0.000000
roughing_surface_seconds=0.000000
roughing_grid_seconds=0.000000
roughing_path_search_seconds=0.000000
layer,contours,atomic_segments,unmachinable,path_segments,transfers,retracts,side_switches,transfer_length_mm,rotary_travel_deg
0,1,20,0,2,1,0,0,5.000000,90.000000
)golden";

TEST_F(ResearchWriters, FilesMatchTheirGoldenTexts)
{
    writeAll("");
    // Ten files against seven texts: the three finish files reuse those of the four files.
    const std::pair<const char*, const char*> files[] = {
        {"four.csv", kFourCsv},
        {"four.nc", kFourProgram},
        {"four.txt", kFourSummary},
        {"finish.csv", kFourCsv},
        {"finish.nc", kFourProgram},
        {"finish.txt", kFourSummary},
        {"p4.csv", kPath4dCsv},
        {"p4-rough.nc", kPath4dRoughing},
        {"p4-finish.nc", kPath4dFinishing},
        {"p4.txt", kPath4dSummary},
    };
    for (const auto& [name, golden] : files) {
        SCOPED_TRACE(name);
        // A std::string against a C string compares the characters, not the pointers. The check is
        // non-fatal, so one run lists each file that differs, named by the trace.
        EXPECT_EQ(readWholeFile(path(name)), golden);
    }
}

TEST_F(ResearchWriters, KeyLinesOfTheLayouts)
{
    writeAll("");
    const std::string program = readWholeFile(path("four.nc"));
    // Two pi and a half radians stay unwrapped in the program.
    EXPECT_NE(program.find(" A388.64792\n"), std::string::npos);
    // The leading line break ties the match to the start of a line, and the minus sign must
    // survive on a zero coordinate.
    EXPECT_NE(program.find("\nG0 X-0.00000 Y1.50000"), std::string::npos);
    // The summary puts path_segments after the three filtering columns.
    EXPECT_NE(readWholeFile(path("four.txt")).find("\n3,1,40,2,4,1,0.750000,3,"),
              std::string::npos);
    // Only the roughing program marks radial layers; the first roughing pose
    // announces its layer before the path line and is written twice.
    const std::string rough = readWholeFile(path("p4-rough.nc"));
    EXPECT_LT(rough.find(";@KSW|RADIAL_LAYER|index=0"), rough.find(";@KSW|PATH|kind=roughing"));
    EXPECT_EQ(readWholeFile(path("p4-finish.nc")).find("RADIAL_LAYER"), std::string::npos);
}

TEST_F(ResearchWriters, EmptyResultsWriteHeadersOnly)
{
    // A default-made result has no poses and no statistics.
    const FourAxisContours::PlanningResult empty;
    FourAxisResearch::WriteCsv(empty, path("empty.csv"));
    // For the contour planners an empty path still gives a complete program; a Path4d program of a
    // kind without poses is refused instead, as the next test shows.
    FourAxisResearch::WriteGCode(empty, contourParameters<FourAxisContours::PlannerParameters>(),
                                 path("empty.nc"));
    EXPECT_EQ(readWholeFile(path("empty.csv")),
              "index,layer,motion,cc_x,cc_y,cc_z,cl_x,cl_y,cl_z,dir_x,dir_y,dir_z,angle_deg,"
              "angle_unwrapped_deg\n");
    const std::string program = readWholeFile(path("empty.nc"));
    // Four lines of three characters and a line break make the 16 characters taken from the end,
    // so no move can stand between G94 and M30.
    EXPECT_EQ(program.substr(program.size() - 16), "G21\nG90\nG94\nM30\n");
    // Six comment lines, the three mode lines and M30.
    EXPECT_EQ(std::count(program.begin(), program.end(), '\n'), 10);
}

TEST_F(ResearchWriters, AProgramOfAKindWithoutPosesIsNotWritten)
{
    Path4d::RoughingPlanningResult r = path4dResult();
    // FinishingPoseCount still says 1 after this, so the refusal must come from looking at the
    // poses themselves and not from the stored count.
    r.Poses.resize(3); // roughing poses only
    const std::string target = path("finish.nc");
    try {
        FourAxisResearch::WriteGCode(r, path4dParameters(), target,
                                     Path4d::ToolpathKind::Finishing);
        FAIL() << "written";
    } catch (const std::runtime_error& e) {
        // The message ends with the target path, which tells the caller which of several programs
        // was refused.
        EXPECT_EQ(std::string(e.what()), "Requested toolpath kind has no poses: " + target);
    }
    // A refused write must not leave an empty or half-written program that could be taken for a
    // real one.
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(ResearchWriters, AFolderThatDoesNotExistIsReported)
{
    // The parent folder is missing, so opening the file fails, and the writers are expected not to
    // create it.
    const std::string missing = path("no-such-folder/out");
    const auto four = contourResult<FourAxisContours::PlanningResult>();
    const auto fourP = contourParameters<FourAxisContours::PlannerParameters>();
    // Each entry pairs the start of the expected message with the write that should raise it. The
    // lambdas hold references to four, fourP and missing, which are declared earlier and so
    // outlive the table.
    const std::pair<std::string, std::function<void()>> writes[] = {
        {"Unable to write CSV file: ", [&] { FourAxisResearch::WriteCsv(four, missing); }},
        {"Unable to write G-code file: ",
         [&] { FourAxisResearch::WriteGCode(four, fourP, missing); }},
        {"Unable to write summary file: ",
         [&] { FourAxisResearch::WriteSummary(four, fourP, missing); }},
        {"Unable to write CSV file: ",
         [&] { FourAxisResearch::WriteCsv(path4dResult(), missing); }},
        {"Unable to write G-code file: ",
         [&] {
             // Roughing poses exist in this result, so the failure met here is the file and not a
             // kind without poses.
             FourAxisResearch::WriteGCode(path4dResult(), path4dParameters(), missing,
                                          Path4d::ToolpathKind::Roughing);
         }},
        {"Unable to write summary file: ",
         [&] { FourAxisResearch::WriteSummary(path4dResult(), path4dParameters(), missing); }},
    };
    for (const auto& [message, write] : writes) {
        SCOPED_TRACE(message);
        try {
            write();
            // Non-fatal, so one writer that does not throw does not hide the results of the
            // others.
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message + missing);
        }
    }
}

// The number text never follows the locale: under a comma-decimal locale
// every file has the same bytes.
TEST_F(ResearchWriters, SameBytesUnderACommaLocale)
{
    // The reference set is written before the locale is touched.
    writeAll("c-");
    // Copied into a string at once, because the text setlocale returns may be overwritten by its
    // next call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::locale previous;
    // A null result means the locale is not installed and nothing was changed, so the test can
    // stop here with nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // Sets the global C++ locale, which streams created afterwards take up; the call above set the
    // C one used by the printf family. A writer that follows either of them would print 1,5 for
    // 1.5 and break the comma-separated columns.
    previous = std::locale::global(std::locale("de_DE.UTF-8"));
    writeAll("de-");
    // The C++ locale goes back first, since setting a named global locale also sets the C one; the
    // saved C setting is then put back last and has the final word. Both are restored before the
    // comparisons, so the later tests of this process run as they would without this one.
    std::locale::global(previous);
    std::setlocale(LC_ALL, before.c_str());
    // The finish files are left out because they come from the same writers and the same values as
    // the four files.
    for (const char* name :
         {"four.csv", "four.nc", "four.txt", "p4.csv", "p4-rough.nc", "p4-finish.nc", "p4.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readWholeFile(path((std::string("de-") + name).c_str())),
                  readWholeFile(path((std::string("c-") + name).c_str())));
    }
}

} // namespace
