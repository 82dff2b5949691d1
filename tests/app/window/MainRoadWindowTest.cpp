// The main road in the program's own window, with its 3D view: a new custom
// three-axis project from the mode selector, an STL plate opened and traced
// into a drawing layer, a 2D contour added on that outline through the
// operation list and applied, the toolpath seen in the view, the job
// exported and sent to the machine, and the project saved and opened again.
#include "model/Contour2DPath.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Tool.h"
#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/connection/DevicesConnectDlg.h"
#include "ui/operations/AddKnifeTypeDlg.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace {

using testwait::pumpUntil;

// With the contour set outside the plate, the exported cutting moves are expected to run half of
// this, 1.5875, from the plate's sides.
constexpr double kCutterDiameter = 3.175;
// Depths are given as positive numbers, while the program's Z goes negative into the plate, so the
// cuts are expected between Z -0.5 and Z -2.0.
constexpr double kStartDepth = 0.5;
constexpr double kEndDepth = 2.0;

// A closed 40 x 30 x 5 box as ASCII STL, two triangles a side.
QString writePlateStl(const QString& path)
{
    const float x = 40.0f, y = 30.0f, z = 5.0f;
    // Corners 0 to 3 go round the bottom and 4 to 7 go round the top in the same order, so corner
    // i + 4 stands above corner i.
    const glm::vec3 c[8] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                            {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
    // Each row names a side's corners counter-clockwise as seen from outside. Reversing a row
    // would turn that side's facets inwards.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    QByteArray text("solid plate\n");
    auto vertex = [&text](const glm::vec3& p) {
        text += "vertex " + QByteArray::number(p.x) + ' ' + QByteArray::number(p.y) + ' ' +
                QByteArray::number(p.z) + '\n';
    };
    for (const auto& q : quads) {
        // Both triangles start at the quad's first corner and keep its winding: {0, 3, 2, 1}
        // becomes 0, 3, 2 and 0, 2, 1.
        const int tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        for (const auto& t : tris) {
            // The zero normal gives no direction, so the vertex order alone tells which way a
            // facet faces.
            text += "facet normal 0 0 0\nouter loop\n";
            for (int i : t)
                vertex(c[i]);
            text += "endloop\nendfacet\n";
        }
    }
    text += "endsolid plate\n";
    QFile file(path);
    // An ASSERT macro returns without a value and cannot be used in a function returning QString.
    // After a failed open the path is still returned, and the file is closed and flushed when it
    // goes out of scope.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// Splits the file at newlines, which are not kept. Text after the last newline is dropped, so
// "a\nb\nc" gives only a and b. An unreadable file gives the same empty list as an empty one, so a
// caller has to check the size before it trusts a comparison of two results.
std::vector<std::string> fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<std::string> out;
    const std::string text = file.readAll().toStdString();
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

// The value of word `letter` in a line of words, if the line has one.
bool wordValue(const std::string& line, char letter, double& value)
{
    std::size_t at = 0;
    while (at < line.size()) {
        // The last word has no blank after it, so find returns npos and the minimum brings that
        // back to the line's end.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        // The first word with this letter decides the result, and its number must reach to the
        // word's end. If the line has no such word, the value keeps what the caller had in it,
        // which the job check relies on for coordinates a line leaves out.
        if (line[at] == letter) {
            const auto parsed = std::from_chars(line.data() + at + 1, line.data() + end, value);
            return parsed.ec == std::errc() && parsed.ptr == line.data() + end;
        }
        at = end + 1;
    }
    return false;
}

// The value of `key=` in a ";@KSW|" record line.
double recordValue(const std::string& line, const std::string& key)
{
    // The bar in front and the equals sign behind make the key match as a whole: looking for "x"
    // does not stop at a field such as "max=".
    const std::size_t at = line.find('|' + key + '=');
    // NaN marks a missing field. A missing x or y of the origin then makes outlineDistance return
    // infinity, because NaN never wins its minimum, and the check on the worst distance fails.
    if (at == std::string::npos)
        return std::nan("");
    // Skips the bar, the key and the equals sign, three characters for "x".
    const std::size_t from = at + key.size() + 2;
    const std::size_t end = std::min(line.find('|', from), line.size());
    double value = std::nan("");
    std::from_chars(line.data() + from, line.data() + end, value);
    return value;
}

// Projects the point on the line through a and b, clamps the foot to the segment and measures to
// it. For p (5, 3), a (0, 0) and b (4, 0) the factor 20 / 16 = 1.25 is clamped to 1, so the
// distance is taken to b and is about 3.162.
double segmentDistance(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 ab = b - a;
    const double length2 = glm::dot(ab, ab);
    // A segment of no length would divide by zero, so it counts as the point a.
    const double t = length2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return glm::length(p - (a + t * ab));
}

// The distance of `p` to the nearest of the outline's segments.
double outlineDistance(const glm::dvec2& p, const std::vector<glm::dvec2>& outline)
{
    // Points are joined in the order given and the last is not joined to the first, so a closed
    // outline has to repeat its first point. Fewer than two points leave the result at infinity.
    double best = INFINITY;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i)
        best = std::min(best, segmentDistance(p, outline[i], outline[i + 1]));
    return best;
}

// Every world point of the drawing meshes below the layer's nodes, as the
// outline's closed segments in XY.
std::vector<glm::dvec2> outlinePoints(Scene& scene, const Graphics& layer)
{
    std::vector<glm::dvec2> points;
    for (const std::string& id : layer.getMeshesUuidList())
        if (Mesh* root = scene.getMeshById(id))
            root->traverse([&points](Mesh* node) {
                // Leaving the lambda skips this node's own points only; it returns nothing that
                // could stop the traversal.
                if (node->kind != MeshType::Vector2D || !node->geometry)
                    return;
                for (const glm::vec3& p : node->geometry->position.data) {
                    // The node's world matrix puts the points in the same space as the plate's
                    // world bounds, with which they are compared later.
                    const glm::vec4 w = node->worldMatrix * glm::vec4(p, 1.0f);
                    points.emplace_back(w.x, w.y);
                }
            });
    return points;
}

// The window pixel (top-left origin) where the view's camera shows `world`.
QPoint onScreen(const Camera& camera, const glm::vec3& world, const QSize& frame)
{
    const glm::vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * glm::vec4(world, 1.0f);
    // Dividing by w turns clip space into the range -1 to 1, which holds for points in front of
    // the camera.
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // NDC y grows upwards and image rows grow downwards, hence 1 - y. The NDC centre (0, 0) in a
    // 1280 x 900 frame falls on pixel (640, 450).
    return QPoint(static_cast<int>(std::lround((ndc.x + 1.0) * 0.5 * frame.width())),
                  static_cast<int>(std::lround((1.0 - ndc.y) * 0.5 * frame.height())));
}

// Whether a pixel within `radius` of `at` is close to `colour`.
bool showsColourNear(const QImage& frame, const QPoint& at, const QColor& colour, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            // Pixels outside the frame are skipped, so a point projected well off the image counts
            // as not seen.
            if (!frame.rect().contains(p))
                continue;
            const QColor c = frame.pixelColor(p);
            // The tolerance of 40 in each channel leaves room for a thin line blending with what
            // lies behind it.
            if (std::abs(c.red() - colour.red()) <= 40 &&
                std::abs(c.green() - colour.green()) <= 40 &&
                std::abs(c.blue() - colour.blue()) <= 40)
                return true;
        }
    return false;
}

// Adds a reset of the facade state to the window fixture before and after a test, so that nothing
// selected or loaded there passes from one test to the next.
class MainRoadWindow : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
    }
    void TearDown() override
    {
        // The order is the same as in SetUp, not mirrored: the reset comes last and so also covers
        // what the base tear-down does.
        WindowFixture::TearDown();
        resetFacadeState();
    }

    // Asks the manager at each call, so no reference is kept across the opening of another
    // project.
    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
};

// The stages form one test because each feeds the next: the traced layer is what the contour is
// built on, the applied contour gives the toolpath meshes, and their number is compared with the
// exported job and with the reopened project. A failed ASSERT therefore ends the whole run, as the
// later stages would have nothing to work on.
TEST_F(MainRoadWindow, PlateModelThroughAContourToAJobAndBackFromTheProjectFile)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());

    window = new MainWindow(&translator, nullptr);
    window->resize(1280, 900);
    window->show();
    CutterPathDesignArea* page = window->designArea();
    ASSERT_NE(page, nullptr);
    auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget());
    ASSERT_NE(pages, nullptr);

    // New through the mode selector.
    window->on_actionNew_triggered();
    ASSERT_NE(window->modeSelector(), nullptr);
    // Emitting the selector's signal takes the place of a user's choice and runs whatever is
    // connected to it.
    emit window->modeSelector()->sigModeSelector(ModeSelectorType::ModeCustom3Axis);
    EXPECT_EQ(pages->currentWidget(), page);
    MainWidget* view = page->mainWidget();
    // The workspace may appear only after events have been handled, so the event loop is pumped
    // before the pointer is dereferenced.
    ASSERT_TRUE(pumpUntil("the view's workspace", [&] { return view->application(); }));
    Application& app = *view->application();
    Scene& scene = *app.getScene();
    EXPECT_EQ(project().emSchemeType, SchemeType::Custom3D);
    EXPECT_FALSE(project().b4DType);
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);

    // The plate opened through the page's file dialog and traced.
    script.answerFile({writePlateStl(files.filePath("plate.stl"))});
    page->sltOpen3DModel(3);
    ASSERT_EQ(project().lst3DModels.size(), 1);
    page->sltTrace3DModelContour(project().lst3DModels.front()->getId());
    ASSERT_FALSE(system->getGraphics().isEmpty());
    const Graphics* layer = system->getGraphics().back();
    EXPECT_EQ(layer->getType(), GraphicsType(1));
    const std::vector<glm::dvec2> outline = outlinePoints(scene, *layer);
    ASSERT_GE(outline.size(), 4u);
    // Starting from opposite infinities lets the first point set both corners.
    glm::dvec2 low(INFINITY), high(-INFINITY);
    for (const glm::dvec2& p : outline) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The outline lies on the plate's sides where the view shows the plate.
    Mesh* plate = scene.getMeshById(project().lst3DModels.front()->getMeshesUuidList().front());
    ASSERT_NE(plate, nullptr);
    // The plate's place is read from the scene instead of being taken as the STL's own
    // coordinates, so the checks hold even if opening moves the model.
    const glm::AABB plateBounds = plate->getWorldBounds();
    EXPECT_NEAR(plateBounds.max.x - plateBounds.min.x, 40.0, 0.01);
    EXPECT_NEAR(plateBounds.max.y - plateBounds.min.y, 30.0, 0.01);
    EXPECT_NEAR(low.x, plateBounds.min.x, 0.01);
    EXPECT_NEAR(low.y, plateBounds.min.y, 0.01);
    EXPECT_NEAR(high.x, plateBounds.max.x, 0.01);
    EXPECT_NEAR(high.y, plateBounds.max.y, 0.01);
    // The first corner is repeated to close the fourth side for outlineDistance. Taking the sides
    // from the plate's bounds keeps the toolpath check independent of the traced points.
    const std::vector<glm::dvec2> sides = {{plateBounds.min.x, plateBounds.min.y},
                                           {plateBounds.max.x, plateBounds.min.y},
                                           {plateBounds.max.x, plateBounds.max.y},
                                           {plateBounds.min.x, plateBounds.max.y},
                                           {plateBounds.min.x, plateBounds.min.y}};

    // A 2D contour on the outline, through the list's kind chooser.
    auto* list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    Interaction* facade = Interaction::getInstance();
    // Clearing the selection first makes the check below speak for this layer alone. The selection
    // has to stand before the kind chooser is opened, since the new contour is meant to take it
    // up.
    facade->unSelectedMeshes();
    facade->selectMeshes(const_cast<Graphics*>(layer));
    ASSERT_FALSE(scene.selectedMeshes.empty());
    emit list->sigOpenKnifeTypeDlg();
    auto* chooser = page->findChild<AddKnifeTypeDlg*>();
    ASSERT_NE(chooser, nullptr);
    chooser->chooseKind(PathType::Contour2D);
    ASSERT_EQ(system->getPath().size(), 1);
    auto* contour = dynamic_cast<Contour2DPath*>(system->getPath().first());
    ASSERT_NE(contour, nullptr);
    contour->setPathName("Plate outline");
    auto* cutter = new Tool();
    cutter->setToolName("Flat 3.175");
    cutter->setToolNumber(1);
    cutter->setToolType(1); // flat end
    cutter->setDiameter(kCutterDiameter);
    // The step down of 1.0 is less than the 1.5 between the two depths, so a single step does not
    // span them.
    cutter->setStepDown(1.0);
    cutter->setStepOver(40.0);
    cutter->setFeedrate(1000);
    cutter->setPlungeFeedrate(300);
    contour->appendTool(cutter);
    contour->setContourPosition(static_cast<ContourPosition>(0)); // outside
    contour->setDepth(Depth(kStartDepth, kEndDepth));

    // Apply, with grabs of the view before and after.
    ASSERT_TRUE(pumpUntil("frames of the view", [&] { return view->isValid(); }));
    const QImage before = view->grabFramebuffer();
    // The camera is copied with each grab because applying may move it; a point has to be
    // projected with the camera its image was drawn with.
    const Camera cameraBefore = *app.camera;
    BasePathWgt* dialog = nullptr;
    // The page can hold several of these dialogs, so the one that edits this contour is picked by
    // its path.
    for (BasePathWgt* shown : page->findChildren<BasePathWgt*>())
        if (shown->pathInfo() == contour)
            dialog = shown;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->apply(), 0);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(script.boxes.empty()) << script.boxes.front().text.toStdString();
    EXPECT_EQ(contour->getPathState(), PathState::Success);
    std::vector<Mesh*> toolpaths;
    for (const auto& [tool, ids] : contour->getMapGcodeMeshesUuid())
        for (const std::string& id : ids)
            if (Mesh* mesh = scene.getMeshById(id))
                toolpaths.push_back(mesh);
    ASSERT_FALSE(toolpaths.empty());
    const QImage after = view->grabFramebuffer();
    const Camera cameraAfter = *app.camera;
    int seen = 0, seenBefore = 0, probed = 0;
    for (Mesh* mesh : toolpaths) {
        const auto& points = mesh->geometry->position.data;
        const auto& colours = mesh->geometry->color.data;
        // About 16 points are probed on each mesh: 100 points give a step of 6 and 17 probes. With
        // fewer than 16 points the division gives 0, and without the lower limit of 1 the loop
        // would not advance.
        for (std::size_t i = 0; i < points.size();
             i += std::max<std::size_t>(1, points.size() / 16)) {
            const glm::vec3 world = glm::vec3(mesh->worldMatrix * glm::vec4(points[i], 1.0f));
            const glm::vec3 rgb = i < colours.size() ? colours[i] : glm::vec3(0.0f);
            const QColor colour = QColor::fromRgbF(rgb.r, rgb.g, rgb.b);
            ++probed;
            seen += showsColourNear(after, onScreen(cameraAfter, world, after.size()), colour, 2);
            seenBefore +=
                showsColourNear(before, onScreen(cameraBefore, world, before.size()), colour, 2);
        }
    }
    ASSERT_GT(probed, 0);
    // A quarter of the probes may be hidden or overdrawn. None may match in the earlier frame,
    // which shows that the colours come from the toolpath and not from the scene behind it.
    EXPECT_GE(seen, probed * 3 / 4) << seen << " of " << probed;
    EXPECT_EQ(seenBefore, 0);

    // Export, then Send, of the same operation.
    page->setJobClock([] { return QTime(14, 3, 7); });
    const QString exported = files.filePath("exported.nc");
    script.answerFile({exported});
    emit list->sigExportToolPaths({contour});
    QSignalSpy sent(page, &CutterPathDesignArea::sigSendToMachine);
    // The answer to the connection question is queued before the signal, as the question may come
    // up while the signal is handled.
    script.answer(QMessageBox::Ok);
    emit list->sigSendToMachine({contour});
    ASSERT_EQ(sent.count(), 1);
    const QString sentPath = sent.at(0).at(0).toString();
    // The Device page takes the job over and, with no machine connected,
    // asks whether to connect one (answered OK): the job waits on disk for
    // the machine the device list connects, which drops down.
    ASSERT_TRUE(pumpUntil("the question", [&] { return script.boxes.size() >= 1u; }));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.front().text,
              "No machine is currently connected. Do you want to connect to a machine?");
    EXPECT_EQ(window->controlWidget()->pendingGCodePath(), sentPath);
    EXPECT_TRUE(window->controlWidget()->loadedFile().isEmpty());
    ASSERT_NE(window->controlWidget()->devicesDialog(), nullptr);
    EXPECT_TRUE(window->controlWidget()->devicesDialog()->isVisible());
    // Emptying the list lets the last check of the test speak for saving and opening only.
    script.boxes.clear();
    const QString expectedName =
        QStringLiteral("%1_%2_140307.nc").arg(project().strProjectName, system->getName());
    EXPECT_EQ(sentPath, AppSettings::appDataDir() + "/GCodes/" + expectedName);
    const std::vector<std::string> lines = fileLines(exported);
    EXPECT_EQ(fileLines(sentPath), lines);
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines.front(), ";@KSW|BEGIN");

    glm::dvec3 origin(0.0);
    int starts = 0;
    const std::regex plainWord("[A-Z]-?[0-9]+(\\.[0-9]+)?");
    // Declared outside the loop because coordinates are modal: a line with only an X word keeps
    // the Y and Z of the lines before it.
    glm::dvec3 at(0.0);
    double lowest = INFINITY, highestCut = -INFINITY, worst = 0.0;
    std::vector<std::string> program;
    const std::vector<gcode::LineMotionReader::Motion> motions =
        brenwick::test::programLineMotions(lines);
    std::size_t number = 0;
    for (const std::string& line : lines) {
        // There is one motion for each line, comments included, so the index must advance before
        // any continue or the two lists fall out of step.
        const gcode::LineMotionReader::Motion motion = motions[number++];
        // rfind with position 0 tests only the start of the line.
        if (line.rfind(";@KSW|ORIGIN|", 0) == 0)
            origin = {recordValue(line, "x"), recordValue(line, "y"), recordValue(line, "z")};
        if (line.rfind(";@KSW|TOOLPATH_START|", 0) == 0)
            ++starts;
        if (line.empty() || line[0] == ';')
            continue;
        program.push_back(line);
        std::size_t from = 0;
        while (from < line.size()) {
            const std::size_t end = std::min(line.find(' ', from), line.size());
            // Only plain decimals pass: "X-1.5875" does, "X1e-05" and "X.5" do not.
            EXPECT_TRUE(std::regex_match(line.substr(from, end - from), plainWord)) << line;
            from = end + 1;
        }
        const bool cut = motion == gcode::LineMotionReader::Motion::Feed;
        wordValue(line, 'X', at.x);
        wordValue(line, 'Y', at.y);
        wordValue(line, 'Z', at.z);
        // Only feed moves ending below the surface count; the small margin keeps a rounded Z 0
        // out.
        if (cut && at.z < -1e-6) {
            lowest = std::min(lowest, at.z);
            highestCut = std::max(highestCut, at.z);
            // Program coordinates are relative to the recorded origin, and adding it brings them
            // back to the world of the sides. A path rounding a corner stays 1.5875 from the
            // corner point, while a sharp offset corner would be about 2.245 away and fail.
            const glm::dvec2 world(at.x + origin.x, at.y + origin.y);
            worst =
                std::max(worst, std::abs(outlineDistance(world, sides) - kCutterDiameter / 2.0));
        }
    }
    EXPECT_EQ(starts, static_cast<int>(toolpaths.size()));
    EXPECT_LE(worst, 0.01);
    // Without a single cutting move the worst distance would stay 0 and pass, but the lowest Z
    // would stay infinite and fail here.
    EXPECT_NEAR(lowest, -kEndDepth, 1e-6);
    EXPECT_GE(highestCut, -kEndDepth - 1e-6);
    EXPECT_LE(highestCut, -kStartDepth + 1e-6);
    // Guards the step back of three from the end of the program.
    ASSERT_GE(program.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(program.end() - 3, program.end()),
              (std::vector<std::string>{"M05", "G28", "M02"}));

    // Save, then Open in the window: the operation and its toolpath return.
    const std::string contourId = contour->getId();
    const QString saved = files.filePath("plate.bwk");
    script.answerFile({saved});
    window->on_actionSave_triggered();
    ASSERT_TRUE(QFileInfo::exists(saved));
    script.answerFile({saved});
    window->on_actionOpen_triggered();
    Coordinates* reopened = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->getPath().size(), 1);
    const Paths* back = reopened->getPath().first();
    EXPECT_EQ(back->getId(), contourId);
    EXPECT_EQ(back->getType(), PathType::Contour2D);
    EXPECT_EQ(back->getPathState(), PathState::Success);
    // Counts the ids that the scene resolves to toolpath meshes, so an id saved without its mesh
    // does not count.
    int restored = 0;
    for (const auto& [tool, ids] : back->getMapGcodeMeshesUuid())
        for (const std::string& id : ids)
            if (Mesh* mesh = view->application()->getScene()->getMeshById(id))
                restored += mesh->kind == MeshType::Toolpath;
    EXPECT_EQ(restored, static_cast<int>(toolpaths.size()));
    EXPECT_TRUE(script.boxes.empty()) << script.boxes.front().text.toStdString();
}

} // namespace
