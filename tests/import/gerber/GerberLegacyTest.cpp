// The older reader: its packed records, number format, Excellon reading and
// box, and its rendering into polylines and meshes.

#include "import/gerber/GerberParser.h"
#include "scene/CircleGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "tests/import/gerber/BoardFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using boardtest::errorOf;

// Writes small Gerber and Excellon texts to disk, loads them with GerberParser and checks what
// comes out at three stages: the packed legacy commands, the vec4 polylines of render() and the
// meshes of toMeshes(). One parser lives through each test and every successful load appends to
// its layers, so helpers look at the newest layer while some tests count layers across reads.
// Tests that index layers[0] of several files, or need a second reader, build their own parser.
// Failed loads must leave the layer list as it was, which several tests rely on.
class GerberLegacy : public importtest::ImportFolder
{
protected:
    bool read(const std::string& name, const std::string& text)
    {
        return parser.load(write(name, text));
    }
    // Needs at least one loaded layer. Fetch it again after another read, because a load appends
    // to the list this reference points into.
    const GStruct& last() const { return parser.layers.back(); }
    std::vector<glm::vec4> rendered()
    {
        std::vector<glm::vec4> out;
        parser.render(last(), out);
        return out;
    }
    // Takes the meshes so the test owns them.
    std::vector<std::unique_ptr<Mesh>> meshes()
    {
        std::vector<std::unique_ptr<Mesh>> owned;
        for (Mesh* m : parser.toMeshes())
            owned.emplace_back(m);
        return owned;
    }

    GerberParser parser;
};

// One expected command. The code packs the mode times 4 plus the operation: 1*4+3 = 7 is a flash
// in linear mode, and a drilled hole is recorded as the same 7. Coordinates stay in the unit of
// the file.
struct Record
{
    int code;
    int aperture;
    double x, y;
};

void expectRecords(const GStruct& g, const std::vector<Record>& records)
{
    // The loop indexes both lists by the same k, so a different length has to stop here. ASSERT_EQ
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(g.legacyCommands.size(), records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g.legacyCommands[k].code, records[k].code);
        EXPECT_EQ(g.legacyCommands[k].aperture, records[k].aperture);
        EXPECT_NEAR(g.legacyCommands[k].x, records[k].x, 1e-12);
        EXPECT_NEAR(g.legacyCommands[k].y, records[k].y, 1e-12);
    }
}

TEST_F(GerberLegacy, DrillDetectionAndLayers)
{
    // The blank line, the "%" and the space before M48 must not hide that this is a drill file.
    const std::string drill = "\n%\n M48\nMETRIC,TZ\nT1C0.8\n%\nT1\nX1500Y2500\nM30\n";
    ASSERT_TRUE(read("a.drl", drill));
    EXPECT_TRUE(parser.isDrill);
    // A drill load appends two layers, the holes and then an empty one, and currentLayer ends on
    // the empty one. That is why holes are looked up in layers[0] and not through last().
    ASSERT_EQ(parser.layers.size(), 2u);
    EXPECT_EQ(parser.currentLayer, 1);
    EXPECT_TRUE(parser.layers[1].legacyCommands.empty());
    expectRecords(parser.layers[0], {{7, 1, 1.5, 2.5}});
    EXPECT_TRUE(parser.layers[0].legacyCommands[0].hole);

    // A comment before M48: read only as RS-274X, which finds nothing.
    ASSERT_TRUE(read("b.drl", "; note\nM48\nT1C0.8\n%\nT1\nX1Y1\n"));
    EXPECT_FALSE(parser.isDrill);
    EXPECT_EQ(parser.layers.size(), 3u);
    EXPECT_TRUE(last().legacyCommands.empty());
    EXPECT_FALSE(read("empty.gbr", ""));
    EXPECT_EQ(parser.layers.size(), 3u);
}

TEST_F(GerberLegacy, RecordsModesAndNumbers)
{
    // Four decimals turn X15000 into 1.5 and X5 into 0.0005. The second G36 and the %LPD, which
    // finds the polarity already dark, leave no record, so seven remain.
    ASSERT_TRUE(read("l.gbr", "%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,0.5X0.2*%\n%ADD12R,1X2*%\n"
                              "D10*\nX15000Y0D02*\nG01X100Y100D01*\nG02*\nX5Y5I1J0D01*\n"
                              "G75*\nG36*\nG36*\nX0Y0D02*\nG37*\n%LPD*%\n%LPC*%\n"));
    const GStruct& g = last();
    // Apertures are indexed by D code less 10, so D12 is entry 2 although D11 was never defined.
    // The circle keeps its diameter and drops the hole size after the X, while the rectangle keeps
    // both sides.
    EXPECT_EQ(g.apertures[0].params, std::vector<double>{0.5});
    EXPECT_EQ(g.apertures[2].params, (std::vector<double>{1, 2}));
    // Mode 1 (linear): move 1*4+2, draws 1*4+1; the lone G02 changes nothing.
    // G75 sets bit 2 and G36 bit 3: move (1|4|8)*4+2 = 54.
    expectRecords(g, {{6, 0, 1.5, 0},
                      {5, 0, 0.01, 0.01},
                      {5, 0, 0.0005, 0.0005},
                      {1, 32, 0, 0},
                      {54, 0, 0, 0},
                      {0, 32, 0, 0},
                      {1, 64, 0, 0}});
    EXPECT_TRUE(g.legacyCommands[3].marker);

    // With trailing zeros left out the digits fill from the left: "15" takes the two integer
    // places and reads as 15, not as 0.0015.
    ASSERT_TRUE(read("t.gbr", "%FSTAX24Y24*%\nX15Y0D02*\n"));
    EXPECT_DOUBLE_EQ(last().legacyCommands[0].x, 15.0);
    ASSERT_TRUE(read("f.gbr", "X123Y0D02*\n"));
    EXPECT_DOUBLE_EQ(last().legacyCommands[0].x, 0.123); // no format: a fraction
}

TEST_F(GerberLegacy, AperturesAndMacros)
{
    // D11 passes 2 and 1 for $1 and $2, and the first primitive becomes the parameter list with
    // those values in place. The second primitive appears in neither params nor extraNames.
    ASSERT_TRUE(read("m.gbr", "%FSLAX24Y24*%\n%AMBOX*21,1,$1,$2,0,0,0*1,1,5,0,0*%\n"
                              "%ADD11BOX,2X1*%\nD12*\n%ADD10C,0.5*%\n"));
    const GStruct& g = last();
    EXPECT_EQ(g.apertures[1].name, "BOX");
    EXPECT_EQ(g.apertures[1].params, (std::vector<double>{21, 1, 2, 1, 0, 0, 0}));
    EXPECT_TRUE(g.apertures[1].extraNames.empty());
    EXPECT_EQ(g.currentAperture, 0); // a definition below the selection selects it
}

TEST_F(GerberLegacy, ExcellonFormatsAndRepeats)
{
    struct Case
    {
        const char* text;
        std::vector<Record> records;
    };
    // X1500 with three decimals is 1.5. Under INCH,LZ the digits fill from the left, so X015 is
    // 01.5 and stays in inches. R3X100 adds three holes, each 0.1 further on, and the lone Y1000
    // keeps the last x of 0.3.
    const Case cases[] = {
        {"M48\nMETRIC,TZ\nT1C0.8\n%\nT1\nX1500Y2500\n", {{7, 1, 1.5, 2.5}}},
        {"M48\nINCH,LZ\nT1C0.8\n%\nT1\nX015Y025\n", {{7, 1, 1.5, 2.5}}},
        {"M48\nMETRIC,TZ\nT1C0.8\n%\nT1\nX0Y0\nR3X100\nY1000\n",
         {{7, 1, 0, 0}, {7, 1, 0.1, 0}, {7, 1, 0.2, 0}, {7, 1, 0.3, 0}, {7, 1, 0.3, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A parser per case keeps layers[0] the holes of this very text.
        GerberParser fresh;
        ASSERT_TRUE(fresh.load(write("d.drl", c.text)));
        expectRecords(fresh.layers[0], c.records);
    }
    ASSERT_TRUE(read("tools.drl", "M48\nT1C0.8\nT01F00S00C0.8\n%\n"));
    EXPECT_EQ(parser.layers[0].apertures[1].params, std::vector<double>{0.0});
}

TEST_F(GerberLegacy, BoxSpansTheCircleAndRectangleRecordsOfEveryLayer)
{
    // With no layer loaded the limits are a huge placeholder box, not an empty or zero one.
    EXPECT_EQ(parser.touchLimits().min, glm::vec3(-1e8f, -1e8f, 0.0f));
    ASSERT_TRUE(read("a.gbr", "%FSLAX24Y24*%%MOMM*%%ADD10C,1*%\nD10*\nX0Y0D03*\n"
                              "%LPC*%%LPD*%G36*\nG37*\n"));
    ASSERT_TRUE(read("b.gbr", "%FSLAX24Y24*%%MOIN*%%ADD10R,2X4*%\nD10*\nX10000Y10000D03*\n"));
    // Read straight from the member, so the loads must have kept it current. The left edge comes
    // from the millimetre circle (-0.5), the others from the inch rectangle, which spans 0 to 2
    // and -1 to 3 inches.
    const glm::AABB box = parser.bounds;
    EXPECT_NEAR(box.min.x, -0.5f, 1e-4f);
    EXPECT_NEAR(box.min.y, -25.4f, 1e-3f); // (1, 1) less half of 2 x 4 inches
    EXPECT_NEAR(box.max.x, 2.0f * 25.4f, 1e-3f);
    EXPECT_NEAR(box.max.y, 3.0f * 25.4f, 1e-3f);
}

TEST_F(GerberLegacy, ErrorsAndBoundsAppendNothing)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // The last text is the message of the exception std::stoi throws, passed on unchanged; its
    // wording belongs to the standard library in use.
    const Case cases[] = {
        {"%FSLIX24Y24*%\n", "Need absolute values"},
        {"%IPNEG*%\n", "Negative image polarity"},
        {"%ADD5C,1*%\n", "D code 5 is outside the limits 10 to 99999"},
        {"M48\nT99999C1\n%\n", "Tool number 99999 is outside the limits 0 to 9999"},
        {"M48\n%\nR200000X1\n", "A repeat count of 200000 is above the limit of 100000"},
        {"GXXXX*\n", "stoi"},
    };
    ASSERT_TRUE(read("ok.gbr", "%ADD10C,1*%\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Drill texts go into a .gbr file too, so the reader has to tell the kinds apart by
        // content.
        const std::string file = write("bad.gbr", c.text);
        EXPECT_EQ(errorOf([&] { parser.load(file); }), c.error);
        // Only the layer of ok.gbr may remain after each throw, and it must still be the current
        // one.
        EXPECT_EQ(parser.layers.size(), 1u);
        EXPECT_EQ(parser.currentLayer, 0);
    }
}

TEST_F(GerberLegacy, RenderedPolylines)
{
    ASSERT_TRUE(
        read("t.gbr", "%FSLAX24Y24*%%MOMM*%%ADD10C,0.2*%\nD10*\nX0Y0D02*\nX100000Y0D01*\n"));
    // Each point is x, y, a 1 in z where a polyline starts, and the stroke width in w.
    EXPECT_EQ(rendered(), (std::vector<glm::vec4>{{0, 0, 1, 0.2f}, {10, 0, 0, 0.2f}}));
    ASSERT_TRUE(
        read("i.gbr", "%FSLAX24Y24*%%MOIN*%%ADD10C,0.2*%\nD10*\nX0Y0D02*\nX100000Y0D01*\n"));
    // Rendering converts to millimetres: 10 inches become 254 and the 0.2 inch width becomes 5.08.
    const auto inch = rendered();
    ASSERT_EQ(inch.size(), 2u);
    EXPECT_NEAR(inch[1].x, 254.0f, 1e-3f);
    EXPECT_NEAR(inch[1].w, 5.08f, 1e-5f);
    ASSERT_TRUE(read("z.gbr", "%FSLAX24Y24*%%MOMM*%%ADD10C,0*%\nD10*\nX0Y0D02*\nX10000Y0D01*\n"));
    // A zero-width aperture still gets a hairline width, because a w of 0 is what the outlines of
    // flashes carry.
    EXPECT_FLOAT_EQ(rendered()[0].w, 0.0001f);

    ASSERT_TRUE(read("c.gbr", "%FSLAX24Y24*%%MOMM*%%ADD10C,1*%\nD10*\nX50000Y50000D03*\n"));
    const auto circle = rendered();
    ASSERT_EQ(circle.size(), 362u);
    EXPECT_EQ(circle[0].z, 1.0f);
    for (const glm::vec4& p : circle) {
        EXPECT_EQ(p.w, 0.0f);
        EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), 0.5, 1e-5);
    }

    ASSERT_TRUE(read("r.gbr", "%FSLAX24Y24*%%MOMM*%%ADD10R,2X1*%\nD10*\nX0Y0D03*\n"));
    // The first corner comes again at the end to close the outline, so four corners give five
    // points.
    EXPECT_EQ(rendered(), (std::vector<glm::vec4>{{-1, -0.5f, 1, 0},
                                                  {1, -0.5f, 0, 0},
                                                  {1, 0.5f, 0, 0},
                                                  {-1, 0.5f, 0, 0},
                                                  {-1, -0.5f, 0, 0}}));
}

TEST_F(GerberLegacy, ArcsRegionsAndMarkers)
{
    // A full circle in multi-quadrant mode; without it the marker circles.
    ASSERT_TRUE(read("a.gbr", "%FSLAX24Y24*%%MOMM*%%ADD10C,0.1*%\nD10*\nX10000Y0D02*\nG75*\n"
                              "G03X10000Y0I-10000J0D01*\n"));
    // Start and end coincide, and the centre is the start plus I: 1 - 1 = 0. All points therefore
    // lie 1 from the origin.
    auto arc = rendered();
    ASSERT_GT(arc.size(), 360u);
    EXPECT_NEAR(arc.back().x, 1.0f, 1e-5f);
    for (const glm::vec4& p : arc)
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-5);
    ASSERT_TRUE(read("b.gbr", "%FSLAX24Y24*%%MOMM*%%ADD10C,0.1*%\nD10*\nX10000Y0D02*\n"
                              "G03X10000Y0I-10000J0D01*\n"));
    arc = rendered();
    int starts = 0;
    for (const glm::vec4& p : arc)
        starts += p.z == 1.0f;
    // Two starts mean two separate circles in place of the arc; the last one has radius 1.5 about
    // the draw's end at (1, 0).
    EXPECT_EQ(starts, 2);
    EXPECT_NEAR(std::hypot(arc.back().x - 1, arc.back().y), 1.5, 1e-5);

    // A region closes with its first point before the next flash; a track
    // right after it gives that closing point the track's width.
    const std::string region = "%FSLAX24Y24*%%MOMM*%%ADD10C,0.5*%\nD10*\nG36*\nX0Y0D02*\n"
                               "X10000Y0D01*\nX10000Y10000D01*\nX0Y10000D01*\nG37*\n";
    ASSERT_TRUE(read("c.gbr", region + "X50000Y50000D03*\n"));
    auto out = rendered();
    // Four corners and the closing point, then the 362 points of the flashed circle.
    ASSERT_EQ(out.size(), 5u + 362u);
    EXPECT_EQ(out[4], glm::vec4(0, 0, 0, 0));
    EXPECT_EQ(out[5].z, 1.0f);
    ASSERT_TRUE(read("d.gbr", region + "X50000Y0D02*\nX60000Y0D01*\n"));
    out = rendered();
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[4].w, 0.5f);
    EXPECT_EQ(out[4].z, 0.0f);
}

TEST_F(GerberLegacy, MeshesOfTracksOutlinesAndDrills)
{
    ASSERT_TRUE(read("t.gbr", "%FSLAX24Y24*%%MOMM*%%ADD10C,0.3*%%ADD11O,3X1*%\nD10*\n"
                              "X0Y0D02*\nX100000Y0D01*\nD11*\nX0Y50000D03*\n"));
    auto groups = meshes();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->kind, MeshType::Vector2D);
    // One child for the track and one for the flashed obround, in file order.
    ASSERT_EQ(groups[0]->children.size(), 2u);
    // The track is stroked 0.35 wide (0.3 + 0.05).
    const glm::AABB track = groups[0]->children[0]->getWorldBounds();
    EXPECT_NEAR(track.max.y - track.min.y, 0.35f, 0.011f);
    EXPECT_TRUE(parser.holeMeshes.empty());

    // A parser of its own, so meshes() cannot be used and the holes are wrapped by hand. T1 is the
    // larger tool and comes first in the file, yet the 0.8 group must come out first.
    GerberParser drills;
    ASSERT_TRUE(drills.load(write("d.drl", "M48\nMETRIC,TZ\nT1C1.0\nT2C0.8\n%\nT1\nX1000Y0\nT2\n"
                                           "X0Y0\nX2000Y0\nM30\n")));
    std::vector<std::unique_ptr<Mesh>> holes;
    for (Mesh* m : drills.toMeshes())
        holes.emplace_back(m);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_EQ(holes[0]->name, "0.800 mm");
    EXPECT_EQ(holes[1]->name, "1.000 mm");
    ASSERT_EQ(holes[0]->children.size(), 2u);
    EXPECT_EQ(holes[0]->children[0]->name, "0.800000 mm");
    // Conversion uses up the collected circles; none may be left for a later call.
    EXPECT_TRUE(drills.drillCircles.empty());

    GerberParser inch;
    ASSERT_TRUE(inch.load(write("i.drl", "M48\nINCH,TZ\nT1C0.0315\n%\nT1\nX1000Y1000\n")));
    std::vector<std::unique_ptr<Mesh>> inchHoles;
    for (Mesh* m : inch.toMeshes())
        inchHoles.emplace_back(m);
    ASSERT_EQ(inchHoles.size(), 1u);
    // 0.0315 * 25.4 = 0.8001, shown with three decimals.
    EXPECT_EQ(inchHoles[0]->name, "0.800 mm");

    GerberParser nothing;
    EXPECT_TRUE(nothing.toMeshes().empty());
}

} // namespace
