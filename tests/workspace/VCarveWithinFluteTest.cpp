// A V-bit carving never cuts deeper below the stock's top than its
// cutter's flute: below it the shank would go into the material. Over
// seeded drawings (rectangles and stars of many widths)
// carved by V-bits and engraving cones whose flute is shorter or longer
// than the depth the shape's width asks of the cone, the generated
// toolpath and the exported program keep within the flute; where the
// flute held the carving the stop names the cutter and its flute, and a
// flute that reaches leaves the carving as deep as the cone asks.

#include "model/CutterReachRule.h"
#include "model/SafePosition.h"
#include "model/Tool.h"
#include "model/VToolPath.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/workspace/VCarveScene.h"
#include "workspace/Application.h"
#include "workspace/CarveDepthStop.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Drawing
{
    std::string name;
    std::vector<glm::dvec2> outline; // closed, counter-clockwise
};

Drawing rectangle(double w, double h)
{
    return {"rectangle " + std::to_string(w) + " x " + std::to_string(h),
            {{0, 0}, {w, 0}, {w, h}, {0, h}}};
}

// A star of `points` tips.
Drawing star(int points, double outer, double inner)
{
    Drawing d;
    d.name = std::to_string(points) + "-point star " + std::to_string(outer);
    for (int i = 0; i < 2 * points; ++i) {
        const double a = kPi * i / points;
        const double r = i % 2 ? inner : outer;
        d.outline.push_back({outer + r * std::cos(a), outer + r * std::sin(a)});
    }
    return d;
}

// The seeded family: widths from a few millimetres, which the cone
// carves shallow, to tens, which a long flute would carve to the stock's
// bottom.
std::vector<Drawing> drawings(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> side(3.0, 40.0);
    std::uniform_int_distribution<int> tips(5, 12);
    std::vector<Drawing> family;
    for (int i = 0; i < 2; ++i)
        family.push_back(rectangle(side(random), side(random)));
    {
        const double outer = 0.5 * side(random) + 4.0;
        family.push_back(star(tips(random), outer, outer * 0.6));
    }
    return family;
}

Mesh* drawnOutline(const std::vector<glm::dvec2>& corners)
{
    std::vector<glm::vec3> flat;
    for (const glm::dvec2& c : corners)
        flat.emplace_back(c.x, c.y, 0.0);
    return vcarvescene::drawnOutline(flat);
}

struct Cone
{
    const char* name;
    int type; // 2 V-bit, 3 engraving
    double includedAngle;
    double tip;
    double diameter;
};

// The shipped engraving cone's shape with the tips the flat-tip copies
// take, and two V-bits.
const Cone kCones[] = {
    {"Engraving 3.175 copy", 3, 30.0, 0.1, 3.175},
    {"Engraving flat 0.8", 3, 30.0, 0.8, 3.175},
    {"V-Bit 60", 2, 60.0, 0.0, 6.0},
    {"V-Bit 90 flat 0.4", 2, 90.0, 0.4, 12.0},
};

Tool* cutter(const Cone& c, double flute)
{
    auto* tool = new Tool();
    tool->setToolName(QString::fromLatin1(c.name));
    tool->setToolType(c.type);
    tool->setAngle(c.includedAngle);
    tool->setHalfAngle(0.5 * c.includedAngle);
    tool->setTipDiameter(c.tip);
    tool->setDiameter(c.diameter);
    tool->setFluteLength(flute);
    tool->setStepDown(1.0);
    tool->setFeedrate(600);
    tool->setPlungeFeedrate(300);
    return tool;
}

// The lowest Z of the program's feed moves (G1, G2, G3; a word left out
// keeps its value).
double lowestFeedZ(const std::string& text)
{
    double z = 0.0;
    double lowest = 0.0;
    for (const brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(text)) {
        z = move.word('Z').value_or(z);
        if (!move.rapid())
            lowest = std::min(lowest, z);
    }
    return lowest;
}

class VCarveWithinFlute : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vcarvescene::prepare();
        scene = app.getScene();
        // A block deep enough that no drawing of the family reaches its
        // bottom, the work origin on its top as a job sets it: the flute
        // alone holds the carvings.
        Interaction::getInstance()->changeGrid(200.0f, 200.0f, 80.0f, true, true);
        const float top = app.getGridSize().max.z;
        const std::string work =
            scene->addCoordinate(glm::vec3(0.0f, 0.0f, top), glm::vec3(0.0f, 1.0f, 0.0f),
                                 glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        scene->activateCoordinate(work);
    }
    void TearDown() override { vcarvescene::finish(); }

    struct Carved
    {
        int result = -1;
        double previewLowest = 0.0; // the generator's own toolpath
        double programLowest = 0.0; // the exported program's feed moves
        CarveDepthStop stop;
    };

    Carved carve(const Drawing& drawing, Tool* tool)
    {
        Mesh* outline = drawnOutline(drawing.outline);
        EXPECT_NE(scene->addToCoordinate(outline), nullptr);
        VToolPath path;
        path.setType(PathType::VTool);
        path.appendTool(tool);
        path.setSelectedMeshesUuid({outline->uuid});
        path.getDepth()->setStartDepth(0.0);
        SafePosition safe;
        safe.setSafeZ(15.0);
        safe.setStartZ(15.0);
        path.setSafePosition(safe);
        Carved out;
        Interaction& facade = *Interaction::getInstance();
        out.result = facade.generate2DVToolPath(&path);
        out.stop = facade.vToolDepthStop();
        if (out.result != 0)
            return out;
        for (const auto& [index, ids] : path.getMapGcodeMeshesUuid())
            for (const std::string& id : ids)
                if (const Mesh* preview = scene->getMeshById(id))
                    if (const auto* line = dynamic_cast<GCodeGeometry*>(preview->geometry.get()))
                        for (const glm::vec3& p : line->position.data)
                            out.previewLowest = std::min(out.previewLowest, double(p.z));
        out.programLowest = lowestFeedZ(facade.exportPathsToGcode({&path}, false, false));
        return out;
    }

    Application app{800, 600};
    Scene* scene = nullptr;
};

TEST_F(VCarveWithinFlute, NoMoveDeeperThanTheFluteAndTheCapIsNamed)
{
    for (std::uint32_t seed : {3u, 17u, 41u}) {
        for (const Drawing& drawing : drawings(seed)) {
            for (const Cone& cone : kCones) {
                // How deep the cone carves the shape where no flute holds it.
                const Carved free = carve(drawing, cutter(cone, 1000.0));
                ASSERT_EQ(free.result, 0);
                const double asked = -free.programLowest;
                ASSERT_GT(asked, 0.1) << drawing.name << ", " << cone.name;
                EXPECT_TRUE(free.stop.fluteCutter.isEmpty());
                // Shorter than the depth the cone asks, and longer.
                for (double flute : {0.45 * asked, 1.6 * asked + 0.5}) {
                    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + drawing.name + ", " +
                                 cone.name + ", flute " + std::to_string(flute) + ", asked " +
                                 std::to_string(asked));
                    const Carved c = carve(drawing, cutter(cone, flute));
                    ASSERT_EQ(c.result, 0);
                    // The program's figures are rounded to a hundredth,
                    // the reach rule's own tolerance.
                    EXPECT_GE(c.previewLowest, -flute - 1e-4);
                    EXPECT_GE(c.programLowest, -flute - cutterreach::kTolerance);
                    if (flute < asked) {
                        // Held at the flute, and said so with the cutter's name.
                        EXPECT_TRUE(c.stop.stopped);
                        EXPECT_EQ(c.stop.fluteCutter.toStdString(), cone.name);
                        EXPECT_NEAR(c.stop.flute, flute, 1e-9);
                        EXPECT_NEAR(c.programLowest, -flute, cutterreach::kTolerance);
                    } else {
                        // A flute that reaches takes nothing from the carving.
                        EXPECT_TRUE(c.stop.fluteCutter.isEmpty());
                        EXPECT_NEAR(c.programLowest, free.programLowest, 1e-9);
                    }
                }
            }
        }
    }
}

} // namespace
