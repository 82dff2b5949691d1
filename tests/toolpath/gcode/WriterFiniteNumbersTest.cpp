// Every G-code writer against the numbers a controller cannot run: a tiny,
// a huge and a negative-zero value come out as plain decimals, and a NaN or
// an infinity in a coordinate, feed, power or angle is refused before any
// line is written or any state of the job changes.
#include "toolpath/gcode/JobAssembly.h"

#include "model/Pocket2DPath.h"
#include "model/RotationV4DPath.h"
#include "model/Tool.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/PlaneGeometry.h"
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brenwick::test::makeToolpath;
using brenwick::test::millingParam;

// Where the odd value goes: a coordinate of the second move, or a setting.
enum class Slot {
    // In the toolpaths this is the X of vertex 1; the picture and single-point writers put it in a
    // corner or a point instead.
    Coordinate,
    Feed,
    // Spindle speed and laser power share one field of the record, so one slot serves both.
    Power,
    // Goes into the record's path angle, the value of vertex 1 and the geometry's rotary angle;
    // which of these a writer reads depends on the writer.
    Angle,
};

// Used only for the trace of a failed check; the return after the switch is for a value outside
// the enumeration.
const char* slotName(Slot slot)
{
    switch (slot) {
    case Slot::Coordinate:
        return "coordinate";
    case Slot::Feed:
        return "feed";
    case Slot::Power:
        return "power";
    case Slot::Angle:
        return "angle";
    }
    return "";
}

// The error names the move (vertex 1 carries the odd coordinate) or the
// setting.
std::string expectedMention(Slot slot, const std::string& setting)
{
    // The space after the number keeps "Move 1 " from matching "Move 10". A coordinate slot with a
    // text of its own, such as the picture corner, expects that text instead.
    return slot == Slot::Coordinate && setting.empty() ? "Move 1 " : setting;
}

// One row of the table of writers. A slot that the writer does not print is left out of its list,
// since an odd value there need be neither written nor refused.
struct Writer
{
    const char* name;
    // The slots the writer prints, each with the text its refusal must
    // hold (empty: the move's index).
    std::vector<std::pair<Slot, std::string>> printed;
    // Takes the generator by reference, so that the test can look at its state after the call,
    // also when the call throws.
    std::function<std::string(GCodeGenerator&, Slot, double)> write;
};

// The tests' values survive the narrowing: 1e-7 and 1e16 lie within the range of a float, negative
// zero keeps its sign, and NaN and the infinities stay what they are.
float asFloat(double v)
{
    return static_cast<float>(v);
}

// A milling record carrying `v` in the slot's setting.
ContourParam recordWith(Slot slot, double v, bool laser = false)
{
    ContourParam param = millingParam();
    // The laser settings come before the slot's value, so for the power slot the odd value
    // replaces the 20 and not the other way round.
    if (laser) {
        param.toolType = -1;
        param.spindleSpeed = 20.0f;
    }
    // A coordinate slot matches none of these branches: the record stays finite and the odd value
    // is in the geometry alone.
    if (slot == Slot::Feed)
        param.feedRate = asFloat(v);
    else if (slot == Slot::Power)
        param.spindleSpeed = asFloat(v);
    else if (slot == Slot::Angle)
        param.pathAngle = v;
    return param;
}

// Three cutting moves at depth -1; the second's X carries `v` for a
// coordinate slot. `pairs` gives the segment form (two points per move).
std::unique_ptr<GCodeGeometry> toolpathWith(Slot slot, double v, bool pairs)
{
    // For the other slots X is an ordinary 4, so a refusal can only be due to the setting under
    // test.
    const float x = slot == Slot::Coordinate ? asFloat(v) : 4.0f;
    std::vector<brenwick::test::PathVertexSpec> spec = {
        {{0, 0, -1}}, {{x, 3, -1}}, {{8, 3, -1}}, {{8, 6, -1}}};
    // The point with the odd X stands twice, as the end of the first segment and the start of the
    // second, so the two segments join. Vertex 1 is still the first place where it occurs, which
    // keeps "Move 1 " right for both forms.
    if (pairs)
        spec = {{{0, 0, -1}}, {{x, 3, -1}}, {{x, 3, -1}}, {{8, 6, -1}}};
    auto geometry = makeToolpath(spec);
    for (std::size_t i = 0; i < spec.size(); ++i) {
        // Only vertex 1 gets the odd angle; the others hold 30, so a writer has to look beyond the
        // first vertex to find it.
        geometry->vertexValues.push_back(slot == Slot::Angle && i == 1 ? v : 30.0);
        geometry->vertexFlags.push_back(0);
    }
    // makeToolpath has already added one code per vertex, so they are replaced here and not
    // appended, which keeps the list as long as the positions.
    geometry->vertexCodes.assign(spec.size(), 0);
    if (slot == Slot::Angle)
        geometry->rotary.rotaryAngle = v;
    return geometry;
}

// Three black pixels and a white one at the top right, so the picture has both dark and light to
// engrave. A new QImage has undefined pixels, hence the fill before the single pixel is set.
QImage darkPicture()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    return image;
}

// Each entry builds its geometry and record anew for every call, so nothing of one odd value is
// left for the next. The temporary geometry lives until the writer has returned, which makes the
// bare pointer from get() valid for the call.
std::vector<Writer> allWriters()
{
    // The empty text makes expectedMention() ask for the move's index.
    const std::pair<Slot, std::string> coordinate{Slot::Coordinate, ""};
    const std::pair<Slot, std::string> feed{Slot::Feed, "feed rate"};
    const std::pair<Slot, std::string> power{Slot::Power, "spindle speed or laser power"};
    const std::pair<Slot, std::string> rotary{Slot::Angle, "rotary position"};
    return {
        {"milling",
         {coordinate, feed, power, rotary},
         [](GCodeGenerator& w, Slot s, double v) {
             return w.getGCode(toolpathWith(s, v, false).get(), recordWith(s, v), true);
         }},
        {"arc-fitted",
         {coordinate, feed, power, rotary},
         [](GCodeGenerator& w, Slot s, double v) {
             // The arc-fitting rows get the segment form, two points per move, unlike the milling
             // row.
             return w.getGCodeToArc(toolpathWith(s, v, true).get(), recordWith(s, v), true);
         }},
        {"arc-fitted laser",
         {coordinate, feed, power},
         [](GCodeGenerator& w, Slot s, double v) {
             return w.getGCodeToArc(toolpathWith(s, v, true).get(), recordWith(s, v, true), true);
         }},
        {"relief",
         {coordinate, feed, power, rotary},
         [](GCodeGenerator& w, Slot s, double v) {
             return w.getGCodeRelief(toolpathWith(s, v, false).get(), recordWith(s, v), true);
         }},
        {"rotary V-relief",
         {coordinate, feed, power, {Slot::Angle, "rotary angle"}},
         [](GCodeGenerator& w, Slot s, double v) {
             // The angle here is the geometry's rotary angle.
             ContourParam param = s == Slot::Angle ? millingParam() : recordWith(s, v);
             // For the angle slot the record is a plain one, so the odd value reaches the writer
             // through the geometry alone and the refusal has to name the rotary angle.
             return w.getGCodeRotationVRelief(toolpathWith(s, v, false).get(), param, true);
         }},
        {"four-axis",
         {coordinate, feed, power, {Slot::Angle, "feed factor"}},
         [](GCodeGenerator& w, Slot s, double v) {
             // The A words come from whole codes; the feed factor is the
             // per-move number there.
             ContourParam param = s == Slot::Angle ? millingParam() : recordWith(s, v);
             // The box is fixed and finite whatever X is, so a NaN or huge coordinate comes in
             // through the moves and not through the bounds.
             return w.getGCodeForAaxis(toolpathWith(s, v, false).get(), param, true,
                                       glm::AABB(glm::vec3(0, -10, -10), glm::vec3(50, 10, 10)));
         }},
        {"laser image",
         {{Slot::Coordinate, "picture corner X"}, feed, power, rotary},
         [](GCodeGenerator& w, Slot s, double v) {
             // The odd value moves the whole picture. At 1e16 a float cannot resolve a step of 5,
             // so x + 5 equals x and the plane has no width; even then the numbers must be plain
             // decimals.
             const float x = s == Slot::Coordinate ? asFloat(v) : 1.0f;
             PlaneGeometry plane({x, 5, 0}, {x, 0, 0}, {x + 5, 0, 0}, {x + 5, 5, 0});
             ContourParam param = recordWith(s, v, true);
             param.contourType = 3;
             return w.getGCode(&plane, param, darkPicture(), true);
         }},
        {"laser vector",
         {coordinate, feed, power, rotary},
         [](GCodeGenerator& w, Slot s, double v) {
             // The same call as in the milling row; only the laser record, with its tool type of
             // -1, tells the two apart.
             return w.getGCode(toolpathWith(s, v, false).get(), recordWith(s, v, true), true);
         }},
        {"knife",
         {coordinate, feed, power, {Slot::Angle, "knife angle"}},
         [](GCodeGenerator& w, Slot s, double v) {
             // The knife's angle is taken from the geometry, so the record again stays plain for
             // that slot.
             ContourParam param = s == Slot::Angle ? millingParam() : recordWith(s, v);
             return w.getGCodeTangentialCut(toolpathWith(s, v, false).get(), param, true);
         }},
        {"older milling",
         {coordinate, feed, power},
         [](GCodeGenerator& w, Slot s, double v) {
             return w.getGCodeNew(toolpathWith(s, v, false).get(), recordWith(s, v), true);
         }},
        {"segment program",
         {coordinate, feed},
         [](GCodeGenerator& w, Slot s, double v) {
             return w.get(toolpathWith(s, v, true).get(), recordWith(s, v));
         }},
        {"laser point list",
         {{Slot::Coordinate, "Move 1 "}},
         [](GCodeGenerator& w, Slot, double v) {
             // This overload takes bare points and no record, so there is no setting to spoil and
             // the slot is ignored. The odd X belongs to the second point, index 1.
             return w.get(
                 std::vector<std::vector<glm::vec3>>{{{0, 0, 0}, {asFloat(v), 0, 2}, {4, 0, 2}}});
         }},
        {"laser line",
         {{Slot::Coordinate, "laser point X"}},
         [](GCodeGenerator& w, Slot, double v) {
             // The line is written into a string of the caller, and the value arrives as a double
             // without narrowing. A single point has no move index, so its row expects the name of
             // the coordinate.
             std::string out;
             w.WriteGcodeString2(out, v, 2.0, 100);
             return out;
         }},
    };
}

// A number word that a controller reads as meant: digits with at most one
// point, no exponent, no "nan" or "inf", and no zero with a minus sign.
std::string firstBadNumber(const std::string& program)
{
    // A digit or a point must stand right before the e, so "1e+16" is caught while a separate word
    // such as E3 after a blank is not.
    static const std::regex exponent("[0-9.][eE][-+]?[0-9]");
    // Matches anywhere in the text, comments and names included: a tool called "Info" would count
    // as a bad number. Names used in these tests must avoid both letter groups.
    static const std::regex notANumber("nan|inf", std::regex::icase);
    // The lookahead rejects a match that is followed by a further digit or point: "-0" and
    // "-0.000" are caught, while "-0.5" and "-0.05" are good numbers and pass.
    static const std::regex negativeZero("-0(\\.0*)?(?![0-9.])");
    std::smatch match;
    // The patterns are tried in turn, so the text returned is the first hit of the first pattern
    // that matches, not always the earliest bad number in the program.
    for (const std::regex* bad : {&exponent, &notANumber, &negativeZero}) {
        if (std::regex_search(program, match, *bad))
            return match.str();
    }
    // Empty means that none was found, which is what the callers compare with.
    return {};
}

// Copies the listed fields of a generator into doubles, so that its state before and after a
// refused call can be compared. A field that is not in the list is not watched; one added to the
// generator has to be added here too.
struct StateSnapshot
{
    explicit StateSnapshot(const GCodeGenerator& w)
        : values{static_cast<double>(w.lastToolNumber),
                 w.lastSpindle,
                 w.currentZ,
                 w.lastFeed,
                 w.lastX,
                 w.lastY,
                 w.lastZ,
                 w.laserMode ? 1.0 : 0.0,
                 w.laserProgramCutting ? 1.0 : 0.0,
                 w.laserProgramLastPoint.x,
                 w.laserProgramLastPoint.y,
                 w.entryPosition.x,
                 w.entryReturnZ}
    {
    }
    // The comparison is exact. A NaN equals nothing, so one that slipped into a watched field
    // makes the snapshots differ, as it should.
    bool operator==(const StateSnapshot& other) const { return values == other.values; }
    std::vector<double> values;
};

// A writer in the middle of a job: a tool in the spindle, a feed, a point.
GCodeGenerator midJobWriter()
{
    // The values differ from those of millingParam(): tool 7 against 1, spindle 9000 against
    // 12000, feed 700 against 1500. A writer that stored the new job's values before refusing it
    // would therefore show in the snapshot.
    GCodeGenerator w;
    w.lastToolNumber = 7;
    w.lastSpindle = 9000.0f;
    w.currentZ = 3.0f;
    w.lastFeed = 700.0f;
    w.lastX = 2.0f;
    w.lastY = 1.0f;
    w.lastZ = 3.0f;
    return w;
}

TEST(WriterFiniteNumbers, EveryWriterWritesPlainDecimalsOrRefusesBeforeWriting)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each value tempts a formatter in its own way: 1e-7 and 1e16 into an exponent, -0.0 into a
    // minus sign on zero, and -1e-7 into the same once it is rounded to a few decimals.
    const std::vector<double> printable = {1e-7, 1e16, -0.0, -1e-7};
    const std::vector<double> refused = {nan, inf, -inf};
    for (const Writer& writer : allWriters()) {
        for (const auto& [slot, mention] : writer.printed) {
            SCOPED_TRACE(std::string(writer.name) + ", " + slotName(slot));
            for (double v : printable) {
                SCOPED_TRACE(v);
                // A successful run moves the writer's state on, so every value starts from a new
                // writer in the middle of a job.
                GCodeGenerator w = midJobWriter();
                std::string program;
                ASSERT_NO_THROW(program = writer.write(w, slot, v));
                EXPECT_EQ(firstBadNumber(program), "") << program;
            }
            for (double v : refused) {
                SCOPED_TRACE(v);
                GCodeGenerator w = midJobWriter();
                const StateSnapshot before(w);
                try {
                    writer.write(w, slot, v);
                    // Reached only if the writer returned normally. The handler takes
                    // std::invalid_argument alone; an exception of another type is not accepted as
                    // a refusal.
                    ADD_FAILURE() << "not refused";
                } catch (const std::invalid_argument& error) {
                    EXPECT_NE(std::string(error.what()).find(expectedMention(slot, mention)),
                              std::string::npos)
                        << error.what();
                }
                // Checked after the handler, when the exception has left the writer: nothing of
                // the refused program may remain in the fields watched.
                EXPECT_TRUE(StateSnapshot(w) == before);
            }
        }
    }
}

// numberText() gives as many digits as the value needs and never an exponent, however long the
// result: 1e16 becomes a 1 with sixteen zeros.
TEST(WriterFiniteNumbers, NumberTextIsAlwaysAPlainDecimal)
{
    const std::vector<std::pair<double, std::string>> cases = {
        {1e-7, "0.0000001"},
        {-1.5e-5, "-0.000015"},
        {1e16, "10000000000000000"},
        {-1.25e17, "-125000000000000000"},
        {-0.0, "0"},
        {12.5, "12.5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(gcode::numberText(value), text) << value;
    // As a double, 1e-7f is slightly more than 1e-7. The short text is right only if the digits
    // are chosen for the float and not for the widened value.
    EXPECT_EQ(gcode::floatText(1e-7f), "0.0000001");
    EXPECT_EQ(gcode::floatText(-0.0f), "0");
    // The same exception type that the writers' refusals are checked for above.
    EXPECT_THROW(gcode::numberText(std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_THROW(gcode::floatText(std::numeric_limits<float>::infinity()), std::invalid_argument);
}

// The sign is decided after rounding. With five decimals -1e-7 rounds to zero and loses its minus,
// while -2.5e-5 rounds to -0.00003 and keeps it.
TEST(WriterFiniteNumbers, FixedTextKeepsItsDecimalsAndNoSignOnZero)
{
    const std::vector<std::pair<double, std::string>> cases = {
        {1.5, "1.50000"},          {-1e-7, "0.00000"},    {-0.0, "0.00000"},
        {1e-7, "0.00000"},         {-2.5e-5, "-0.00003"}, {1e16, "10000000000000000.00000"},
        {-12.345678, "-12.34568"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(gcode::fixedText(value, 5), text) << value;
    // The number of decimals counts too: with two of them -0.004 is already zero and must not be
    // written as "-0.00".
    EXPECT_EQ(gcode::fixedText(-0.004, 2), "0.00");
    EXPECT_THROW(gcode::fixedText(std::numeric_limits<double>::quiet_NaN(), 5),
                 std::invalid_argument);
    EXPECT_THROW(gcode::fixedText(-std::numeric_limits<double>::infinity(), 5),
                 std::invalid_argument);
}

// The four-axis operation keeps the program its engine wrote (and the project
// file keeps it too): the export checks it before it makes a job of it.
TEST(WriterFiniteNumbers, JobExportRefusesAStoredFourAxisProgramAMachineCannotRun)
{
    // The accepted rows show what the check leaves alone. A semicolon line keeps its "nan" and a
    // comment in parentheses its "-0", while the words X-0 and A-0.00000 lose the minus but keep
    // their decimals.
    const struct
    {
        std::string stored;
        std::string exported; // empty: refused, with the line in the reason
        const char* line;
    } cases[] = {
        {";@KSW|TOOL|x=nan\nG0 X1 A0\nG1 X2.5 A90 F800\n",
         ";@KSW|TOOL|x=nan\nG0 X1 A0\nG1 X2.5 A90 F800\n", nullptr},
        {"G0 X-0 A-0.00000 (at -0)\nG1 X1\n", "G0 X0 A0.00000 (at -0)\nG1 X1\n", nullptr},
        {"G0 X1 A0\nG1 Xnan A90\n", "", "Line 2 "},
        {"G0 X1 A0\nG1 X1 Ainf\n", "", "Line 2 "},
        {"G0 X1e+16 A0\n", "", "Line 1 "},
        {"G0 X1 A0\nG1 X\n", "", "Line 2 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stands in for the engine and hands over the row's text as its program. The calculator
        // belongs to the class and not to one object, and it holds a reference to the row, so it
        // must not be used once the loop is over.
        RotationV4DPath::setCalculator([&c](RotationV4DPath&, std::string& program, QString&) {
            program = c.stored;
            return true;
        });
        RotationV4DPath fourAxis;
        fourAxis.setPathName("Rotary job");
        fourAxis.initializeStageTools();
        ASSERT_EQ(fourAxis.calculate(), 0);
        fourAxis.setPathState(PathState::Success);
        // The stored program goes out by two ways, within a whole job and as one operation on its
        // own, and both have to apply the same check. Only the whole job puts the header "H" and a
        // line end in front.
        const JobExport::Job job = JobExport::assemble({&fourAxis}, "H", false, false, {});
        const JobExport::Job alone = JobExport::operationProgram(fourAxis, false, {});
        if (c.line == nullptr) {
            EXPECT_EQ(job.text, "H\n" + c.exported);
            EXPECT_EQ(alone.text, c.exported);
            EXPECT_TRUE(job.error.isEmpty()) << job.error.toStdString();
            continue;
        }
        // A refusal leaves no text at all, not even the header, and the reason names both the kind
        // of program and the line.
        for (const JobExport::Job& refused : {job, alone}) {
            EXPECT_EQ(refused.text, "");
            EXPECT_TRUE(refused.error.contains("4-axis program")) << refused.error.toStdString();
            EXPECT_TRUE(refused.error.contains(c.line)) << refused.error.toStdString();
        }
    }
    // Takes the calculator away again, since it refers to a row of this test's table and would
    // otherwise stay set for later tests.
    RotationV4DPath::setCalculator(nullptr);
}

// The job export: a refused toolpath makes no job at all, with the
// operation and the move in the reason.
TEST(WriterFiniteNumbers, JobExportMakesNoJobFromANonFiniteMove)
{
    // Owns the meshes for the whole test; the lookup below hands out bare pointers into it, so it
    // has to outlive every assemble() call.
    std::map<std::string, std::unique_ptr<Mesh>> meshes;
    auto add = [&](std::unique_ptr<GCodeGeometry> geometry) {
        auto mesh = std::make_unique<Mesh>(geometry.release(), nullptr, MeshType::Toolpath);
        // The id is copied before the mesh moves into the map, because the local pointer is null
        // after the move.
        const std::string id = mesh->uuid;
        meshes[id] = std::move(mesh);
        return id;
    };
    // The good toolpath holds a huge but finite coordinate, so the export has to tell a number
    // that is hard to print from one that cannot be printed.
    const std::string good = add(toolpathWith(Slot::Coordinate, 1e16, false));
    const std::string bad =
        add(toolpathWith(Slot::Coordinate, std::numeric_limits<double>::quiet_NaN(), false));
    JobExport::Sources sources;
    // An id that is not in the map gives a null pointer, and looking it up adds no entry.
    sources.findMesh = [&](const std::string& id) -> Mesh* {
        const auto found = meshes.find(id);
        return found == meshes.end() ? nullptr : found->second.get();
    };
    auto pocket = std::make_unique<Pocket2DPath>();
    pocket->setType(PathType::Pocket2D);
    pocket->setPathName("Pocket");
    auto* tool = new Tool();
    tool->setToolName("Flat 3");
    tool->setToolNumber(1);
    tool->setFeedrate(1000);
    pocket->appendTool(tool);

    // Runs with and without arc fitting, since the export has to refuse the bad move either way.
    for (const bool arcs : {false, true}) {
        pocket->setMapGcodeMeshesUuid({{0, {good}}});
        const JobExport::Job job = JobExport::assemble({pocket.get()}, "", false, arcs, sources);
        EXPECT_TRUE(job.error.isEmpty()) << job.error.toStdString();
        EXPECT_EQ(firstBadNumber(job.text), "");

        // The good toolpath comes first, so its lines could already be written when the bad one is
        // met. The text must still be empty, not half a job.
        pocket->setMapGcodeMeshesUuid({{0, {good, bad}}});
        const JobExport::Job refused =
            JobExport::assemble({pocket.get()}, "", false, arcs, sources);
        EXPECT_EQ(refused.text, "");
        EXPECT_TRUE(refused.error.contains("Pocket")) << refused.error.toStdString();
        // The index counts within the bad toolpath: its second vertex is Move 1, although the good
        // toolpath has four vertices before it.
        EXPECT_TRUE(refused.error.contains("Move 1 ")) << refused.error.toStdString();
    }
}

} // namespace
