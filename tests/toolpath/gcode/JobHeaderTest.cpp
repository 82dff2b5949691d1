// The structured header of a G-code job: the fixed lines, one TOOL line per
// distinct cutter in byte order, the TOOLPATH lines, the origin table, the
// number text and the values that could break a line.
#include "toolpath/gcode/JobHeader.h"

#include "base/AppSettings.h"
#include "model/LaserImagePath.h"
#include "model/Pocket2DPath.h"
#include "tests/toolpath/gcode/WriterFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brenwick::test::lines;
using Lines = std::vector<std::string>;

JobHeaderProject plateProject()
{
    JobHeaderProject project;
    project.machineId = "m-7";
    project.machineModel = "OV1";
    project.maxFeedRate = 3000.0;
    project.materialSpecId = "s-1";
    project.materialSpecName = "Oak 20";
    project.materialName = "Wood";
    project.materialCategory = "Hardwood";
    project.materialId = "u-9";
    project.stockShape = 1;
    project.length = 100.0;
    project.width = 60.0;
    project.height = 20.0;
    project.diameter = 50.0;
    project.originCode = 0;
    project.version = "2.4.1";
    return project;
}

std::unique_ptr<Tool> cutter(int number, const QString& name)
{
    auto tool = std::make_unique<Tool>();
    tool->setToolNumber(number);
    tool->setToolName(name);
    tool->setg_ID("g" + QString::number(number));
    return tool;
}

// Operations that own copies of the given cutters.
struct Operations
{
    Paths* add(PathType type, const QString& name, const std::vector<const Tool*>& tools,
               double seconds = 0.0)
    {
        std::unique_ptr<Paths> path;
        if (type == PathType::LaserImage)
            path = std::make_unique<LaserImagePath>();
        else
            path = std::make_unique<Pocket2DPath>();
        path->setType(type);
        path->setPathName(name);
        path->setEstimatedProcessingTime(seconds);
        for (const Tool* tool : tools)
            path->appendTool(new Tool(*tool));
        list.append(path.get());
        owned.push_back(std::move(path));
        return list.last();
    }
    QList<Paths*> list;
    std::vector<std::unique_ptr<Paths>> owned;
};

Lines startingWith(const Lines& all, const std::string& prefix)
{
    Lines found;
    for (const std::string& line : all)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

TEST(JobHeader, EmptyListGivesTheFixedLines)
{
    const std::string text = buildJobHeader(plateProject(), {});
    const Lines expected = {
        ";@KSW|BEGIN",
        ";@KSW|SCHEMA|v=1.0.0",
        ";@KSW|MACHINE|id=m-7|name=OV1",
        ";@KSW|MATERIAL|id=s-1|name3=Oak 20|name1=Wood|name2=Hardwood|uuid1=u-9",
        ";@KSW|STOCK|id=cuboid|length=100|width=60|height=20|diameter=50",
        ";@KSW|ORIGIN|id=0|type_name=topFrontLeft|x=-50|y=-30|z=10",
        ";@KSW|CAM|id=Brenwick|name=Brenwick|v=2.4.1",
        ";@KSW|UNIT|value=mm",
        ";@KSW|MAXFEEDRATE|value=3000",
        ";@KSW|TIME|seconds=0",
        ";@KSW|END",
    };
    EXPECT_EQ(lines(text), expected);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(JobHeader, SharedCutterGivesOneToolLineAndTwoToolpathLines)
{
    const auto flat = cutter(3, "Flat 6");
    flat->setDiameter(6.0);
    flat->setAngle(0.0);
    Operations ops;
    ops.add(PathType::Pocket2D, "Pocket", {flat.get()}, 60.0);
    ops.add(PathType::Contour2D, "Outline", {flat.get()}, 12.5);
    const Lines all = lines(buildJobHeader(plateProject(), ops.list));

    const Lines expectedTool = {
        ";@KSW|TOOL|number=3|id=g3|name=Flat 6|type=Flat End|handlediameter=3.175|"
        "sticklength=12|shoulderlength=12|flutelength=5|diameter=6|tipdiameter=0|"
        "cornerradius=0|angle=0|halfAngle=0"};
    EXPECT_EQ(startingWith(all, ";@KSW|TOOL|"), expectedTool);
    const Lines expectedPaths = {";@KSW|TOOLPATH|number=1|tool_number=3|name=Pocket",
                                 ";@KSW|TOOLPATH|number=2|tool_number=3|name=Outline"};
    EXPECT_EQ(startingWith(all, ";@KSW|TOOLPATH|"), expectedPaths);
    EXPECT_EQ(startingWith(all, ";@KSW|TIME|"), Lines{";@KSW|TIME|seconds=72.5"});

    // Order: MAXFEEDRATE, TOOL, TIME, TOOLPATH..., END.
    ASSERT_EQ(all.size(), 14u);
    EXPECT_EQ(all[8], ";@KSW|MAXFEEDRATE|value=3000");
    EXPECT_EQ(all[9], expectedTool[0]);
    EXPECT_EQ(all[10], ";@KSW|TIME|seconds=72.5");
    EXPECT_EQ(all[13], ";@KSW|END");
}

TEST(JobHeader, ToolLinesSortByTextAndKeepEveryVariant)
{
    const auto two = cutter(2, "B");
    const auto ten = cutter(10, "A");
    const auto tenWider = cutter(10, "A");
    tenWider->setDiameter(8.0);
    Operations ops;
    ops.add(PathType::Pocket2D, "P", {two.get(), ten.get()});
    ops.add(PathType::Pocket2D, "Q", {tenWider.get(), two.get()});
    const Lines tools =
        startingWith(lines(buildJobHeader(plateProject(), ops.list)), ";@KSW|TOOL|");
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0].rfind(";@KSW|TOOL|number=10|", 0), 0u);
    EXPECT_NE(tools[0].find("|diameter=3.175|"), std::string::npos);
    EXPECT_NE(tools[1].find("number=10|"), std::string::npos);
    EXPECT_NE(tools[1].find("|diameter=8|"), std::string::npos);
    EXPECT_EQ(tools[2].rfind(";@KSW|TOOL|number=2|", 0), 0u);
}

TEST(JobHeader, LaserOperationsGiveToolNumberZero)
{
    const auto laserTool = cutter(4, "Beam");
    laserTool->setToolType(2);
    const auto flat = cutter(1, "F");
    Operations ops;
    ops.add(PathType::LaserImage, "Picture", {laserTool.get()});
    ops.add(PathType::LaserVector, "Lines", {});
    ops.add(PathType::Pocket2D, "Empty", {});
    ops.add(PathType::Pocket2D, "Two", {flat.get(), laserTool.get()});
    const Lines all = lines(buildJobHeader(plateProject(), ops.list));
    const Lines expected = {";@KSW|TOOLPATH|number=1|tool_number=0|name=Picture",
                            ";@KSW|TOOLPATH|number=2|tool_number=0|name=Lines",
                            ";@KSW|TOOLPATH|number=4|tool_number=1|name=Two",
                            ";@KSW|TOOLPATH|number=4|tool_number=4|name=Two"};
    EXPECT_EQ(startingWith(all, ";@KSW|TOOLPATH|"), expected);
    const Lines tools = startingWith(all, ";@KSW|TOOL|");
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_NE(tools[1].find("number=4|id=g4|name=Beam|type=V-Bit|"), std::string::npos);
}

TEST(JobHeader, CutterKindTexts)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Ball Nose"}, {1, "Flat End"}, {2, "V-Bit"},  {3, "Engraving"},
        {4, "Bull Nose"}, {5, "Drill"},    {6, "Thread"}, {7, "Tapered Ball Nose"},
        {8, ""},          {-1, ""}};
    for (const auto& [type, text] : cases) {
        const auto tool = cutter(1, "T");
        tool->setToolType(type);
        Operations ops;
        ops.add(PathType::Pocket2D, "P", {tool.get()});
        const Lines tools =
            startingWith(lines(buildJobHeader(plateProject(), ops.list)), ";@KSW|TOOL|");
        ASSERT_EQ(tools.size(), 1u);
        EXPECT_NE(tools[0].find("|type=" + text + "|handlediameter="), std::string::npos) << type;
    }
}

// The replay must know where a thread mill's teeth end: its line names
// the pitch and the teeth's minor diameter (the metric profile's, 1.0825
// x pitch inside the mill's diameter); no other cutter's line does.
TEST(JobHeader, AThreadMillNamesItsPitchAndMinorDiameter)
{
    const auto mill = cutter(4, "Thread M5");
    mill->setToolType(6);
    mill->setDiameter(3.8);
    mill->setPitch(0.8);
    const auto flat = cutter(1, "F");
    flat->setPitch(0.8);
    Operations ops;
    ops.add(PathType::Pocket2D, "P", {flat.get(), mill.get()});
    const Lines tools =
        startingWith(lines(buildJobHeader(plateProject(), ops.list)), ";@KSW|TOOL|");
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].find("pitch="), std::string::npos) << tools[0];
    const std::string& line = tools[1];
    EXPECT_NE(line.find("|type=Thread|"), std::string::npos) << line;
    const std::string tail = "|halfAngle=30|pitch=0.8|minordiameter=2.934";
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
}

TEST(JobHeader, OriginTable)
{
    struct Case
    {
        int code;
        std::string line;
    };
    const std::vector<Case> cases = {
        {0, ";@KSW|ORIGIN|id=0|type_name=topFrontLeft|x=-50|y=-30|z=10"},
        {1, ";@KSW|ORIGIN|id=1|type_name=topFrontRight|x=50|y=-30|z=10"},
        {2, ";@KSW|ORIGIN|id=2|type_name=topCenter|x=0|y=0|z=10"},
        {4, ";@KSW|ORIGIN|id=4|type_name=topBackRight|x=50|y=30|z=10"},
        {5, ";@KSW|ORIGIN|id=5|type_name=bottomFrontLeft|x=50|y=-30|z=-10"},
        {6, ";@KSW|ORIGIN|id=6|type_name=bottomFrontRight|x=-50|y=-30|z=-10"},
        {7, ";@KSW|ORIGIN|id=7|type_name=bottomCenter|x=0|y=0|z=-10"},
        {9, ";@KSW|ORIGIN|id=9|type_name=bottomBackRight|x=-50|y=30|z=-10"},
        {10, ";@KSW|ORIGIN|id=10|type_name=|x=0|y=0|z=0"},
        {13, ";@KSW|ORIGIN|id=13|type_name=leftCenter|x=-50|y=0|z=0"},
        {15, ";@KSW|ORIGIN|id=15|type_name=|x=0|y=0|z=0"},
        {-3, ";@KSW|ORIGIN|id=-3|type_name=|x=0|y=0|z=0"},
    };
    for (const Case& c : cases) {
        JobHeaderProject project = plateProject();
        project.originCode = c.code;
        EXPECT_EQ(lines(buildJobHeader(project, {}))[5], c.line);
    }
}

TEST(JobHeader, NumbersAsPlainDecimalsWithSixDigits)
{
    JobHeaderProject project = plateProject();
    project.stockShape = 0; // a bar still writes every size
    project.length = 12.5;
    project.width = 0.2;
    project.height = 0.00001;
    project.diameter = 1234567.0;
    project.maxFeedRate = 2500.75;
    project.originCode = 2;
    Operations ops;
    ops.add(PathType::Pocket2D, "P", {}, 1234567.0);
    const Lines all = lines(buildJobHeader(project, ops.list));
    EXPECT_EQ(all[4],
              ";@KSW|STOCK|id=cylinder|length=12.5|width=0.2|height=0.00001|diameter=1234570");
    // Half of 1e-05 in single precision, printed with six digits.
    EXPECT_EQ(all[5], ";@KSW|ORIGIN|id=2|type_name=topCenter|x=0|y=0|z=0.000005");
    EXPECT_EQ(all[8], ";@KSW|MAXFEEDRATE|value=2500.75");
    EXPECT_EQ(all[9], ";@KSW|TIME|seconds=1234570");

    // A size that is not a number makes no header, so no job.
    project.length = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(buildJobHeader(project, ops.list), std::invalid_argument);
}

TEST(JobHeader, ValuesStayOnTheirLine)
{
    JobHeaderProject project = plateProject();
    project.machineModel = QString::fromUtf8("OV1\nG0 Z-50");
    project.materialName = QString::fromUtf8("Ahorn\r\xc2\x85\xe2\x80\xa8"
                                             "massiv");
    const auto tool = cutter(1, "Flat\n3|x=1");
    Operations ops;
    ops.add(PathType::Pocket2D, QString::fromUtf8("Pocket\tA|B=C\x7f"), {tool.get()});
    const Lines all = lines(buildJobHeader(project, ops.list));
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all[2], ";@KSW|MACHINE|id=m-7|name=OV1 G0 Z-50");
    EXPECT_EQ(all[3],
              ";@KSW|MATERIAL|id=s-1|name3=Oak 20|name1=Ahorn   massiv|name2=Hardwood|uuid1=u-9");
    EXPECT_NE(all[9].find("|name=Flat 3/x=1|type="), std::string::npos);
    EXPECT_EQ(all[11], ";@KSW|TOOLPATH|number=1|tool_number=1|name=Pocket A/B=C ");
    // Non-ASCII text passes through as UTF-8.
    project.machineModel = QString::fromUtf8("Fräse");
    EXPECT_EQ(lines(buildJobHeader(project, {}))[2], ";@KSW|MACHINE|id=m-7|name=Fr\xc3\xa4se");
}

class JobHeaderVersion : public ::testing::Test
{
protected:
    void TearDown() override { AppSettings::setServerSettingsDir(QString()); }
    QTemporaryDir folder;
};

TEST_F(JobHeaderVersion, ReadFromTheServerSettingsFile)
{
    ASSERT_TRUE(folder.isValid());
    AppSettings::setServerSettingsDir(folder.path());
    EXPECT_EQ(jobHeaderProgramVersion(), QString());

    QFile ini(folder.filePath("setting.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[ServerUrl]\nupdate=x\n");
    ini.close();
    EXPECT_EQ(jobHeaderProgramVersion(), QString());

    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Version]\nversion=3.1.0\n");
    ini.close();
    EXPECT_EQ(jobHeaderProgramVersion(), QString("3.1.0"));

    JobHeaderProject project = plateProject();
    project.version = jobHeaderProgramVersion();
    EXPECT_EQ(lines(buildJobHeader(project, {}))[6], ";@KSW|CAM|id=Brenwick|name=Brenwick|v=3.1.0");
    project.version.clear();
    EXPECT_EQ(lines(buildJobHeader(project, {}))[6], ";@KSW|CAM|id=Brenwick|name=Brenwick|v=");
}

} // namespace
