// Every laser writer switches the beam on with the power at zero: a milling
// toolpath before it leaves its spindle speed in force, and "M3" with that
// S burns the whole first travel. The power in force when "M3" comes must
// be 0, and the first move after it must not burn.
#include "scene/PlaneGeometry.h"
#include "tests/toolpath/gcode/ProgramWords.h"
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using brenwick::test::makeToolpath;
using brenwick::test::millingParam;
using brenwick::test::programWords;

struct LaserWriter
{
    const char* name;
    std::function<std::string(GCodeGenerator&, const ContourParam&)> write;
};

std::unique_ptr<GCodeGeometry> laserLines()
{
    return makeToolpath({{{0, 0, 0}}, {{10, 0, 0}}, {{10, 5, 0}, true}, {{20, 5, 0}}});
}

const std::vector<LaserWriter>& laserWriters()
{
    static const std::vector<LaserWriter> writers = {
        {"vector", [](GCodeGenerator& w,
                      const ContourParam& p) { return w.getGCode(laserLines().get(), p, true); }},
        {"vector with arcs",
         [](GCodeGenerator& w, const ContourParam& p) {
             auto path = makeToolpath({{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 0}}, {{10, 5, 0}}});
             return w.getGCodeToArc(path.get(), p, true);
         }},
        {"relief",
         [](GCodeGenerator& w, const ContourParam& p) {
             return w.getGCodeRelief(laserLines().get(), p, true);
         }},
        {"rotary V relief",
         [](GCodeGenerator& w, const ContourParam& p) {
             return w.getGCodeRotationVRelief(laserLines().get(), p, true);
         }},
        {"knife",
         [](GCodeGenerator& w, const ContourParam& p) {
             auto path = laserLines();
             path->vertexValues.clear();
             path->vertexCodes.clear();
             return w.getGCodeTangentialCut(path.get(), p, true);
         }},
        {"raster",
         [](GCodeGenerator& w, const ContourParam& p) {
             ContourParam raster = p;
             raster.toolRadius = 1.0f;
             raster.contourType = 2;
             PlaneGeometry plane({0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0});
             QImage image(2, 2, QImage::Format_RGB32);
             image.fill(qRgb(0, 0, 0));
             return w.getGCode(&plane, raster, image, true);
         }},
    };
    return writers;
}

TEST(LaserSBeforeM3, TheBeamIsSwitchedOnAtZeroPowerAfterMilling)
{
    for (const LaserWriter& writer : laserWriters()) {
        GCodeGenerator job;
        // A milling toolpath first: S12000 is in force when the laser starts.
        job.getGCode(makeToolpath({{{0, 0, -1}}, {{5, 0, -1}}}).get(), millingParam(), false);
        ContourParam laser = millingParam();
        laser.toolType = -1;
        laser.spindleSpeed = 40.0f;
        laser.feedRate = 900.0f;
        const std::string program = writer.write(job, laser);

        double power = 12000.0;
        bool switchedOn = false;
        for (const std::string& line : brenwick::test::lines(program)) {
            const auto words = programWords(line);
            const auto m = words.find('M');
            if (m != words.end() && m->second == 3.0) {
                EXPECT_EQ(power, 0.0) << writer.name << ": \"" << line << "\" in\n" << program;
                switchedOn = true;
            } else if (switchedOn && words.count('G') != 0) {
                // The first move after "M3": a travel, burning nothing.
                const auto s = words.find('S');
                EXPECT_TRUE(words.at('G') == 0.0 || (s != words.end() && s->second == 0.0))
                    << writer.name << ": " << line;
                break;
            }
            if (words.count('S') != 0)
                power = words.at('S');
        }
        EXPECT_TRUE(switchedOn) << writer.name << "\n" << program;
    }
}

} // namespace
