// The G-code preview engine end to end: the plate job is generated and
// exported to a file, loaded into a viewer that publishes its bounds, and
// drawn off-screen from above. A reading of the file of the test's own is
// the oracle: where the outline's moves lie, the cut box, the toolpaths and
// their first tools, the move at a display line inside the pocket, and the
// cutting time summed move by move.
#include "tests/workspace/PlateJobExport.h"

#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "render/gcodepreview/PreviewMesh.h"
#include "render/gcodepreview/ToolMeshManager.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_4_1_Core>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Side in pixels of the square drawing target. The viewport, the read-back buffer and the pixel
// conversions all use it, so they stay in step.
constexpr int kSize = 512;

// One motion line as read from the file. readJob starts each move where the one before it ended,
// so the list forms an unbroken chain from the origin.
struct FileMove
{
    // Counted from 1 over all lines of the file, comments and blanks included. The test hands this
    // number to setDisplayLine.
    int line = 0;
    int motion = 0;
    int tool = 0;
    int toolpath = 0;
    glm::dvec3 from{0.0};
    glm::dvec3 to{0.0};
    glm::dvec2 centre{0.0};
};

struct FileReading
{
    std::vector<FileMove> moves;
    std::map<int, int> firstToolOfToolpath;
    double maxFeed = 0.0;
    double seconds = 0.0;
};

bool wordOf(const std::string& code, char letter, double& value)
{
    for (std::size_t at = 0; at < code.size(); ++at) {
        if (code[at] != letter)
            continue;
        std::size_t end = at + 1;
        while (end < code.size() && code[end] != ' ')
            ++end;
        const auto r = std::from_chars(code.data() + at + 1, code.data() + end, value);
        if (r.ec == std::errc())
            return true;
    }
    return false;
}

// The exporter's dialect: absolute millimetres, one motion word a line.
FileReading readJob(const std::string& path)
{
    FileReading out;
    std::ifstream in(path);
    int n = 0, tool = 0, toolpath = 0, motion = -1;
    double feed = 0.0;
    glm::dvec3 at(0.0);
    const std::string marker = ";@KSW|TOOLPATH_START|toolpath_number=";
    for (std::string line; std::getline(in, line);) {
        ++n;
        // Reading stops at the picture block, so its text is not taken for moves.
        if (line.rfind(";(thumbnail_image_begin)", 0) == 0)
            break;
        // The prefix is 24 characters long, so the number starts at index 24. Rapids are timed by
        // dividing by this feed, so the line has to come before the first of them.
        if (line.rfind(";@KSW|MAXFEEDRATE|value=", 0) == 0)
            out.maxFeed = std::stod(line.substr(24));
        if (line.rfind(marker, 0) == 0) {
            toolpath = std::stoi(line.substr(marker.size()));
            continue;
        }
        // Cuts off a trailing comment. Without a semicolon, find gives npos and the whole line is
        // kept.
        const std::string code = line.substr(0, line.find(';'));
        if (code.empty())
            continue;
        if (code[0] == 'T') {
            tool = std::stoi(code.substr(1));
            continue;
        }
        // A G word outside 0 to 3, such as G28 or G90, leaves the current motion alone. The preset
        // -1 keeps a line without a G word from passing as G0.
        double g = -1.0;
        const bool hasG = wordOf(code, 'G', g) && g >= 0.0 && g <= 3.0;
        if (hasG)
            motion = static_cast<int>(g);
        double v = 0.0;
        // The feed is modal and is taken before the test for a move below, so an F on a line of
        // its own still holds for the moves after it.
        if (wordOf(code, 'F', v) && v > 0.0)
            feed = v;
        // Axes the line doesn't name keep their last position.
        glm::dvec3 to = at;
        bool axis = false;
        for (int k = 0; k < 3; ++k) {
            if (wordOf(code, "XYZ"[k], v)) {
                to[k] = v;
                axis = true;
            }
        }
        // A line with bare axis words repeats the last motion, once there has been one. A line
        // with G0 to G3 counts even without axis words, and may then have equal ends.
        if (!hasG && !(axis && motion >= 0))
            continue;
        FileMove move{n, motion, tool, toolpath, at, to, {}};
        double i = 0.0, j = 0.0;
        wordOf(code, 'I', i);
        wordOf(code, 'J', j);
        move.centre = glm::dvec2(at.x + i, at.y + j);
        // Straight distance between the ends, for arcs too. Feeds are per minute, so 100 mm at
        // feed 1200 adds 100 / 1200 * 60 = 5 seconds; a feed move before the first F adds no time.
        const double distance = glm::distance(at, to);
        if (motion == 0)
            out.seconds += distance / out.maxFeed * 60.0;
        else if (feed > 0.0)
            out.seconds += distance / feed * 60.0;
        // Moves made before a tool is chosen (tool 0) don't count, and the count check keeps a
        // later tool from replacing the first one.
        if (tool > 0 && out.firstToolOfToolpath.count(toolpath) == 0)
            out.firstToolOfToolpath[toolpath] = tool;
        out.moves.push_back(move);
        at = to;
    }
    return out;
}

// Points along a move: the ends of a line, samples of an arc.
std::vector<glm::dvec3> samples(const FileMove& m)
{
    if (m.motion < 2)
        return {m.from, m.to};
    const double r = glm::distance(glm::dvec2(m.from), m.centre);
    double a0 = std::atan2(m.from.y - m.centre.y, m.from.x - m.centre.x);
    double a1 = std::atan2(m.to.y - m.centre.y, m.to.x - m.centre.x);
    // atan2 gives angles within one turn, so the end angle is shifted to make a clockwise sweep
    // run downwards. From 0 to pi/2 the end becomes -3pi/2, three quarters of a turn; equal angles
    // give a full circle. Motion 3 mirrors this below.
    if (m.motion == 2 && a1 >= a0)
        a1 -= 2.0 * M_PI;
    if (m.motion == 3 && a1 <= a0)
        a1 += 2.0 * M_PI;
    std::vector<glm::dvec3> out;
    // 64 steps keep the box close to the true arc. On a full circle of radius 20 the furthest
    // point lies at most 20 * (1 - cos(pi/64)), about 0.024, beyond a sample, within the 0.05 the
    // test allows.
    for (int k = 0; k <= 64; ++k) {
        const double t = k / 64.0, a = a0 + (a1 - a0) * t;
        out.push_back({m.centre.x + r * std::cos(a), m.centre.y + r * std::sin(a),
                       m.from.z + (m.to.z - m.from.z) * t});
    }
    return out;
}

// The box the preview reports: cutting moves that follow a move of the
// same tool (above 0) and toolpath.
CutBounds cutBox(const FileReading& job)
{
    CutBounds box = CutBounds::empty();
    // Starts at 1 because each move is judged against its predecessor, which may be a rapid. The
    // first move after a change of tool or toolpath is therefore left out.
    for (std::size_t k = 1; k < job.moves.size(); ++k) {
        const FileMove& m = job.moves[k];
        const FileMove& p = job.moves[k - 1];
        if (m.motion == 0 || m.tool <= 0 || m.tool != p.tool || m.toolpath != p.toolpath)
            continue;
        for (const glm::dvec3& s : samples(m))
            box.widen(s.x, s.y, s.z);
    }
    return box;
}

// The axis arrows and labels stand at the program origin and are drawn
// over the toolpath: their footprint seen from above, for axes of length L.
bool underAxes(double x, double y, double L)
{
    // For L = 100 the strip along X runs from -25 to 150 and 20 to either side; the one along Y is
    // the same with the axes swapped.
    const bool alongX = std::fabs(y) <= 0.2 * L && x >= -0.25 * L && x <= 1.5 * L;
    const bool alongY = std::fabs(x) <= 0.2 * L && y >= -0.25 * L && y <= 1.5 * L;
    return alongX || alongY;
}

double distanceToSegment(const glm::dvec2& q, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 d = b - a;
    const double len2 = glm::dot(d, d);
    // The clamp keeps the nearest point on the segment: for q (13, 4) and a segment from (0, 0) to
    // (10, 0), t is 1.3, cut to 1, and the distance is 5. A segment of no length is measured as
    // its start point.
    const double t = len2 > 0.0 ? std::clamp(glm::dot(q - a, d) / len2, 0.0, 1.0) : 0.0;
    return glm::distance(q, a + t * d);
}

// An off-screen target looking straight down, with the picture read back for pixel checks. open()
// has to succeed first, then frame() sets the window, and draw() fills the pixels that the colour
// queries read. A new draw() replaces the last picture.
class TopView
{
public:
    bool open()
    {
        QSurfaceFormat format;
        format.setVersion(4, 1);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        context.setFormat(format);
        if (!context.create())
            return false;
        // The surface takes the format the context actually got, which may differ from the one
        // asked for; makeCurrent needs the two to be compatible.
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface))
            return false;
        gl = context.versionFunctions<QOpenGLFunctions_4_1_Core>();
        if (!gl || !gl->initializeOpenGLFunctions())
            return false;
        // The depth attachment has to be asked for, as a framebuffer object has none by default
        // and draw() relies on the depth test.
        fbo = std::make_unique<QOpenGLFramebufferObject>(
            kSize, kSize, QOpenGLFramebufferObject::CombinedDepthStencil);
        return fbo->isValid();
    }

    void frame(const CutBounds& box)
    {
        centre = glm::vec2((box.xmin + box.xmax) / 2.0, (box.ymin + box.ymax) / 2.0);
        // Half the window's side, 0.6 of the box's longer side. A box of 200 by 150 gives 120, a
        // window of 240 with 20 to spare at each end of the longer side.
        half = static_cast<float>(std::max(box.xmax - box.xmin, box.ymax - box.ymin) * 0.6);
    }

    void draw(Controller::GcodeViewer& viewer)
    {
        fbo->bind();
        gl->glViewport(0, 0, kSize, kSize);
        gl->glClearColor(0, 0, 0, 1);
        gl->glClearDepth(1.0);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // With +Y as up, world x runs right and world y runs up in the picture, which pixelOf and
        // worldOf rely on.
        const glm::mat4 view =
            glm::lookAt(glm::vec3(centre, 300.0f), glm::vec3(centre, 0.0f), glm::vec3(0, 1, 0));
        const glm::mat4 projection = glm::ortho(-half, half, -half, half, 1.0f, 1000.0f);
        viewer.render(view, projection);
        gl->glFinish();
        pixels.assign(kSize * kSize * 4, 0);
        // OpenGL returns the bottom row first, so py grows with world y and no flip is needed.
        gl->glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    // The window's lower left corner maps to pixel 0 and its centre to 256. Points outside the
    // window give indices outside the picture, which cutColour checks for.
    glm::ivec2 pixelOf(double x, double y) const
    {
        return {static_cast<int>(std::floor((x - centre.x + half) / (2 * half) * kSize)),
                static_cast<int>(std::floor((y - centre.y + half) / (2 * half) * kSize))};
    }
    // The inverse of pixelOf, taken at the middle of the pixel, hence the 0.5.
    glm::dvec2 worldOf(int px, int py) const
    {
        return {centre.x - half + (px + 0.5) * 2 * half / kSize,
                centre.y - half + (py + 0.5) * 2 * half / kSize};
    }
    // Does no range check: the caller has to pass a pixel inside the picture. This holds for
    // background() too.
    const unsigned char* at(int px, int py) const
    {
        return &pixels[static_cast<std::size_t>((py * kSize + px) * 4)];
    }
    // The colour of a cut (pure green); axis colours mix channels.
    bool cutColour(int px, int py) const
    {
        if (px < 0 || py < 0 || px >= kSize || py >= kSize)
            return false;
        const unsigned char* p = at(px, py);
        return p[1] > 60 && p[0] < 12 && p[2] < 12;
    }
    // Looks at a square around the point: reach 1 covers 3 by 3 pixels and allows for rounding,
    // reach 0 tests the one pixel.
    bool cutNear(double x, double y, int reach = 1) const
    {
        const glm::ivec2 p = pixelOf(x, y);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (cutColour(p.x + dx, p.y + dy))
                    return true;
        return false;
    }
    // Compares with the exact black draw() clears to, so a faintly lit pixel already counts as
    // drawn.
    bool background(double x, double y) const
    {
        const glm::ivec2 p = pixelOf(x, y);
        const unsigned char* c = at(p.x, p.y);
        return c[0] == 0 && c[1] == 0 && c[2] == 0;
    }

    QOpenGLContext context;
    QOffscreenSurface surface;
    QOpenGLFunctions_4_1_Core* gl = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    std::vector<unsigned char> pixels;
    glm::vec2 centre{0.0f};
    float half = 1.0f;
};

} // namespace

TEST(PreviewEngineRoad, PlateJobLoadedDrawnPositionedAndTimed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("plate.nc");
    ASSERT_NO_FATAL_FAILURE(brenwick::test::exportPlateJob(file));
    const FileReading job = readJob(file.toStdString());
    ASSERT_GT(job.moves.size(), 100u);
    ASSERT_EQ(job.maxFeed, 5000.0);

    TopView top;
    // Makes the context current, and it stays so while the viewer below is created, loaded and
    // drawn.
    ASSERT_TRUE(top.open());
    Controller::GcodeViewer viewer(true);
    viewer.load(file.toStdString());
    ASSERT_NE(viewer.parsedProgram(), nullptr);

    // The published bounds are the job's cut box.
    const CutBounds expected = cutBox(job);
    const CutBounds published = CNC::vars.bounds();
    EXPECT_NEAR(published.xmin, expected.xmin, 0.05);
    EXPECT_NEAR(published.xmax, expected.xmax, 0.05);
    EXPECT_NEAR(published.ymin, expected.ymin, 0.05);
    EXPECT_NEAR(published.ymax, expected.ymax, 0.05);
    EXPECT_NEAR(published.zmin, expected.zmin, 0.05);
    EXPECT_NEAR(published.zmax, expected.zmax, 0.05);

    // One toolpath per start marker, named by number, with its first tool.
    const std::vector<ToolPathInfo> toolpaths = viewer.getDefinedToolPaths();
    ASSERT_EQ(toolpaths.size(), job.firstToolOfToolpath.size());
    for (const ToolPathInfo& t : toolpaths) {
        EXPECT_EQ(t.name, "toolpath" + std::to_string(t.number));
        EXPECT_EQ(t.toolNumber, job.firstToolOfToolpath.at(t.number)) << t.name;
    }
    EXPECT_EQ(viewer.getDefinedTools(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(viewer.getFirstToolNumber(), 1);

    // The estimate is the sum over the file's moves.
    EXPECT_NEAR(viewer.GetEstimatedTotalCuttingTime(), job.seconds, job.seconds * 1e-4);

    // The whole job from above, without rapids and cutter: every outline
    // move shows the cut colour, nothing beyond the cut box does.
    viewer.setShowFastMove(false);
    viewer.setToolVisible(false);
    top.frame(published);
    top.draw(viewer);
    // underAxes needs the drawn axis length, which is worked back from the position of the first
    // label.
    const double axisLength = viewer.lineMesh()->labelAnchors()[0].x / 1.28;
    ASSERT_GT(axisLength, 10.0);
    std::size_t outline = 0;
    for (const FileMove& m : job.moves) {
        if (m.toolpath != 1 || m.motion != 1 || underAxes(m.to.x, m.to.y, axisLength))
            continue;
        ++outline;
        EXPECT_TRUE(top.cutNear(m.to.x, m.to.y)) << "line " << m.line;
    }
    // Keeps the loop above from passing without having checked enough points.
    EXPECT_GT(outline, 20u);
    // Two pixels in world units, as one pixel is 2 * half / kSize wide. With half = 120 that is
    // about 0.94.
    const double slack = 2.0 * 2.0 * top.half / kSize;
    std::size_t beyond = 0;
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            if (!top.cutColour(px, py))
                continue;
            const glm::dvec2 w = top.worldOf(px, py);
            if (w.x < published.xmin - slack || w.x > published.xmax + slack ||
                w.y < published.ymin - slack || w.y > published.ymax + slack)
                ++beyond;
        }
    }
    EXPECT_EQ(beyond, 0u);

    // A display line halfway through the pocket's first layer: drawn up to
    // that line only. The later half of the layer lies apart from all that
    // came before (the layers below repeat it later).
    std::vector<const FileMove*> pocket;
    for (const FileMove& m : job.moves) {
        if (m.toolpath != 2 || m.motion != 1 || m.to.z >= 0.0 || m.from.z != m.to.z)
            continue;
        // The first level cut at another depth ends the layer, so the list holds a single z.
        if (!pocket.empty() && m.to.z != pocket.front()->to.z)
            break;
        pocket.push_back(&m);
    }
    ASSERT_GT(pocket.size(), 10u);
    const FileMove& at = *pocket[pocket.size() / 2];
    viewer.setDisplayLine(at.line);
    top.draw(viewer);
    // Four pixels in world units, so that the drawn width of an earlier move doesn't reach a point
    // counted as apart.
    const double reach = 4.0 * 2.0 * top.half / kSize;
    std::size_t later = 0;
    for (const FileMove* m : pocket) {
        if (m->line <= at.line)
            continue;
        bool nearEarlier = false;
        for (const FileMove& e : job.moves) {
            if (e.line > at.line)
                break;
            // Measured in the plane, whatever the depth, because the view from above can't tell
            // depths apart.
            if (distanceToSegment(glm::dvec2(m->to), glm::dvec2(e.from), glm::dvec2(e.to)) <
                reach) {
                nearEarlier = true;
                break;
            }
        }
        if (nearEarlier)
            continue;
        ++later;
        // Reach 0, since a neighbouring pixel may rightly belong to a move already drawn.
        EXPECT_FALSE(top.cutNear(m->to.x, m->to.y, 0)) << "line " << m->line << " is drawn";
    }
    EXPECT_GT(later, 0u) << "no pocket point apart from the drawn part";
    // The outline is cut before the pocket, so stopping at the display line must leave it in the
    // picture.
    for (const FileMove& m : job.moves) {
        if (m.toolpath == 1 && m.motion == 1 && !underAxes(m.to.x, m.to.y, axisLength)) {
            EXPECT_TRUE(top.cutNear(m.to.x, m.to.y)) << "outline line " << m.line;
        }
    }

    // Its cutter stands at that line's move.
    const auto& poses = viewer.toolMeshes().poseTable();
    ASSERT_EQ(poses.size(), 1u);
    EXPECT_EQ(poses.begin()->first, at.tool);
    EXPECT_NEAR(poses.begin()->second.position.x, at.to.x, 1e-3);
    EXPECT_NEAR(poses.begin()->second.position.y, at.to.y, 1e-3);
    EXPECT_NEAR(poses.begin()->second.position.z, at.to.z, 1e-3);
    // The cutter was hidden for the colour checks and has to be switched on again before this
    // drawing.
    viewer.setToolVisible(true);
    top.draw(viewer);
    EXPECT_FALSE(top.background(at.to.x, at.to.y)) << "the cutter shows at its move";

    // GL objects have to be released while their context is still current, so this comes before
    // doneCurrent.
    viewer.releaseGL();
    top.context.doneCurrent();
}
