// The job header's TOOL record says what the cutter is, over generated
// cutters of every kind whose library fields disagree with their kind: a
// corner radius only where the kind has a rounded corner, and a length
// out of the holder no shorter than the shoulder and flutes.
#include "toolpath/gcode/JobHeader.h"

#include "cutsim/CNC.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

cutsim::CNCToolInfo recordOf(const Tool& cutter)
{
    JobHeaderProject project;
    project.length = 100.0;
    project.width = 60.0;
    project.height = 20.0;
    Pocket2DPath path;
    path.setType(PathType::Pocket2D);
    path.setPathName("P");
    path.appendTool(new Tool(cutter));
    const std::string job = buildJobHeader(project, {&path}) + "G0 X0 Y0 Z5\n";
    cutsim::CNC program(job, "job.nc", false, false, false, false);
    EXPECT_EQ(program.tools.size(), 1u);
    return program.tools.empty() ? cutsim::CNCToolInfo() : program.tools.front();
}

TEST(ToolRecordTrue, CornerAndLengthOutOfTheHolderFitTheKind)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> length(2.0, 40.0);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (int type = 0; type < 8; ++type) {
        for (int round = 0; round < 25; ++round) {
            Tool cutter;
            cutter.setToolNumber(1);
            cutter.setToolName("C");
            cutter.setToolType(type);
            const double diameter = 1.0 + 11.0 * share(random);
            cutter.setDiameter(diameter);
            cutter.setTipDiameter(diameter * share(random));
            const double corner = std::max(0.1, diameter / 2.0 * share(random));
            cutter.setCornerRadius(corner);
            const double flutes = length(random);
            const double shoulder = flutes + length(random) * share(random);
            const double stickout = length(random);
            cutter.setFluteLength(flutes);
            cutter.setShoulderLength(shoulder);
            cutter.setStickoutLength(stickout);
            SCOPED_TRACE(::testing::Message() << "kind " << type << " corner " << corner
                                              << " shoulder " << shoulder << " out " << stickout);
            const cutsim::CNCToolInfo record = recordOf(cutter);
            const bool rounded = type == 0 || type == 4 || type == 7;
            EXPECT_NEAR(record.cornerRadius, rounded ? corner : 0.0, 1e-4);
            EXPECT_GE(record.stickLength + 1e-4, record.shoulderLength);
            EXPECT_GE(record.stickLength + 1e-4, record.fluteLength);
            EXPECT_NEAR(record.stickLength, std::max(stickout, shoulder), 1e-4 * stickout);
            EXPECT_NEAR(record.shoulderLength, shoulder, 1e-4 * shoulder);
        }
    }
}

// The case a user met: a 6 mm flat end with a 1 mm corner left from a bull
// nose, 12 mm out of the holder under its 20 mm shoulder.
TEST(ToolRecordTrue, FlatEndUnderItsShoulder)
{
    Tool cutter;
    cutter.setToolNumber(1);
    cutter.setToolType(1);
    cutter.setDiameter(6.0);
    cutter.setCornerRadius(1.0);
    cutter.setFluteLength(15.0);
    cutter.setShoulderLength(20.0);
    cutter.setStickoutLength(12.0);
    const cutsim::CNCToolInfo record = recordOf(cutter);
    EXPECT_EQ(record.type, "flat end");
    EXPECT_FLOAT_EQ(record.cornerRadius, 0.0f);
    EXPECT_FLOAT_EQ(record.stickLength, 20.0f);
}

} // namespace

// A flat, ball or bull nose has no point and no tip: its record says 0 for
// them, as the shipped ones do, whatever a cutter made from another kind's
// defaults holds (a custom flat end kept 60 degrees and a 3.175 mm tip);
// the pointed kinds keep theirs.
TEST(ToolRecordWhatCuts, OnlyPointedKindsRecordAPointAndATip)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<double> share(0.05, 1.0);
    for (int type = 0; type < 8; ++type) {
        for (int round = 0; round < 10; ++round) {
            Tool cutter;
            cutter.setToolNumber(1);
            cutter.setToolName("C");
            cutter.setToolType(type);
            const double diameter = 1.0 + 11.0 * share(random);
            cutter.setDiameter(diameter);
            cutter.setFluteLength(10.0);
            const double tip = diameter * share(random);
            const double angle = 10.0 + 110.0 * share(random);
            cutter.setTipDiameter(tip);
            cutter.setAngle(angle);
            cutter.setHalfAngle(angle / 2.0);
            SCOPED_TRACE(::testing::Message() << "kind " << type << " angle " << angle);
            const cutsim::CNCToolInfo record = recordOf(cutter);
            const bool pointless = type == 0 || type == 1 || type == 4;
            EXPECT_NEAR(record.angle, pointless ? 0.0 : angle, 1e-3);
            EXPECT_NEAR(record.halfAngle, pointless ? 0.0 : angle / 2.0, 1e-3);
            EXPECT_NEAR(record.tipDiameter, pointless ? 0.0 : tip, 1e-3);
            EXPECT_NEAR(record.diameter, diameter, 1e-3);
        }
    }
}
