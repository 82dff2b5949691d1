// The facade's job export: the header from the current project, the
// thumbnail asked of the view after the job text stands (answered with a
// picture, a null image, later from the event loop, or never), the
// four-axis warning, and the file written whole or not at all.
#include "workspace/Interaction.h"
#include "workspace/commands/WorkspaceServices.h"

#include "model/Coordinates.h"
#include "model/Pocket2DPath.h"
#include "model/RotationV4DPath.h"
#include "project/ProjectManager.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/audit/ProgramAudit.h"
#include "workspace/Application.h"
#include "workspace/WorkspaceView.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void ensureExportApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "job-export-test";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

std::string fileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

void writeFile(const QString& path, const char* text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class JobExportFacade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureExportApplication();
        facade.takeView(app.workspaceView.get());
        ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
        info.machine.g_ID = "m-1";
        info.machine.model = "LK1";
        info.machine.maxFeedRate = 4000.0;
        info.emOriginPoint = 5;

        Scene* scene = app.getScene();
        model = new Mesh("part", nullptr, MeshType::Vector2D);
        scene->add("Models", model);
        std::vector<glm::vec3> points = {{0, 0, -1}, {10, 0, -1}, {10, 0, -1}, {10, 10, -1}};
        auto* geometry = new GCodeGeometry(points, glm::vec3(0, 0, 1));
        geometry->vertexCodes.assign(points.size(), 0);
        toolpath = new Mesh(geometry, nullptr, MeshType::Toolpath);
        scene->add("Geometry", toolpath);

        pocket.setType(PathType::Pocket2D);
        pocket.setPathName("Pocket");
        auto* flat = new Tool();
        flat->setToolName("Flat 3");
        pocket.appendTool(flat);
        pocket.setSelectedMeshesUuid({model->uuid, ""});
        pocket.setMapGcodeMeshesUuid({{0, {toolpath->uuid}}});

        picture = QImage(8, 6, QImage::Format_RGB32);
        picture.fill(qRgb(40, 80, 120));
        Interaction::setWarningReporter([this](const QString& title, const QString& text) {
            warnings.push_back(title + ": " + text);
        });
    }
    void TearDown() override
    {
        Interaction::setWarningReporter(nullptr);
        Interaction::setThumbnailWaitLimit(5000);
        RotationV4DPath::setCalculator(nullptr);
        ProjectManager::getInstance().resetProjectInfo();
    }

    // The view's part: answer each request as the test says.
    void answerWith(std::function<void(Application::OffscreenRequest)> answer)
    {
        app.onOffscreenRequest = [this, answer] {
            Application::OffscreenRequest request = app.takeOffscreenRequest();
            requests.push_back(request);
            answer(std::move(request));
        };
    }

    std::string exportJob() { return facade.exportPathsToGcode({&pocket}, false, false); }

    Application app{800, 600};
    // The facade the job is exported through, working with the view of
    // the test's workspace.
    Interaction& facade = *Interaction::getInstance();
    Mesh* model = nullptr;
    Mesh* toolpath = nullptr;
    Pocket2DPath pocket;
    QImage picture;
    std::vector<Application::OffscreenRequest> requests;
    std::vector<QString> warnings;
};

TEST_F(JobExportFacade, HeaderFromTheCurrentProject)
{
    const std::string header = facade.getMetadataHeader({&pocket}, true);
    EXPECT_NE(header.find(";@KSW|MACHINE|id=m-1|name=LK1\n"), std::string::npos);
    EXPECT_NE(header.find(";@KSW|MAXFEEDRATE|value=4000\n"), std::string::npos);
    EXPECT_NE(header.find(";@KSW|ORIGIN|id=5|type_name=bottomFrontLeft|"), std::string::npos);

    // A current coordinate system's origin goes first.
    ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
    auto* system = new Coordinates();
    system->setOriginPoint(static_cast<OriginPoint>(2));
    info.lstCoordinate.insert(info.emCurMachiningAngle, system);
    EXPECT_NE(facade.getMetadataHeader({}, false).find(";@KSW|ORIGIN|id=2|"), std::string::npos);
}

TEST_F(JobExportFacade, ThumbnailAnswers)
{
    struct Case
    {
        const char* name;
        std::function<void(Application::OffscreenRequest)> answer;
        bool block;
    };
    const std::vector<Case> cases = {
        {"picture", [this](Application::OffscreenRequest r) { r.done(picture); }, true},
        {"null image", [](Application::OffscreenRequest r) { r.done(QImage()); }, false},
        {"from the event loop",
         [this](Application::OffscreenRequest r) {
             QTimer::singleShot(0, [this, r] { r.done(picture); });
         },
         true},
    };
    for (const Case& c : cases) {
        requests.clear();
        answerWith(c.answer);
        const std::string text = exportJob();
        ASSERT_EQ(requests.size(), 1u) << c.name;
        EXPECT_EQ(requests[0].width, 800);
        EXPECT_EQ(requests[0].height, 600);
        EXPECT_EQ(requests[0].preset, Application::OffscreenPresetTwo);
        EXPECT_EQ(requests[0].uuids, std::vector<std::string>{model->uuid});
        const std::size_t end = text.find("M05\nG28\nM02\n");
        ASSERT_NE(end, std::string::npos) << c.name;
        const std::string tail = text.substr(end + 12);
        if (c.block) {
            EXPECT_EQ(tail.rfind(";(thumbnail_image_begin)\n", 0), 0u) << c.name;
            EXPECT_EQ(tail.substr(tail.size() - 23), ";(thumbnail_image_end)\n") << c.name;
        } else {
            EXPECT_TRUE(tail.empty()) << c.name;
        }
    }
}

TEST_F(JobExportFacade, UnansweredPictureLeavesTheJobWhole)
{
    Interaction::setThumbnailWaitLimit(0);
    app.onOffscreenRequest = nullptr;
    const std::string text = exportJob();
    EXPECT_EQ(text.substr(text.size() - 12), "M05\nG28\nM02\n");
    EXPECT_NE(text.find(";@KSW|TOOLPATH_START|toolpath_number=1\n"), std::string::npos);
    // The view answers after the export gave up: nothing happens.
    ASSERT_TRUE(app.hasOffscreenRequest());
    app.takeOffscreenRequest().done(picture);
}

TEST_F(JobExportFacade, WithoutWorkspaceNoPictureIsAsked)
{
    std::string text;
    {
        // No workspace: the toolpath meshes are gone with it as well.
        Application* saved = Application::this_instance;
        WorkspaceServices& services = app.workspaceView->services();
        Application::this_instance = nullptr;
        WorkspaceServices::unbind(&services);
        facade.takeView(nullptr);
        text = exportJob();
        facade.takeView(app.workspaceView.get());
        WorkspaceServices::bind(&services);
        Application::this_instance = saved;
    }
    EXPECT_TRUE(requests.empty());
    const std::string tail =
        ";@KSW|END\n\nG90 G21\n;@KSW|TOOLPATH_START|toolpath_number=1\nM05\nG28\nM02\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(JobExportFacade, FileWrittenWholeOrNotAtAll)
{
    answerWith([](Application::OffscreenRequest r) { r.done(QImage()); });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;

    EXPECT_FALSE(facade.exportToolPaths({&pocket}, QString(), false, &error));
    EXPECT_FALSE(error.isEmpty());

    // Over an existing file: replaced by the job.
    const QString job = folder.filePath("job.nc");
    writeFile(job, "old job\n");
    ASSERT_TRUE(facade.exportToolPaths({&pocket}, job, true, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    const std::string written = fileText(job);
    EXPECT_EQ(written, exportJob());
    EXPECT_EQ(written.rfind(";@KSW|BEGIN\n", 0), 0u);

    // A path that cannot be written (its folder is a file): an error, and
    // the file in the way is left as it was.
    const QString blocker = folder.filePath("blocker");
    writeFile(blocker, "keep me");
    EXPECT_FALSE(facade.exportToolPaths({&pocket}, blocker + "/job.nc", false, &error));
    EXPECT_TRUE(error.contains("blocker")) << error.toStdString();
    EXPECT_EQ(fileText(blocker), "keep me");

    // No job (a toolpath entry without its cutter): the old file stays.
    pocket.setMapGcodeMeshesUuid({{3, {toolpath->uuid}}});
    EXPECT_FALSE(facade.exportToolPaths({&pocket}, job, false, &error));
    EXPECT_TRUE(error.contains("Pocket")) << error.toStdString();
    EXPECT_EQ(fileText(job), written);
}

// A calculated four-axis program is timed from its moves once it stands;
// the job's header then carries that time, not the constructor's 3120 s.
using HeaderTimeFromMoves = JobExportFacade;

TEST_F(HeaderTimeFromMoves, FourAxisProgramIsTimedFromItsMoves)
{
    RotationV4DPath::setCalculator([](RotationV4DPath&, std::string& program, QString&) {
        program = "G0 Z10\nG1 X60 F60\nG1 A90\n";
        return true;
    });
    RotationV4DPath fourAxis;
    fourAxis.initializeStageTools();
    ASSERT_EQ(fourAxis.calculate(), 0);
    fourAxis.setPathState(PathState::Success);
    ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate = 600.0;
    facade.storeProgramTime(&fourAxis);
    // The rise at 600 mm/min, 60 mm at F60, a quarter turn at 10 mm.
    const double expected = 1.0 + 60.0 + 3.14159265358979323846 * 5.0;
    EXPECT_NEAR(fourAxis.getEstimatedProcessingTime(), expected, 1e-9);

    answerWith([this](Application::OffscreenRequest r) { r.done(picture); });
    const std::string job = facade.exportPathsToGcode({&fourAxis}, false, false);
    EXPECT_NE(job.find(";@KSW|TIME|seconds=76.708\n"), std::string::npos) << job;
}

// The custom four-axis job: whatever time the operation carries, the
// header says what the stored program's moves take (the audit counts them,
// a turn of A along the circle it sweeps at the tool's distance from the
// axis, combined with the move along it).
using RotaryHeaderTime = JobExportFacade;

TEST_F(RotaryHeaderTime, CustomFourAxisJobTellsItsMovesTime)
{
    RotationV4DPath::setCalculator([](RotationV4DPath&, std::string& program, QString&) {
        program = "G21\nG90\nT1 M6\nG0 Z20\nG0 X5 A0\nG1 Z12 F300\nG1 X40 A720 F800\n"
                  "G1 A1080\nG1 X5 Z8 A0 F600\nG0 Z20\nM5\nM30\n";
        return true;
    });
    RotationV4DPath fourAxis;
    fourAxis.initializeStageTools();
    ASSERT_EQ(fourAxis.calculate(), 0);
    fourAxis.setPathState(PathState::Success);
    ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate = 3000.0;
    fourAxis.setEstimatedProcessingTime(18404.0); // a stale estimate
    answerWith([this](Application::OffscreenRequest r) { r.done(picture); });
    const std::string job = facade.exportPathsToGcode({&fourAxis}, false, false);
    const audit::ProgramRecord record = audit::readProgram(job);
    const double moves = audit::movesSeconds(record);
    ASSERT_GT(moves, 0.0) << job;
    EXPECT_NEAR(record.headerSeconds, moves, 0.005 * moves) << job;
}

TEST_F(JobExportFacade, FourAxisBesideAnotherIsRefusedWithAWarning)
{
    RotationV4DPath::setCalculator([](RotationV4DPath&, std::string& program, QString&) {
        program = ";@KSW|TRIDEXEL_TRANSFORM|m00=1\nG1 A90\n";
        return true;
    });
    RotationV4DPath fourAxis;
    fourAxis.initializeStageTools();
    ASSERT_EQ(fourAxis.calculate(), 0);
    fourAxis.setPathState(PathState::Success);
    answerWith([this](Application::OffscreenRequest r) { r.done(picture); });

    const std::string alone = facade.exportPathsToGcode({&fourAxis}, false, false);
    EXPECT_NE(alone.find("\n\n;@KSW|TRIDEXEL_TRANSFORM|m00=1\nG1 A90\n;(thumbnail_image_begin)\n"),
              std::string::npos);
    EXPECT_TRUE(warnings.empty());

    QTemporaryDir folder;
    const QString job = folder.filePath("job.nc");
    writeFile(job, "old job\n");
    requests.clear();
    QString error;
    EXPECT_FALSE(facade.exportToolPaths({&pocket, &fourAxis}, job, false, &error));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "4-Axis: Calculate and export one complete 4-axis scheme at a time.");
    EXPECT_EQ(error, "Calculate and export one complete 4-axis scheme at a time.");
    EXPECT_TRUE(requests.empty()); // no picture for a job that is not made
    EXPECT_EQ(fileText(job), "old job\n");
}

} // namespace
