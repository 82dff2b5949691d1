// The four-axis program writers (finishing, middle tool, roughing) against
// the numbers a controller cannot run: a tiny, a large and a negative-zero
// coordinate come out as plain five-decimal numbers, never "-0.00000", and a
// NaN or an infinity is refused, naming its move, before any file is touched.
#include "tests/support/ProgramMoveLines.h"
#include "tests/support/fouraxis/BallOverCylinder.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "toolpath/fouraxis/finishing/FinishProgramBlocks.h"
#include "toolpath/fouraxis/finishing/FinishProgramWriter.h"
#include "toolpath/fouraxis/middle/MiddleToolStage4Connector.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace shapes = brenwick::test::fouraxis;

// Reads in binary so the bytes compare exactly. A file that cannot be opened gives an empty
// string, which the test below then sees as a program without G1.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each writer writes a short program, to `file`, whose every move carries
// `value` in one coordinate (so the first block prints it).
struct Writer
{
    const char* name;
    std::function<void(double value, const std::string& file)> write;
};

// The value sits in x on every pose, across the tool, which points along y. It is narrowed to
// float here, which keeps NaN, infinity and the sign of zero, and holds 1e8 exactly.
void writeFinishing(double value, const std::string& file)
{
    std::vector<ToolCollision::FinishLayerPose> route(3);
    route[0].position = {float(value), 25.0f, 10.0f};
    route[0].rapid = true;
    route[1].position = {float(value), 22.0f, 10.0f};
    route[2].position = {float(value), 22.0f, 12.0f};
    for (ToolCollision::FinishLayerPose& pose : route)
        pose.direction = {0.0f, 1.0f, 0.0f};
    FourAxisFinishing::WriteFinishProgram(route, file, shapes::sixMillimetreBall(), 800.0f, {}, {});
}

// Here the value stays a double up to the call, so no float rounding comes before the writer's own
// formatting.
void writeMiddle(double value, const std::string& file)
{
    const glm::dvec3 y(0, 1, 0);
    std::vector<Path4d::Stage4ConnectedSegment> segments(2);
    segments[0].start = {value, 10, 0};
    segments[0].end = {value, 10, 2};
    segments[0].rapid = true;
    // Starting where the rapid ends keeps the route unbroken and carries the value into the cut as
    // well.
    segments[1].start = segments[0].end;
    segments[1].end = {value, 10, 4};
    for (Path4d::Stage4ConnectedSegment& s : segments) {
        // The text and the flag state the same thing twice, so one is derived from the other to
        // keep them in agreement.
        s.motion = s.rapid ? "rapid" : "cut";
        s.direction = y;
    }
    ToolGeometry tool;
    tool.kind = 1;
    tool.variant = 1;
    tool.tipDiameter = 2.0;
    tool.shankDiameter = 4.0;
    tool.overallLength = 30.0;
    tool.cuttingLength = 10.0;
    Path4d::MiddleToolStage4Connector::WriteGCode(segments, file, tool, 1200.0, false);
}

// Unlike the other two, the tool points along x, so the value moves it along its own axis. No pose
// is a rapid.
void writeRoughing(double value, const std::string& file)
{
    CoarsePath4d::RoughingPlanningResult result;
    result.Poses.resize(3);
    result.Poses[0].ToolPosition = {float(value), 0.0f, 0.0f};
    result.Poses[1].ToolPosition = {float(value), 0.0f, 3.0f};
    result.Poses[2].ToolPosition = {float(value), 2.0f, 3.0f};
    for (CoarsePath4d::ToolPose& pose : result.Poses) {
        pose.Motion = CoarsePath4d::PoseMotion::Cut;
        pose.ToolDirection = {1.0f, 0.0f, 0.0f};
    }
    CoarsePath4d::RoughingPlannerParameters p;
    p.FeedRate = 1200.0f;
    p.ToolLength = 30.0f;
    p.RoughingToolRadius = 3.0f;
    p.RoughingTool.kind = 0;
    // Both diameters are 6, twice the radius of 3 given above, so the two descriptions of the tool
    // agree.
    p.RoughingTool.tipDiameter = p.RoughingTool.shankDiameter = 6.0;
    CoarsePath4d::Planner::WriteGCode(result, p, file, CoarsePath4d::ToolpathKind::Roughing, false);
}

// The test loops over this table, so a writer added here gets every value below.
const Writer kWriters[] = {
    {"finishing", writeFinishing},
    {"middle tool", writeMiddle},
    {"roughing", writeRoughing},
};

// The words of the motion lines whose number is not a plain decimal or is a
// negative zero.
std::vector<std::string> badWords(const std::string& program)
{
    // The whole number must match, so exponent forms such as 1e-07 and texts such as nan or inf
    // fail.
    static const std::regex plain("[+-]?[0-9]+(\\.[0-9]+)?");
    // Matches -0 and -0.00000 but not -0.00001, which is a genuine negative number.
    static const std::regex negativeZero("-0(\\.0*)?");
    std::vector<std::string> bad;
    for (const std::string& line : brenwick::test::programMoveTexts(program)) {
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            // Drops the leading letter: X-0.00000 leaves -0.00000. Extraction never yields an
            // empty word, so substr(1) cannot throw, and a lone letter leaves an empty number that
            // counts as bad.
            const std::string number = word.substr(1);
            if (!std::regex_match(number, plain) || std::regex_match(number, negativeZero))
                bad.push_back(word);
        }
    }
    return bad;
}

TEST(FourAxisWriterFiniteNumbers, EveryProgramWriterWritesPlainDecimalsOrRefusesBeforeWriting)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("program.gcode").toStdString();
    const shapes::ReportCapture capture; // the writers' timing lines stay out of the log
    for (const Writer& writer : kWriters) {
        // At five decimals 1e-7 rounds to zero, and -1e-7 would keep its minus sign under ordinary
        // formatting.
        for (const double value : {1e-7, -1e-7, -0.0, 1e8}) {
            SCOPED_TRACE(std::string(writer.name) + " writing " + std::to_string(value));
            // Without this, a writer that wrote nothing could pass on the program left by the
            // previous round.
            std::remove(file.c_str());
            writer.write(value, file);
            const std::string program = readAll(file);
            // An empty program has no bad words, so this check keeps the next one from passing on
            // nothing.
            EXPECT_NE(program.find("G1"), std::string::npos);
            EXPECT_EQ(badWords(program), std::vector<std::string>{});
        }
        for (const double value :
             {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity()}) {
            SCOPED_TRACE(std::string(writer.name) + " refusing " + std::to_string(value));
            // The temporary stream closes at the end of this statement, so the old text is on disk
            // before the writer runs.
            std::ofstream(file, std::ios::binary) << "old program\n";
            try {
                writer.write(value, file);
                // Records the failure without leaving the test, so the file's content is still
                // checked below.
                ADD_FAILURE() << "no exception";
            } catch (const std::invalid_argument& e) {
                // The first move already carries the value, so the refusal has to name index 0.
                EXPECT_NE(std::string(e.what()).find("Move 0 of the"), std::string::npos)
                    << e.what();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "not refused as an invalid argument: " << e.what();
            }
            EXPECT_EQ(readAll(file), "old program\n");
        }
    }
}

} // namespace
