// SVG drawings into line meshes: the flattening and millimetre conversion,
// tables of elements, transforms, units and viewBox mappings, agreement
// with Qt's own SVG renderer, and the refusals (malformed XML, nesting,
// numbers, size, points) through the loader's error road.

#include "tests/import/ImportFiles.h"

#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "import/svg/SvgDocument.h"
#include "import/svg/SvgFlatten.h"
#include "import/svg/SvgParser.h"
#include "import/svg/SvgPathData.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Sigs.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <memory>

namespace {

using importtest::ImportFolder;
using Polylines = std::vector<std::vector<glm::vec3>>;

// Lengths here take 72 pixels to the inch, so 72 px is 25.4 mm and one pixel is about 0.353 mm.
constexpr float kMmPerPx = 25.4f / 72.0f;

// Both helpers write the text to a file in the test's folder and run the parser on it directly,
// without the loader. One hands back the geometry, the other the reason for a refusal.
class SvgImport : public ImportFolder
{
protected:
    // The polylines of each child of the group the parser makes (segment
    // pairs joined back), or empty when it makes none.
    Polylines import(const std::string& svgText)
    {
        std::unique_ptr<Mesh> group(
            SvgParser().load(Utility::utf8ToWstring(write("drawing.svg", svgText))));
        Polylines out;
        if (!group)
            return out;
        EXPECT_EQ(group->name, "svg file");
        EXPECT_EQ(group->kind, MeshType::ModelLayer);
        EXPECT_TRUE(group->childPick);
        for (Mesh* child : group->children) {
            EXPECT_EQ(child->name, "SvgShape");
            EXPECT_EQ(child->kind, MeshType::Vector2D);
            const std::vector<glm::vec3>& pairs = child->geometry->position.data;
            std::vector<glm::vec3> line;
            // A line of n segments is stored as 2n points, each inner point twice: a b, b c, c d
            // becomes a b c d. The first point is taken once and after that the end of each pair.
            for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
                if (line.empty())
                    line.push_back(pairs[i]);
                // The comparison is exact. Without it, a gap between two segments would vanish
                // when the pairs are joined into one line.
                EXPECT_EQ(pairs[i], line.back()) << "segments chain";
                line.push_back(pairs[i + 1]);
            }
            out.push_back(line);
        }
        return out;
    }
    // Gives the message of the refusal, or an empty string when the text loads. An exception of a
    // type other than std::runtime_error passes through and fails the test.
    std::string importError(const std::string& svgText)
    {
        try {
            std::unique_ptr<Mesh> group(
                SvgParser().load(Utility::utf8ToWstring(write("bad.svg", svgText))));
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

struct Box
{
    // Starts inside out, so the first point sets both corners. With no points it stays inside out
    // and fails any comparison with a real box.
    glm::vec2 lo{1e30f}, hi{-1e30f};
};

Box boxOf(const Polylines& lines)
{
    Box b;
    for (const auto& line : lines)
        for (const glm::vec3& p : line) {
            b.lo = glm::min(b.lo, glm::vec2(p));
            b.hi = glm::max(b.hi, glm::vec2(p));
        }
    return b;
}

std::string svgDoc(const std::string& body,
                   const std::string& root = "width=\"200\" height=\"100\"")
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + root + ">\n" +
           body + "\n</svg>\n";
}

TEST_F(SvgImport, PixelsBecomeMillimetresWithYFlippedAboutTheHeight)
{
    // The page is 144 px high. The point (72, 0) on its top edge becomes x = 25.4 and y = 144 px =
    // 50.8 mm, while (0, 144) on its bottom edge becomes the origin.
    const Polylines lines =
        import(svgDoc("<path d=\"M72 0 L0 144\"/>", "width=\"144\" height=\"144\""));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_LT(glm::length(lines[0][0] - glm::vec3(25.4f, 50.8f, 0.0f)), 1e-4f);
    EXPECT_LT(glm::length(lines[0][1] - glm::vec3(0.0f)), 1e-4f);
}

TEST_F(SvgImport, ClosedPathsReturnToTheirStartAndEveryPathIsAChildInFileOrder)
{
    const Polylines lines =
        import(svgDoc("<path d=\"M10 10 L20 10 L20 20 Z M30 30 L40 30\"/>"
                      "<path fill=\"none\" stroke=\"none\" d=\"M50 50 h10\"/>"));
    // Children stand for subpaths, not for elements: the first <path> has two moves and gives two
    // lines, the second gives one.
    ASSERT_EQ(lines.size(), 3u);
    // Closed: back to the start; open: no closing segment.
    // The closing line back to the start, then the start once more.
    ASSERT_EQ(lines[0].size(), 5u);
    // Points 0 to 2 are the corners as written, point 3 is the end of the closing line and point 4
    // the start repeated. The comparison is exact, so a closed path ends precisely where it began.
    EXPECT_EQ(lines[0][3], lines[0][0]);
    EXPECT_EQ(lines[0][4], lines[0][0]);
    EXPECT_EQ(lines[1].size(), 2u);
    // The unfilled, unstroked path is still imported, last.
    EXPECT_NEAR(lines[2][0].x, 50.0f * kMmPerPx, 1e-4f);
}

TEST_F(SvgImport, ElementsDrawTheirOutlines)
{
    struct Case
    {
        const char* body;
        // Zero means that nothing may be drawn, as for a rectangle of no width or for shapes
        // inside <defs> and <symbol> that nothing refers to.
        std::size_t children;
        glm::vec2 lo, hi; // in pixels, y down
    };
    // Curve boxes follow from the control points. The Q curve peaks at half its control height, 20
    // / 2 = 10, and T mirrors the control point, so the second arch reaches -10. The cubic peaks
    // at 3/4 of 10 = 7.5, and S mirrors it to -7.5. In the packed arc "1020" reads as flag 1, flag
    // 0 and x = 20.
    const Case cases[] = {
        {"<rect x=\"10\" y=\"20\" width=\"30\" height=\"40\"/>", 1, {10, 20}, {40, 60}},
        {"<rect x=\"10\" y=\"20\" width=\"30\" height=\"40\" rx=\"5\"/>", 1, {10, 20}, {40, 60}},
        {"<rect width=\"0\" height=\"40\"/>", 0, {}, {}},
        {"<circle cx=\"50\" cy=\"50\" r=\"10\"/>", 1, {40, 40}, {60, 60}},
        {"<ellipse cx=\"50\" cy=\"50\" rx=\"20\" ry=\"10\"/>", 1, {30, 40}, {70, 60}},
        {"<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>", 1, {1, 2}, {3, 4}},
        {"<polyline points=\"0,0 10,0 10,10\"/>", 1, {0, 0}, {10, 10}},
        {"<polygon points=\"0 0, 10 0, 10 10\"/>", 1, {0, 0}, {10, 10}},
        {"<path d=\"m5 5 h10 v10 H5 V5 z\"/>", 1, {5, 5}, {15, 15}},
        {"<path d=\"M0 0 Q10 20 20 0 T40 0\"/>", 1, {0, -10}, {40, 10}},
        {"<path d=\"M0 0 C0 10 10 10 10 0 S20 -10 20 0\"/>", 1, {0, -7.5f}, {20, 7.5f}},
        {"<path d=\"M0 0 A10 10 0 0 1 20 0\"/>", 1, {0, -10}, {20, 0}},
        {"<path d=\"M0 0 a10 10 0 1020 0\"/>", 1, {0, 0}, {20, 10}}, // packed flags
        {"<path d=\"M0 0 A0 10 0 0 1 20 0\"/>", 1, {0, 0}, {20, 0}}, // zero radius: a line
        {"<defs><rect width=\"5\" height=\"5\"/></defs><symbol><rect width=\"5\" "
         "height=\"5\"/></symbol><use/><text> </text><defs><image width=\"5\" "
         "height=\"5\"/></defs>",
         0,
         {},
         {}},
        {"<g><g><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></g><line x1=\"0\" y1=\"1\" x2=\"1\" "
         "y2=\"1\"/></g>",
         2,
         {0, 0},
         {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const Polylines lines = import(svgDoc(c.body));
        ASSERT_EQ(lines.size(), c.children);
        // With nothing drawn there is no box to compare.
        if (c.children == 0)
            continue;
        const Box b = boxOf(lines);
        // Back to pixels, y down, in a 100 px high drawing.
        const glm::vec2 lo(b.lo.x / kMmPerPx, 100.0f - b.hi.y / kMmPerPx);
        // The flip swaps top and bottom, so the lowest y in millimetres gives the largest pixel y.
        // For a rectangle from y = 20 to 60 the mesh spans 40 to 80 px, and 100 - 40 = 60 comes
        // back as its lower edge.
        const glm::vec2 hi(b.hi.x / kMmPerPx, 100.0f - b.lo.y / kMmPerPx);
        // The looser 0.05 px leaves room for flattened curves, whose points need not fall exactly
        // on the outermost spot.
        EXPECT_LT(glm::length(lo - c.lo), 0.05f) << lo.x << " " << lo.y;
        EXPECT_LT(glm::length(hi - c.hi), 0.05f) << hi.x << " " << hi.y;
    }
}

// The pixel box of a 1-by-1 square at the origin under a transform, through
// groups and the element.
TEST_F(SvgImport, TransformsComposeThroughGroups)
{
    struct Case
    {
        const char* group;
        const char* element;
        glm::vec2 lo, hi;
    };
    // Pairs with a group check the order: the element's transform acts first, then the group's.
    // Scale 2 inside translate 10 gives 0..1 -> 0..2 -> 10..12, while translate 10 inside scale 2
    // gives 10..11 -> 20..22. With y down, rotate(90) sends (0, 1) to (-1, 0), hence the box from
    // -1 to 0.
    const Case cases[] = {
        {"", "translate(10 20)", {10, 20}, {11, 21}},
        {"", "translate(10)", {10, 0}, {11, 1}},
        {"", "scale(3)", {0, 0}, {3, 3}},
        {"", "scale(2, 4)", {0, 0}, {2, 4}},
        {"", "rotate(90)", {-1, 0}, {0, 1}},
        {"", "rotate(180 1 1)", {1, 1}, {2, 2}},
        {"", "matrix(1 0 0 1 5 6)", {5, 6}, {6, 7}},
        {"", "skewX(45)", {0, 0}, {2, 1}},
        {"", "skewY(45)", {0, 0}, {1, 2}},
        {"translate(10 0)", "scale(2)", {10, 0}, {12, 2}},
        {"scale(2)", "translate(10 0)", {20, 0}, {22, 2}},
        {"", "translate(1,1) scale(2)", {1, 1}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " | " + c.element);
        // Where the case names no group transform, the attribute is still written, but empty, and
        // has to count as no transform at all.
        const Polylines lines = import(svgDoc(std::string("<g transform=\"") + c.group +
                                              "\"><rect width=\"1\" height=\"1\" transform=\"" +
                                              c.element + "\"/></g>"));
        ASSERT_EQ(lines.size(), 1u);
        const Box b = boxOf(lines);
        // The result may lie outside the page, as x = -1 does after rotate(90); the import has to
        // keep it and not cut it at the edge.
        const glm::vec2 lo(b.lo.x / kMmPerPx, 100.0f - b.hi.y / kMmPerPx);
        const glm::vec2 hi(b.hi.x / kMmPerPx, 100.0f - b.lo.y / kMmPerPx);
        EXPECT_LT(glm::length(lo - c.lo), 1e-3f) << lo.x << " " << lo.y;
        EXPECT_LT(glm::length(hi - c.hi), 1e-3f) << hi.x << " " << hi.y;
    }
    // A transform in the style attribute counts too.
    const Box styled = boxOf(
        import(svgDoc("<rect width=\"1\" height=\"1\" style=\"fill:red; transform: scale(5)\"/>")));
    // The square is 1 px wide, so its right edge shows the scale directly. The fill declared
    // before the transform must not hide it.
    EXPECT_NEAR(styled.hi.x / kMmPerPx, 5.0f, 1e-3f);
}

TEST_F(SvgImport, UnitsAndViewBoxesMapOntoMillimetres)
{
    struct Case
    {
        const char* root;
        const char* body;
        // Unlike the tables above, these are positions in the finished mesh, so the flip about the
        // page height is already worked in.
        glm::vec2 lo, hi; // millimetres, y up
    };
    // The 10 x 10 viewBox on a 144 x 72 page fits at scale 7.2, is 72 px wide and is centred with
    // 36 px = 12.7 mm on either side. With slice the scale is 14.4, so the shape is 144 px high
    // from the top edge and hangs 72 px below the page, down to -25.4 mm. 6pc is 72 px, and 50% of
    // it is 12.7 mm.
    const Case cases[] = {
        // A rectangle in millimetres keeps its size in millimetres.
        {"width=\"200\" height=\"100\"",
         "<rect x=\"10mm\" width=\"20mm\" height=\"5mm\"/>",
         {10, 100 * kMmPerPx - 5},
         {30, 100 * kMmPerPx}},
        {"width=\"100mm\" height=\"50mm\" viewBox=\"0 0 100 50\"",
         "<rect x=\"10\" y=\"40\" width=\"20\" height=\"5\"/>",
         {10, 5},
         {30, 10}},
        {"width=\"2in\" height=\"1in\" viewBox=\"0 0 2 1\"",
         "<line x1=\"0\" y1=\"1\" x2=\"2\" y2=\"1\"/>",
         {0, 0},
         {50.8f, 0}},
        {"width=\"72pt\" height=\"72pt\"",
         "<line x1=\"0\" y1=\"72\" x2=\"1cm\" y2=\"72\"/>",
         {0, 0},
         {10, 0}},
        {"width=\"6pc\" height=\"72\"",
         "<line x1=\"0\" y1=\"72\" x2=\"50%\" y2=\"72\"/>",
         {0, 0},
         {12.7f, 0}},
        // A square viewBox met into a wide page: centred.
        {"width=\"144\" height=\"72\" viewBox=\"0 0 10 10\"",
         "<rect width=\"10\" height=\"10\"/>",
         {12.7f, 0},
         {38.1f, 25.4f}},
        {"width=\"144\" height=\"72\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMinYMin\"",
         "<rect width=\"10\" height=\"10\"/>",
         {0, 0},
         {25.4f, 25.4f}},
        {"width=\"144\" height=\"72\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"none\"",
         "<rect width=\"10\" height=\"10\"/>",
         {0, 0},
         {50.8f, 25.4f}},
        {"width=\"144\" height=\"72\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMidYMin slice\"",
         "<rect width=\"10\" height=\"10\"/>",
         {0, -25.4f},
         {50.8f, 25.4f}},
        // No size: the viewBox's; no viewBox either: the drawing's bounds.
        {"viewBox=\"5 5 72 72\"",
         "<rect x=\"5\" y=\"5\" width=\"72\" height=\"72\"/>",
         {0, 0},
         {25.4f, 25.4f}},
        {"", "<circle cx=\"100\" cy=\"100\" r=\"36\"/>", {0, 0}, {25.4f, 25.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " | " + c.body);
        const Box b = boxOf(import(svgDoc(c.body, c.root)));
        // A drawing that gave no lines leaves the box inside out, which fails here as well.
        EXPECT_LT(glm::length(b.lo - c.lo), 0.01f) << b.lo.x << " " << b.lo.y;
        EXPECT_LT(glm::length(b.hi - c.hi), 0.01f) << b.hi.x << " " << b.hi.y;
    }
}

// Records every path Qt's SVG renderer draws, in device pixels.
class PathRecorder : public QPaintDevice
{
public:
    // QPainter calls this engine in place of a real one. The engine draws nothing; it turns what
    // it is handed into polygons and adds them to the list of the device that owns it.
    class Engine : public QPaintEngine
    {
    public:
        // Claiming all features makes QPainter pass shapes on as they are and not work transforms
        // into them first. That is why both drawing methods below apply the painter's transform
        // themselves.
        explicit Engine(PathRecorder& owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        // QPainter does not become active on a device whose engine answers false here.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // No state is kept, because the transform is read from the painter at the moment of
        // drawing.
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath& path) override
        {
            // The path is mapped first and flattened after, so Qt's flattening error is a matter
            // of device pixels and shrinks, in drawing units, as the drawing is rendered larger.
            for (const QPolygonF& polygon : path.toSubpathPolygons(painter()->transform()))
                owner_.polygons.push_back(polygon);
        }
        // Shapes that reach the engine as plain points come through here. They arrive before the
        // transform, so each is mapped to put them in the same device pixels as the paths.
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
        {
            QPolygonF polygon;
            for (int i = 0; i < count; ++i)
                polygon << painter()->transform().map(points[i]);
            owner_.polygons.push_back(polygon);
        }
        Type type() const override { return User; }

    private:
        PathRecorder& owner_;
    };

    PathRecorder() : engine_(*this) {}
    // Qt asks for the engine through a const method but needs one it can change, hence the cast.
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine_); }
    // The 4000 x 4000 surface is larger than the 2000 x 1000 area the test renders into. At 72
    // dots per inch with a pixel ratio of 1, one device pixel stays one unit.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this ratio multiplied by its own fixed scale, so that fractions survive
            // in an int.
            return 1 * devicePixelRatioFScale();
        default:
            return 1000;
        }
    }

    std::vector<QPolygonF> polygons;

private:
    Engine engine_;
};

// Measures to the nearest spot on any segment, not to the nearest vertex, since two flattenings of
// one curve put their vertices in different places. With no lines it returns 1e30, which fails any
// tolerance.
float distanceToPolylines(const glm::vec2& p, const std::vector<std::vector<glm::vec2>>& lines)
{
    float best = 1e30f;
    for (const auto& line : lines)
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The last point is paired with itself, so a line of a single point still counts.
            const glm::vec2 a = line[i], b = line[std::min(i + 1, line.size() - 1)];
            const glm::vec2 ab = b - a;
            // Where along the segment the nearest spot lies, held to 0..1 so that it never runs
            // past an end. A segment of no length would divide by zero and takes its start point.
            const float t = glm::dot(ab, ab) > 0.0f
                                ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f)
                                : 0.0f;
            best = std::min(best, glm::length(a + t * ab - p));
        }
    return best;
}

TEST_F(SvgImport, PathsFollowQtSvgWithinAFiftiethOfAMillimetre)
{
    const char* bodies[] = {
        "<path d=\"M10 80 C40 10, 65 10, 95 80 S150 150, 180 80\"/>",
        "<path d=\"M10 50 Q52.5 10 95 50 T180 50\"/>",
        "<path d=\"M20 50 A30 20 30 1 0 120 60 a25 25 0 0 1 40 0\"/>",
        "<path d=\"M20 20 A60 30 -45 0 1 150 80\"/>",
        "<g transform=\"translate(100 50) rotate(30) scale(1.5 0.5)\"><circle r=\"40\"/></g>",
        "<rect x=\"20\" y=\"10\" width=\"120\" height=\"70\" rx=\"15\" ry=\"25\" "
        "transform=\"skewX(10)\"/>",
        "<ellipse cx=\"100\" cy=\"50\" rx=\"80\" ry=\"30\"/>",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        // The viewBox equals the page size, so a drawing unit is one pixel and rendering into 2000
        // x 1000 enlarges it by exactly ten.
        const std::string text =
            svgDoc(std::string("<g fill=\"none\" stroke=\"black\">") + body + "</g>",
                   "width=\"200\" height=\"100\" viewBox=\"0 0 200 100\"");
        QSvgRenderer renderer(QByteArray::fromStdString(text));
        ASSERT_TRUE(renderer.isValid());
        PathRecorder recorder;
        {
            // The inner block ends the painter before the recorded polygons are read.
            QPainter painter(&recorder);
            // Ten times larger, so Qt's own coarser flattening is ten times finer
            // in drawing units.
            renderer.render(&painter, QRectF(0, 0, 2000, 1000));
        }
        std::vector<std::vector<glm::vec2>> qt;
        for (const QPolygonF& polygon : recorder.polygons) {
            std::vector<glm::vec2> line;
            // Undoes the tenfold size, flips y about the 100 px height and converts to
            // millimetres, which puts Qt's points in the frame of the import. Device y = 500
            // becomes 50 px and then about 17.64 mm.
            for (const QPointF& p : polygon)
                line.emplace_back(float(p.x()) / 10.0f * kMmPerPx,
                                  (100.0f - float(p.y()) / 10.0f) * kMmPerPx);
            qt.push_back(line);
        }
        // An empty list would let one of the two loops below pass without comparing a single
        // point.
        ASSERT_FALSE(qt.empty());
        std::vector<std::vector<glm::vec2>> ours;
        for (const auto& line : import(text)) {
            ours.emplace_back();
            for (const glm::vec3& p : line)
                ours.back().emplace_back(p);
        }
        ASSERT_FALSE(ours.empty());
        // Compared both ways with a limit of 0.05 mm. This direction finds points of ours that
        // stray from Qt's curve; the other finds parts of Qt's curve that ours lacks, which this
        // one would miss.
        for (const auto& line : ours)
            for (const glm::vec2& p : line)
                ASSERT_LT(distanceToPolylines(p, qt), 0.05f) << p.x << " " << p.y;
        for (const auto& line : qt)
            for (const glm::vec2& p : line)
                ASSERT_LT(distanceToPolylines(p, ours), 0.05f) << p.x << " " << p.y;
    }
}

TEST_F(SvgImport, FlatteningStaysWithinItsToleranceAndItsDepth)
{
    // A gentle curve: every midpoint within 0.01 px of the true curve.
    std::vector<glm::vec2> points;
    const glm::vec2 curve[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    svg::drawPath(points, curve, 4, false, 0.01f);
    // Both ends must be the control points exactly, not merely within the tolerance, or
    // neighbouring curves of a path would not meet.
    EXPECT_EQ(points.front(), curve[0]);
    EXPECT_EQ(points.back(), curve[3]);
    // A lower bound on the count shows that the curve was really divided for this tolerance and
    // not drawn with a few long chords.
    EXPECT_GT(points.size(), 50u);

    // A curve that would need more than 12 levels gives up its deepest
    // ends: bounded, and the far end is never reached.
    std::vector<glm::vec2> tight;
    svg::cubicBez(tight, 0, 0, 1e7f, 1e7f, -1e7f, 1e7f, 1, 0, 0.01f, 0);
    // Twelve rounds of halving make at most 2^12 = 4096 pieces, so the number of points is bounded
    // however wild the curve is.
    EXPECT_LE(tight.size(), 4096u);

    // The result is the square of the distance. From (3, 0) the nearest spot is the segment's end
    // (1, 0), 2 away, which gives 4. In the last line the segment has no length, and (1, 1) to the
    // origin gives 2.
    EXPECT_FLOAT_EQ(svg::distPtSeg(0, 1, -1, 0, 1, 0), 1.0f);
    EXPECT_FLOAT_EQ(svg::distPtSeg(3, 0, -1, 0, 1, 0), 4.0f);
    EXPECT_FLOAT_EQ(svg::distPtSeg(1, 1, 0, 0, 0, 0), 2.0f);
}

TEST_F(SvgImport, BadDocumentsAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* error;
    };
    // The groups are closed again, so the XML is well formed and the depth alone is the reason for
    // refusing it.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<g>";
    for (int i = 0; i < 300; ++i)
        deep += "</g>";
    // 1e39 is beyond the largest float, about 3.4e38. In the transform case each number fits by
    // itself, but the second rectangle's width times its scale is 1e30 x 1e30 = 1e60, so the check
    // has to look at results as well as at the numbers read.
    const Case cases[] = {
        {"unclosed tag",
         "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<g>\n<path d=\"M0 0 L1 1\"/>\n",
         "SVG file could not be read: "},
        {"not xml", "hello", "SVG file could not be read: "},
        {"not svg", "<html/>", "The file is not an SVG drawing"},
        {"too deep", svgDoc(deep), "SVG nesting is too deep"},
        {"huge number", svgDoc("<path d=\"M0 0 L1e39 0\"/>"),
         "SVG file holds a number out of range"},
        {"huge transform",
         svgDoc("<rect width=\"1\" height=\"1\" transform=\"scale(1e30)\"/>"
                "<rect width=\"1e30\" height=\"1\" transform=\"scale(1e30)\"/>"),
         "SVG file holds a number out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = importError(c.text);
        // Compares the beginning of the message, since what follows the XML prefix varies. A text
        // that loaded gives an empty string, which does not match either.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // The XML error names where it stopped.
    const std::string unclosed = importError(cases[0].text);
    EXPECT_NE(unclosed.find("at line 4, column "), std::string::npos) << unclosed;
    // Tiny numbers are zero, not errors.
    EXPECT_EQ(import(svgDoc("<path d=\"M0 0 L10 1e-50\"/>")).size(), 1u);

    // Too many points: the count spans the whole document.
    std::size_t used = svg::kMaxSvgPoints - 3;
    // The builder starts from a count already 3 short of the limit, as if earlier shapes had used
    // it up. The move still fits; the line after it goes over and must throw.
    svg::PathBuilder builder(svg::Affine{}, used);
    builder.moveTo(0, 0);
    EXPECT_THROW(builder.lineTo(1, 1), std::runtime_error);

    // Larger than the limit: refused before it is read.
    const std::string big = write("big.svg", "");
    // Stretches the empty file to one byte over the limit without the test having to write that
    // much. The path is UTF-8, hence u8path.
    std::filesystem::resize_file(std::filesystem::u8path(big), svg::kMaxSvgBytes + 1);
    EXPECT_THROW(SvgParser().load(Utility::utf8ToWstring(big)), std::runtime_error);
}

TEST_F(SvgImport, NumbersReadTheSameUnderACommaLocale)
{
    const std::string text = svgDoc("<line x1=\"12.5\" y1=\"0\" x2=\"1.25e1\" y2=\"100\"/>");
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The text returned by setlocale may be overwritten by the next call, so it is copied before
    // the locale changes.
    const std::string saved = previous ? previous : "C";
    // Where the locale is not installed, setlocale returns null and changes nothing.
    const bool haveComma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    const Polylines lines = import(text);
    // Put back before any check, because a skip or a failed ASSERT returns at once and would leave
    // the comma locale to the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    if (!haveComma)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    ASSERT_EQ(lines.size(), 1u);
    // Both spellings mean 12.5. A parser that followed the locale would stop at the point and read
    // 12 and 1.
    EXPECT_NEAR(lines[0][0].x, 12.5f * kMmPerPx, 1e-5f);
    EXPECT_NEAR(lines[0][1].x, 12.5f * kMmPerPx, 1e-5f);
}

TEST_F(SvgImport, TheLoaderReportsTheLastStageAndKeepsAllOrNothing)
{
    std::vector<int> stages;
    // The loader reports its progress through a shared signal; the slot gathers the numbers in
    // order so that each load's sequence can be compared.
    auto connection = Sigs::get()->sigLoadProgress.connect([&](int s) { stages.push_back(s); });
    LoadingManager loader;

    const std::string empty = write("empty.svg", svgDoc("<rect width=\"0\" height=\"1\"/>"));
    EXPECT_TRUE(loader.load(Utility::utf8ToWstring(empty), LoadFormat::ByExtension).empty());
    EXPECT_EQ(loader.lastError(), "SVG drawing holds no path");
    ASSERT_FALSE(stages.empty());
    // Stage 5 arrives although nothing was loaded, so whoever waits for the end of a load is told
    // of it after a failure too.
    EXPECT_EQ(stages.back(), 5);

    stages.clear();
    const std::string bad = write("bad.svg", "<svg><g>");
    EXPECT_TRUE(loader.load(Utility::utf8ToWstring(bad), LoadFormat::ByExtension).empty());
    EXPECT_EQ(loader.lastError().rfind("SVG file could not be read: ", 0), 0u);
    // A refused file leaves neither a mesh nor a box behind.
    EXPECT_TRUE(loader.loadedMeshes.empty());
    EXPECT_TRUE(loader.contentBox.isEmpty());
    // The broken XML fails before stages 2 and 4, so the final one is the only one reported.
    EXPECT_EQ(stages, std::vector<int>{5});

    stages.clear();
    // The capital extension checks that the format is recognised whatever its case. The square
    // spans 72 to 144 px across and touches the top of a 144 px page, so after the flip its box
    // starts at x = 25.4 mm and ends at y = 50.8 mm.
    const std::string good = write("good.SVG", svgDoc("<rect x=\"72\" width=\"72\" height=\"72\"/>",
                                                      "width=\"144\" height=\"144\""));
    const std::vector<Mesh*> meshes =
        loader.load(Utility::utf8ToWstring(good), LoadFormat::ByExtension);
    ASSERT_EQ(meshes.size(), 1u) << loader.lastError();
    EXPECT_EQ(stages, (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(loader.loadedMeshes, meshes);
    EXPECT_NEAR(loader.contentBox.min.x, 25.4f, 1e-3f);
    EXPECT_NEAR(loader.contentBox.max.y, 50.8f, 1e-3f);
    // Called directly, the SVG loader hands back the mesh without adding it to loadedMeshes: the
    // list still holds one entry below. The caller therefore owns this mesh.
    const std::vector<Mesh*> unrecorded = loader.loadSvg(Utility::utf8ToWstring(good));
    ASSERT_EQ(unrecorded.size(), 1u);
    std::unique_ptr<Mesh> owned(unrecorded[0]);
    EXPECT_EQ(loader.loadedMeshes.size(), 1u);
    loader.release();
    // The slot writes into the local vector through a reference, so it is detached before that
    // vector goes away.
    connection.disconnect();
}

// What the import does not apply (clipping, masking, style sheets, the
// choice a switch makes) comes in with a word naming it and the first
// element concerned; a drawing without them loads without one.
TEST_F(SvgImport, SvgLeftOutSaid)
{
    const std::string rect = "<rect width=\"10\" height=\"10\"/>";
    // The rectangle inside the clip path is a definition and must not be counted among the shapes.
    const std::string clip = "<defs><clipPath id=\"c\"><rect width=\"5\" height=\"5\"/>"
                             "</clipPath></defs>";
    struct Case
    {
        const char* what;
        std::string body;
        std::size_t shapes;
        // Compared as a whole list with the full wording, so a changed message, an extra note or a
        // different order fails.
        std::vector<std::string> said;
    };
    const std::string clipped = "the SVG drawing's clip paths were not applied (first at the "
                                "<rect> element at line 4): its shapes came in whole";
    // A note names the element that carries the property: the masked group gives one note for its
    // two rectangles. The style sheet's display: none must not take effect, so its rectangle still
    // comes in. A <switch> with a single child leaves nothing out and gives no note.
    const Case cases[] = {
        {"plain", rect, 1, {}},
        {"clip-path attribute",
         clip + "\n<rect width=\"10\" height=\"10\" clip-path=\"url(#c)\"/>",
         1,
         {clipped}},
        {"clip-path in style",
         clip + "\n<rect width=\"10\" height=\"10\" style=\"clip-path:url(#c)\"/>",
         1,
         {clipped}},
        {"mask",
         "\n<g mask=\"url(#m)\">" + rect + rect + "</g>",
         2,
         {"the SVG drawing's masks were not applied (first at the <g> element at line 4): its "
          "shapes came in whole"}},
        {"style sheet",
         "<defs><style>rect { display: none }</style></defs>" + rect,
         1,
         {"the SVG drawing's CSS style sheet was not applied (the <style> element at line 3): "
          "its shapes came in as their own attributes give them"}},
        {"switch",
         "<switch><rect systemLanguage=\"fr\" width=\"10\" height=\"10\"/>" + rect + "</switch>",
         1,
         {"the SVG drawing's <switch> alternatives were not weighed (first at the <switch> "
          "element at line 3): only the first of each was drawn, the others were left out"}},
        {"switch of one", "<switch>" + rect + "</switch>", 1, {}},
    };
    // One loader serves the whole table, so each load has to replace the notes of the one before:
    // "switch of one" expects none right after a case that left one.
    LoadingManager loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write("drawing.svg", svgDoc(c.body));
        const std::vector<Mesh*> meshes =
            loader.load(Utility::utf8ToWstring(path), LoadFormat::ByExtension);
        ASSERT_EQ(meshes.size(), 1u) << loader.lastError();
        std::unique_ptr<Mesh> group(meshes[0]);
        EXPECT_EQ(group->children.size(), c.shapes);
        EXPECT_EQ(loader.lastNotes(), c.said);
        loader.release();
    }
}

// A picture has no outline to cut: the outlines beside it come in and
// the picture is named as left out, once, at the first one; a drawing of
// pictures alone brings nothing and says why.
TEST_F(SvgImport, SvgPictureLeftOutSaid)
{
    const std::string rect = "<rect width=\"10\" height=\"10\"/>";
    const std::string picture = "<image width=\"5\" height=\"5\" href=\"logo.png\"/>";
    const std::string said = "the SVG drawing's picture was left out (first at the <image> "
                             "element at line 3): a picture has no outline to cut, so only the "
                             "drawing's outlines came in; import the picture itself as an image "
                             "to engrave it";
    struct Case
    {
        const char* what;
        std::string body;
        std::size_t shapes; // 0: nothing comes in
    };
    const Case cases[] = {
        {"beside a rectangle", picture + rect, 1},
        {"in a group, before two rectangles", "<g>" + picture + "</g>\n" + rect + rect, 2},
        {"two pictures", picture + rect + picture, 1},
        {"alone", picture, 0},
        {"two alone", picture + "\n" + picture, 0},
    };
    LoadingManager loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write("drawing.svg", svgDoc(c.body));
        const std::vector<Mesh*> meshes =
            loader.load(Utility::utf8ToWstring(path), LoadFormat::ByExtension);
        if (c.shapes == 0) {
            EXPECT_TRUE(meshes.empty());
            // When nothing comes in there is no mesh to attach a note to, so the reason is added
            // to the error after a semicolon.
            EXPECT_EQ(loader.lastError(), "SVG drawing holds no path; " + said);
            loader.release();
            continue;
        }
        ASSERT_EQ(meshes.size(), 1u) << loader.lastError();
        std::unique_ptr<Mesh> group(meshes[0]);
        EXPECT_EQ(group->children.size(), c.shapes);
        // A list of exactly one note, also for the drawing that holds two pictures.
        EXPECT_EQ(loader.lastNotes(), std::vector<std::string>{said});
        loader.release();
    }
}

// Hidden elements draw nothing, as a renderer shows them, and the drawing
// says it left them out; a marker (an arrowhead) is not drawn, and said.
TEST_F(SvgImport, SvgHiddenSaid)
{
    const std::string rect = "<rect width=\"10\" height=\"10\"/>";
    // Fits the cases in which the hidden rectangle, or the <use> and its rectangle, stand on the
    // body's first line; the others spell out their own element and line.
    const std::string hidden = "the SVG drawing's hidden elements were left out (first at the "
                               "<rect> element at line 3): display none and visibility hidden "
                               "draw nothing";
    const std::string markers = "the SVG drawing's markers (arrowheads) were not drawn (first at "
                                "the <line> element at line 3): its lines came in without them";
    struct Case
    {
        const char* what;
        std::string body;
        std::size_t shapes;
        std::vector<std::string> said;
    };
    // The style attribute wins over the plain attribute both ways, hiding and showing. display on
    // a group removes its children and the note names the group; visibility is inherited and a
    // child may turn it back on, so there the note names the rectangle that stayed hidden. For a
    // <use>, the note names the rectangle it refers to. Markers are named at the shape that would
    // bear them, even when set on its group.
    const Case cases[] = {
        {"display attribute",
         "<rect width=\"5\" height=\"5\" display=\"none\"/>\n" + rect,
         1,
         {hidden}},
        {"display in style",
         "<rect width=\"5\" height=\"5\" style=\"fill:red; display : none\"/>\n" + rect,
         1,
         {hidden}},
        {"display in capitals",
         "<rect width=\"5\" height=\"5\" style=\"DISPLAY:None\"/>\n" + rect,
         1,
         {hidden}},
        {"visibility attribute",
         "<rect width=\"5\" height=\"5\" visibility=\"hidden\"/>\n" + rect,
         1,
         {hidden}},
        {"visibility in style",
         "<rect width=\"5\" height=\"5\" style=\"visibility:hidden\"/>\n" + rect,
         1,
         {hidden}},
        {"style over attribute",
         "<rect width=\"5\" height=\"5\" display=\"inline\" style=\"display:none\"/>\n" + rect,
         1,
         {hidden}},
        {"shown again",
         "<rect width=\"5\" height=\"5\" display=\"none\" style=\"display:inline\"/>\n" + rect,
         2,
         {}},
        {"a hidden group's children",
         "<g display=\"none\">" + rect + rect + "</g>\n" + rect,
         1,
         {"the SVG drawing's hidden elements were left out (first at the <g> element at line 3): "
          "display none and visibility hidden draw nothing"}},
        {"a child made visible in a hidden group",
         "<g visibility=\"hidden\">\n" + rect +
             "<rect width=\"2\" height=\"2\" visibility=\"visible\"/></g>",
         1,
         {"the SVG drawing's hidden elements were left out (first at the <rect> element at line "
          "4): display none and visibility hidden draw nothing"}},
        {"a hidden definition drawn by use",
         "<use href=\"#h\"/>" + rect +
             "\n<defs><rect id=\"h\" width=\"5\" height=\"5\" "
             "display=\"none\"/></defs>",
         1,
         {"the SVG drawing's hidden elements were left out (first at the <rect> element at line "
          "4): display none and visibility hidden draw nothing"}},
        {"a hidden use",
         "<use href=\"#s\" visibility=\"hidden\"/><rect id=\"s\" width=\"5\" height=\"5\"/>",
         1,
         {hidden}},
        {"shown elements",
         "<rect width=\"5\" height=\"5\" display=\"inline\" visibility=\"visible\"/>\n" + rect,
         2,
         {}},
        {"an arrowhead", "<line x2=\"10\" y2=\"10\" marker-end=\"url(#arrow)\"/>", 1, {markers}},
        {"markers in style",
         "<line x2=\"10\" y2=\"10\" style=\"marker-start:url(#dot)\"/>",
         1,
         {markers}},
        {"markers inherited from a group",
         "<g style=\"marker-end:url(#arrow)\">\n<path d=\"M0 0 L5 5\"/></g>",
         1,
         {"the SVG drawing's markers (arrowheads) were not drawn (first at the <path> element at "
          "line 4): its lines came in without them"}},
        {"markers turned off", "<line x2=\"10\" y2=\"10\" marker-end=\"none\"/>", 1, {}},
        {"the shorthand turned off by a child",
         "<g marker=\"url(#a)\"><line x2=\"10\" y2=\"10\" marker-start=\"none\" "
         "marker-mid=\"none\" marker-end=\"none\"/></g>",
         1,
         {}},
    };
    LoadingManager loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write("drawing.svg", svgDoc(c.body));
        const std::vector<Mesh*> meshes =
            loader.load(Utility::utf8ToWstring(path), LoadFormat::ByExtension);
        ASSERT_EQ(meshes.size(), 1u) << loader.lastError();
        std::unique_ptr<Mesh> group(meshes[0]);
        EXPECT_EQ(group->children.size(), c.shapes);
        // Cases that expect no note follow cases that expect one, so a note left over from an
        // earlier load would show up here.
        EXPECT_EQ(loader.lastNotes(), c.said);
        loader.release();
    }

    // What a renderer draws of the hidden shapes: nothing, where ours
    // leaves them out too.
    for (const char* attributes :
         {"display=\"none\"", "style=\"display:none\"", "visibility=\"hidden\""}) {
        SCOPED_TRACE(attributes);
        const std::string doc =
            svgDoc(std::string("<rect x=\"10\" y=\"10\" width=\"50\" height=\"50\" ") + attributes +
                   " stroke=\"black\" fill=\"black\"/>");
        QSvgRenderer renderer(QByteArray::fromStdString(doc));
        QImage image(200, 100, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is painted white before the drawing goes on
        // top.
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        // The painter is ended before the image is read.
        painter.end();
        // The pixel lies inside the black rectangle, which spans 10 to 60 both ways, as the image
        // has the drawing's own size. It stays white as long as Qt draws nothing.
        EXPECT_EQ(image.pixel(30, 30), QColor(Qt::white).rgb());
        const std::string path = write("hidden.svg", doc);
        // The hidden rectangle is the sole shape here, so the load brings nothing and the note
        // about it becomes part of the error.
        EXPECT_TRUE(loader.load(Utility::utf8ToWstring(path), LoadFormat::ByExtension).empty());
        EXPECT_EQ(loader.lastError(), "SVG drawing holds no path; the SVG drawing's hidden "
                                      "elements were left out (first at the <rect> element at "
                                      "line 3): display none and visibility hidden draw nothing");
    }
}

} // namespace
