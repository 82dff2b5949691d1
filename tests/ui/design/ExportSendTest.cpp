// Export and send on the Design page: the job file's name from the project,
// the work coordinate system and the injected time; the "GCodes" folder made
// when missing; the remembered export folder; and a failed write shown,
// never announced, with the old file left as it was.
#include "tests/ui/design/DesignPageFixture.h"

#include "base/AppSettings.h"
#include "model/Pocket2DPath.h"
#include "model/SafePosition.h"
#include "model/Tool.h"
#include "scene/GCodeGeometry.h"
#include "ui/design/JobFileName.h"
#include "widgets/ModalSeam.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace designpage {
namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class ExportSend : public DesignPageTest
{
protected:
    void SetUp() override
    {
        DesignPageTest::SetUp();
        // No thumbnail is asked of the headless view.
        workspace->pictures = nullptr;
        project().strProjectName = QStringLiteral("Bracket");
        system->setName(QStringLiteral("G54"));
        page->setJobClock([] { return QTime(14, 3, 7); });

        std::vector<glm::vec3> points = {{0, 0, -1}, {10, 0, -1}, {10, 0, -1}, {10, 10, -1}};
        auto* geometry = new GCodeGeometry(points, glm::vec3(0, 0, 1));
        geometry->vertexCodes.assign(points.size(), 0);
        auto* toolpath = new Mesh(geometry, nullptr, MeshType::Toolpath);
        scene()->add("Geometry", toolpath);
        pocket.setType(PathType::Pocket2D);
        pocket.setPathName("Pocket");
        // The shipped heights, above the stock's top.
        SafePosition heights;
        heights.setSafeZ(10.0);
        heights.setStartZ(3.0);
        pocket.setSafePosition(heights);
        auto* flat = new Tool();
        flat->setToolName("Flat 3");
        pocket.appendTool(flat);
        pocket.setMapGcodeMeshesUuid({{0, {toolpath->uuid}}});

        ModalSeam::setBoxAnswerer([this](QDialog&, const ModalSeam::BoxRecord& record) {
            boxes.push_back(record);
            return 0;
        });
        ModalSeam::setFileAnswerer([this](const ModalSeam::FileDialogRecord& record) {
            dialogs.push_back(record);
            return answer.isEmpty() ? QStringList() : QStringList{answer};
        });
    }

    void TearDown() override
    {
        ModalSeam::setBoxAnswerer({});
        DesignPageTest::TearDown();
    }

    static QString jobFolder() { return AppSettings::appDataDir() + QStringLiteral("/GCodes"); }
    static QString remembered()
    {
        return AppSettings::openConfig()->value("Project/previousExport").toString();
    }

    Pocket2DPath pocket;
    std::vector<ModalSeam::BoxRecord> boxes;
    std::vector<ModalSeam::FileDialogRecord> dialogs;
    QString answer;
};

TEST(ExportSendNames, NamePartsStayBareFileNames)
{
    const struct
    {
        const char* part;
        const char* safe;
    } cases[] = {
        {"Bracket", "Bracket"},     {"../x", "__x"},   {"a/b\\c", "a_b_c"},
        {".hidden", "hidden"},      {"v1..2", "v1_2"}, {"tab\there", "tab_here"},
        {"Gehäuse 2", "Gehäuse 2"}, {"...", "_."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JobFileName::safePart(QString::fromUtf8(c.part)), QString::fromUtf8(c.safe))
            << c.part;
    EXPECT_EQ(JobFileName::defaultName("Bracket", "G54", false, QTime(14, 3, 7)),
              "Bracket_G54_140307.nc");
    EXPECT_EQ(JobFileName::defaultName("Bracket", "G54", true, QTime(0, 0, 9)),
              "Bracket_MULT_000009.nc");
}

TEST_F(ExportSend, SendWritesIntoTheCreatedJobFolderAndAnnouncesThePath)
{
    const struct
    {
        bool fourAxis;
        const char* projectName;
        const char* systemName;
        const char* fileName;
    } cases[] = {
        {false, "Bracket", "G54", "Bracket_G54_140307.nc"},
        {true, "Bracket", "G54", "Bracket_MULT_140307.nc"},
        {false, "../x", "../../G55", "__x_____G55_140307.nc"},
    };
    ASSERT_FALSE(QDir(jobFolder()).exists());
    for (const auto& c : cases) {
        project().b4DType = c.fourAxis;
        project().strProjectName = QString::fromUtf8(c.projectName);
        system->setName(QString::fromUtf8(c.systemName));
        QSignalSpy sent(page.get(), &CutterPathDesignArea::sigSendToMachine);
        page->sltSendToMachine({&pocket});
        const QString path = jobFolder() + "/" + c.fileName;
        ASSERT_EQ(sent.count(), 1) << c.fileName;
        EXPECT_EQ(sent.at(0).at(0).toString(), path);
        EXPECT_TRUE(readAll(path).startsWith(";@KSW|BEGIN\n")) << c.fileName;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(QDir(jobFolder()).entryList(QDir::Files).size(), 3);
}

TEST_F(ExportSend, FailedSendShowsTheErrorEmitsNothingAndKeepsTheOldFile)
{
    ASSERT_TRUE(QDir().mkpath(jobFolder()));
    const QString target = jobFolder() + "/Bracket_G54_140307.nc";
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old job\n");
    }
    QSignalSpy sent(page.get(), &CutterPathDesignArea::sigSendToMachine);

    // No job: a toolpath listed under a cutter the operation lacks.
    pocket.setMapGcodeMeshesUuid({{3, pocket.getMapGcodeMeshesUuid()[0]}});
    page->sltSendToMachine({&pocket});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Warning");
    EXPECT_TRUE(boxes[0].text.contains("Pocket")) << boxes[0].text.toStdString();
    EXPECT_EQ(readAll(target), "old job\n");

    // A target that cannot be written: a folder stands in its place.
    system->setName("Blocked");
    ASSERT_TRUE(QDir().mkpath(jobFolder() + "/Bracket_Blocked_140307.nc"));
    pocket.setMapGcodeMeshesUuid({{0, pocket.getMapGcodeMeshesUuid()[3]}});
    page->sltSendToMachine({&pocket});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.contains("Bracket_Blocked_140307.nc")) << boxes[1].text.toStdString();
    EXPECT_EQ(sent.count(), 0);

    // Without a work coordinate system nothing is attempted.
    project().emCurMachiningAngle = 3;
    page->sltSendToMachine({&pocket});
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(sent.count(), 0);
}

TEST_F(ExportSend, ExportRemembersTheFolderOfAWrittenJobOnly)
{
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());

    // An empty list opens no dialog; a cancelled dialog changes nothing.
    page->sltExportToolPaths({});
    EXPECT_TRUE(dialogs.empty());
    page->sltExportToolPaths({&pocket});
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, ModalSeam::FileDialogKind::SaveFile);
    EXPECT_EQ(dialogs[0].caption, "save path File");
    // Nothing remembered yet: the user's folder (no documents folder in
    // this home), never the working folder a bare name would mean.
    EXPECT_EQ(dialogs[0].directory, QDir::homePath() + "/Bracket_G54_140307.nc");
    EXPECT_EQ(dialogs[0].filter, "gcode File(*.nc)");
    EXPECT_TRUE(remembered().isEmpty());

    answer = target.filePath("a.nc");
    page->sltExportToolPaths({&pocket});
    EXPECT_TRUE(readAll(answer).startsWith(";@KSW|BEGIN\n"));
    EXPECT_EQ(remembered(), target.path() + "/");

    // The next dialog opens there with a new name; a failed write is shown
    // and the folder it aimed at is not remembered.
    page->setJobClock([] { return QTime(9, 5, 0); });
    QTemporaryDir other;
    answer = other.filePath("missing/b.nc");
    page->sltExportToolPaths({&pocket});
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[2].directory, target.path() + "/Bracket_G54_090500.nc");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(remembered(), target.path() + "/");
}

} // namespace
} // namespace designpage
