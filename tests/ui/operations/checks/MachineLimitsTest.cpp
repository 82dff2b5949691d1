// The machine's limits: the stricter of the project's machine record and
// the safety limits file (read afresh, never written), and the findings of
// an operation's feeds, speeds and Z travel against them.
#include "ui/operations/checks/MachineLimits.h"
#include "machine/control/SafetyManager.h"
#include "model/DepthMarks.h"
#include "model/Pocket2DPath.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"
#include "ui/operations/checks/OperationLimitChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Feeds machine limits from two sources, the project's machine record and a JSON file written
// during the test, and compares the merged result with expected numbers. Further tests skip the
// reading and pass hand-made limits with small operations to checkOperationLimits, comparing the
// sentences it returns. Throughout, a limit of zero means unknown and restricts nothing. The files
// live in temporary or redirected folders, and the test that changes the environment and the
// shared project puts both back at its end.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // Opening a QFile for writing creates the file but not its folders, so these come first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but carries
    // on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so existence has to be checked separately.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The two raw literals join into one JSON text, and each arg() fills the lowest remaining place
// marker. The Z limits are positions, not a length: -60 and 0 mean 60 mm of travel.
QByteArray limitsJson(double feed, double rpm, double zMin, double zMax)
{
    return QStringLiteral(R"({"safety_limits":{"max_feedrate":%1,"max_spindle_rpm":%2,)"
                          R"("axes":{"Z":{"min":%3,"max":%4}}}})")
        .arg(feed)
        .arg(rpm)
        .arg(zMin)
        .arg(zMax)
        .toUtf8();
}

ProjectInfo projectWith(double feed, double rpm, double z, bool fourAxis = false)
{
    ProjectInfo project;
    project.machine.maxFeedRate = feed;
    project.machine.maxRPM = rpm;
    project.machine.range_z = z;
    project.b4DType = fourAxis;
    return project;
}

TEST(MachineLimits, TheStricterOfRecordAndFileHolds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("safety_limits.json");
    // The record fields and the file are the input; feed, rpm and z are the limits expected from
    // them.
    struct Case
    {
        const char* name;
        double recordFeed, recordRpm, recordZ;
        std::optional<QByteArray> file; // none: no file at all
        double feed, rpm, z;
    };
    // In the first row the file wins on each value: 4000 is below 5000, 18000 below 24000, and the
    // span from -60 to 0 is 60, below 80. A zero in the record does not win as the smaller number:
    // in the third row the file's values hold, with 70 for Z.
    const Case cases[] = {
        {"file stricter", 5000, 24000, 80, limitsJson(4000, 18000, -60, 0), 4000, 18000, 60},
        {"record stricter", 3000, 12000, 50, limitsJson(4000, 18000, -60, 0), 3000, 12000, 50},
        {"record unknown", 0, 0, 0, limitsJson(4000, 18000, 0, 70), 4000, 18000, 70},
        {"no file", 5000, 12000, 60, std::nullopt, 5000, 12000, 60},
        {"nothing known", 0, 0, 0, std::nullopt, 0, 0, 0},
        // The loader's defaults for what a file leaves out are no limits of
        // this machine's Z.
        {"file without Z", 0, 0, 55, QByteArray(R"({"safety_limits":{"max_feedrate":900}})"), 900,
         24000, 55},
        {"unreadable file", 5000, 12000, 60, QByteArray("{ broken"), 5000, 12000, 60},
        {"file without limits", 5000, 12000, 60, QByteArray(R"({"limits":{}})"), 5000, 12000, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one path, so the previous row's file must go, or a row without a file
        // would read it.
        QFile::remove(path);
        if (c.file)
            writeFile(path, *c.file);
        const MachineLimits limits =
            readMachineLimits(projectWith(c.recordFeed, c.recordRpm, c.recordZ), path);
        EXPECT_EQ(limits.maxFeedRate, c.feed);
        EXPECT_EQ(limits.maxRpm, c.rpm);
        EXPECT_EQ(limits.zTravel, c.z);
        // Reading leaves the file as it was, and makes none.
        EXPECT_EQ(QFileInfo::exists(path), c.file.has_value());
        if (c.file) {
            EXPECT_EQ(readFile(path), *c.file);
        }
    }
}

TEST(MachineLimits, TheOpenProjectsLimitsReadTheFileAfreshEveryTime)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The home folder and the test mode are switched before the default path is asked for, so a
    // path derived from them stays away from the user's own settings. Both act on the whole
    // process, so they are put back at the end.
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    // A reference to the open project itself, so the values set here are what
    // currentMachineLimits() reads; the copy below keeps the old record for restoring.
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const cam_MachineInfo previous = project.machine;
    project.machine.maxFeedRate = 5000;
    // With the record's travel unknown, the 60 and 65 expected below can come only from the file.
    project.machine.range_z = 0;

    const QString path = SafetyManager::defaultConfigPath();
    QFile::remove(path);
    EXPECT_EQ(currentMachineLimits().maxFeedRate, 5000);
    EXPECT_FALSE(QFileInfo::exists(path));
    writeFile(path, limitsJson(4000, 18000, -60, 0));
    EXPECT_EQ(currentMachineLimits().maxFeedRate, 4000);
    EXPECT_EQ(currentMachineLimits().zTravel, 60);
    // Both values change while the record still says 5000, so an answer kept from the first
    // reading would give 4000 and 60 and fail.
    writeFile(path, limitsJson(4500, 18000, -65, 0));
    EXPECT_EQ(currentMachineLimits().maxFeedRate, 4500);
    EXPECT_EQ(currentMachineLimits().zTravel, 65);
    QFile::remove(path);

    project.machine = previous;
    QStandardPaths::setTestModeEnabled(false);
    qputenv("HOME", previousHome);
}

Tool* cutter(int feed, int plunge, int rpm)
{
    auto* tool = new Tool();
    tool->setFeedrate(feed);
    tool->setPlungeFeedrate(plunge);
    tool->setSpindleSpeed(rpm);
    return tool;
}

// The clearance goes in as the safe Z and the depth runs from 0 to end: these are the two heights
// the Z travel check adds up.
std::unique_ptr<Pocket2DPath> pocket(double clearance, double end)
{
    auto path = std::make_unique<Pocket2DPath>();
    path->setType(PathType::Pocket2D);
    path->setDepth(Depth(0.0, end));
    SafePosition safe;
    safe.setSafeZ(clearance);
    path->setSafePosition(safe);
    return path;
}

TEST(MachineLimits, FeedsAndSpeedsAboveTheLimitAreFindings)
{
    MachineLimits limits;
    limits.maxFeedRate = 5000;
    limits.maxRpm = 18000;
    const std::unique_ptr<Pocket2DPath> owner = pocket(5, 3);
    Pocket2DPath& path = *owner;
    path.appendTool(cutter(6000, 300, 12000));
    // The plunge rate of 300 and the 12000 rpm are below their limits, so the feed is the only
    // finding.
    EXPECT_EQ(checkOperationLimits(path, limits),
              QStringList{"Feed Rate 6000 mm/min exceeds the machine's limit of 5000 mm/min."});

    path.clearTools();
    // A value equal to its limit passes: feed 5000 here and 18000 rpm on the next cutter give no
    // finding. Both cutters plunge at 5001, one over.
    path.appendTool(cutter(5000, 5001, 24000));
    path.appendTool(cutter(100, 5001, 18000)); // the same finding once
    EXPECT_EQ(checkOperationLimits(path, limits),
              (QStringList{"Plunge Rate 5001 mm/min exceeds the machine's limit of 5000 mm/min.",
                           "Spindle Speed 24000 rpm exceeds the machine's limit of 18000 rpm."}));

    // Unknown limits limit nothing; a knife does not spin.
    EXPECT_TRUE(checkOperationLimits(path, MachineLimits{}).isEmpty());
    // The 24000 rpm cutter is still in the list, but only its plunge finding remains for this
    // kind.
    path.setType(PathType::TangentialCut);
    EXPECT_EQ(checkOperationLimits(path, limits),
              QStringList{"Plunge Rate 5001 mm/min exceeds the machine's limit of 5000 mm/min."});
}

TEST(MachineLimits, ZTravelFromClearanceHeightToEndDepth)
{
    MachineLimits limits;
    limits.zTravel = 60;
    // The travel is a sum: 15 + 50 = 65, which is 5 more than the machine's 60.
    const QString over = "This cut needs 65.000 mm of Z travel (Clearance Height 15.000 + End "
                         "Depth 50.000); the machine has 60.000 mm.";
    struct Case
    {
        double clearance, end;
        bool fourAxis;
        QStringList findings;
    };
    // The boundary belongs to the allowed side: 15 + 45 = 60 passes. An end depth that is not set
    // gives no finding, and neither does a four-axis machine with the 65 mm cut that is refused
    // otherwise.
    const Case cases[] = {
        {15, 50, false, {over}},
        {15, 40, false, {}},
        {15, 45, false, {}}, // exactly the travel
        {15, kDepthNotSet, false, {}},
        {15, kChamferEndDepthNotSet, false, {}},
        {15, 50, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        limits.fourAxis = c.fourAxis;
        EXPECT_EQ(checkOperationLimits(*pocket(c.clearance, c.end), limits), c.findings);
    }
    // Zero is an unknown travel and not a machine that cannot move, so the 65 mm cut gives no
    // finding.
    limits.zTravel = 0;
    EXPECT_TRUE(checkOperationLimits(*pocket(15, 50), limits).isEmpty());
}

} // namespace
