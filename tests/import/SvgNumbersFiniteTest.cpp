// What a drawing draws is finite, whatever its numbers: a shape whose
// outline, once flattened and measured in millimetres, would reach past a
// float is refused naming its element, and anything that loads has finite
// points only. The rule holds for written cases, for seeded families of
// huge shapes and transforms, and for every input the fuzzer kept.

#include "tests/import/ImportFiles.h"
#include "tests/support/TestData.h"

#include "geometry/FileHelper.h"
#include "import/svg/SvgDocument.h"
#include "import/svg/SvgFlatten.h"
#include "import/svg/SvgParser.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>

namespace {

using importtest::ImportFolder;

std::string hugeDoc(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">\n" + body +
           "\n</svg>\n";
}

// What loading gave: the refusal, or the mesh's points were all finite.
struct Outcome
{
    std::string refusal;
    bool allFinite = true;
    std::size_t points = 0;
};

class SvgNumbersFinite : public ImportFolder
{
protected:
    Outcome load(const std::string& bytes)
    {
        Outcome out;
        std::unique_ptr<Mesh> group;
        try {
            group.reset(SvgParser().load(Utility::utf8ToWstring(write("drawing.svg", bytes))));
        } catch (const std::runtime_error& e) {
            out.refusal = e.what();
            return out;
        }
        if (!group)
            return out;
        glm::vec3 lo(0.0f), hi(0.0f);
        for (Mesh* child : group->children)
            for (const glm::vec3& p : child->geometry->position.data) {
                out.allFinite =
                    out.allFinite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
                ++out.points;
            }
        // The drawing's extent, as a box of it would hold it.
        out.allFinite = out.allFinite && std::isfinite(hi.x - lo.x) && std::isfinite(hi.y - lo.y);
        return out;
    }

    // The document model's own promise, as the fuzz target checks it:
    // every path it hands out flattens to finite points.
    static bool flattensFinite(const std::string& bytes)
    {
        svg::Image image;
        try {
            image = svg::parseSvg(QByteArray::fromStdString(bytes), 72.0f);
        } catch (const std::runtime_error&) {
            return true;
        }
        for (const svg::Shape& shape : image.shapes)
            for (const svg::Path& path : shape.paths) {
                std::vector<glm::vec2> line;
                svg::drawPath(line, path.points.data(), static_cast<int>(path.points.size()),
                              path.closed, 0.01f);
                for (const glm::vec2& p : line)
                    if (!std::isfinite(p.x) || !std::isfinite(p.y))
                        return false;
            }
        return true;
    }
};

// A refusal of what the drawing reaches names the element and its line.
bool namesAnElement(const std::string& refusal)
{
    return std::regex_search(refusal, std::regex("the <[a-zA-Z]+> element at line [0-9]+"));
}

TEST_F(SvgNumbersFinite, HugeShapesAreRefusedNamingTheirElement)
{
    struct Case
    {
        const char* what;
        std::string body;
        const char* element; // the element the refusal names, or "" when it loads
    };
    const Case cases[] = {
        {"a circle of radius 3e38", "<circle r=\"3e38\"/>", "the <circle> element at line 3"},
        {"an arc to 2.7e37", "<path d=\"M0 0 A 1 1 0 0 1 2.7e37 0\"/>", ""},
        {"an arc moved past a float",
         "\n<path d=\"M0 0 A 1 1 0 0 1 2.7e37 0\" transform=\"translate(3.3e38 0)\"/>",
         "the <path> element at line 4"},
        {"a line to 3e38", "<line x1=\"0\" y1=\"0\" x2=\"3e38\" y2=\"1\"/>", ""},
        {"a line to 2.6e37", "<path d=\"M0 0 L2.6e37 0\"/>", ""},
        {"a rectangle past a float",
         "<rect x=\"3e38\" width=\"3e38\" height=\"3e38\" rx=\"1e38\"/>",
         "the <rect> element at line 3"},
        {"an ellipse scaled up", "<ellipse rx=\"1e20\" ry=\"1\" transform=\"scale(1e19)\"/>",
         "the <ellipse> element at line 3"},
        {"a use placed far off",
         "<defs><circle id=\"c\" r=\"1e38\"/></defs>\n<use href=\"#c\" x=\"3e38\"/>",
         "the <circle> element at line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string doc = hugeDoc(c.body);
        const Outcome out = load(doc);
        EXPECT_TRUE(flattensFinite(doc));
        if (*c.element == '\0') {
            EXPECT_EQ(out.refusal, "");
            EXPECT_GT(out.points, 0u);
            EXPECT_TRUE(out.allFinite);
            continue;
        }
        EXPECT_NE(out.refusal.find(c.element), std::string::npos) << out.refusal;
        EXPECT_NE(out.refusal.find("past any finite coordinate"), std::string::npos) << out.refusal;
    }
}

// Seeded families of shapes of every kind, from ordinary to a float's
// edge, under transforms and viewBoxes that multiply them: each drawing
// loads finite or is refused naming an element.
TEST_F(SvgNumbersFinite, EveryDrawingLoadsFiniteOrNamesItsElement)
{
    std::mt19937 random(20270104u);
    std::uniform_real_distribution<double> exponent(0.0, 38.6);
    std::uniform_int_distribution<int> kind(0, 6);
    auto huge = [&] {
        std::ostringstream s;
        s.precision(3);
        s << ((random() & 1) ? "-" : "") << std::pow(10.0, exponent(random));
        return s.str();
    };
    std::size_t refused = 0, loaded = 0;
    for (int drawing = 0; drawing < 150; ++drawing) {
        std::string body;
        for (int shape = 0; shape < 3; ++shape) {
            std::string element;
            switch (kind(random)) {
            case 0:
                element = "<circle cx=\"" + huge() + "\" r=\"" + huge() + "\"";
                break;
            case 1:
                element = "<rect x=\"" + huge() + "\" width=\"" + huge() + "\" height=\"5\" rx=\"" +
                          huge() + "\"";
                break;
            case 2:
                element = "<line x2=\"" + huge() + "\" y2=\"" + huge() + "\"";
                break;
            case 3:
                element = "<path d=\"M" + huge() + " 0 A " + huge() + " " + huge() + " 0 1 0 " +
                          huge() + " " + huge() + "\"";
                break;
            case 4:
                element = "<path d=\"M0 0 C " + huge() + " 0 0 " + huge() + " " + huge() + " " +
                          huge() + "\"";
                break;
            case 5:
                element = "<ellipse rx=\"" + huge() + "\" ry=\"" + huge() + "\"";
                break;
            default:
                element = "<polygon points=\"0,0 " + huge() + "," + huge() + " 5," + huge() + "\"";
                break;
            }
            if (random() % 3 == 0)
                element += " transform=\"scale(" + huge() + ")\"";
            body += element + "/>\n";
        }
        std::string doc = hugeDoc(body);
        if (random() % 4 == 0)
            doc.replace(doc.find("<svg "), 5, "<svg viewBox=\"0 0 1e-30 1e-30\" width=\"100\" ");
        SCOPED_TRACE(doc);
        EXPECT_TRUE(flattensFinite(doc));
        const Outcome out = load(doc);
        if (!out.refusal.empty()) {
            ++refused;
            EXPECT_TRUE(namesAnElement(out.refusal)) << out.refusal;
            continue;
        }
        ++loaded;
        EXPECT_TRUE(out.allFinite);
    }
    // The family reaches both sides of the rule.
    EXPECT_GT(refused, 0u);
    EXPECT_GT(loaded, 0u);
}

// Every input a fuzzing round of the SVG reader kept, through the whole
// import: finite or refused, never infinite points.
TEST_F(SvgNumbersFinite, TheFuzzersFindsLoadFiniteOrAreRefused)
{
    const std::filesystem::path finds = brenwick::test::dataPath("fuzz-finds/svg");
    std::size_t read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(finds)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_TRUE(flattensFinite(bytes));
        const Outcome out = load(bytes);
        if (out.refusal.empty()) {
            EXPECT_TRUE(out.allFinite);
        }
        ++read;
    }
    EXPECT_GT(read, 0u);
}

} // namespace
