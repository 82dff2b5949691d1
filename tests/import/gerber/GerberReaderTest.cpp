// The RS-274X reader: apertures and macros, coordinates, operations,
// polarity and regions, the ".txt" gate, the X2 drill check, the refused
// features and the bounds; the macro arithmetic.

#include "import/gerber/GerberLimits.h"
#include "import/gerber/MacroEval.h"
#include "tests/import/gerber/BoardFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using boardtest::BoardFileTest;
using boardtest::errorOf;
using boardtest::gerberLayer;

class GerberReader : public BoardFileTest
{
};

TEST_F(GerberReader, ApertureTableKeepsEachTemplatesParameters)
{
    ASSERT_TRUE(read("a.gbr", gerberLayer("%ADD15C,0.5X0.2*%\n"
                                          "%ADD11R,1X2X0.3*%\n"
                                          "%ADD12P,2X6X30*%\n"
                                          "%ADD13c,0.25*%\n"
                                          "%ADD10O,1.5X0.5*%\n")));
    const auto& table = layer().apertures;
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0].name, "O");
    EXPECT_EQ(table[0].params, (std::vector<double>{1.5, 0.5}));
    EXPECT_EQ(table[1].params, (std::vector<double>{1, 2, 0.3})); // the hole is kept
    EXPECT_EQ(table[2].params, (std::vector<double>{2, 6, 30}));
    EXPECT_EQ(table[3].name, "c");
    EXPECT_TRUE(table[4].name.empty());
    EXPECT_TRUE(table[4].params.empty());
    EXPECT_EQ(table[5].name, "C");
    EXPECT_EQ(table[5].params, (std::vector<double>{0.5, 0.2}));

    ASSERT_TRUE(read("b.gbr", gerberLayer("%ADD15C,0.5*%\n")));
    EXPECT_EQ(layer().apertures.size(), 6u);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(layer().apertures[k].name.empty() && layer().apertures[k].params.empty());
}

TEST_F(GerberReader, FormatAndUnitStatements)
{
    struct Case
    {
        const char* text;
        double x;
        double unitScale;
    };
    const Case cases[] = {
        {"%FSLAX24Y24*%\nX15000Y0D01*\n", 1.5, 1.0},
        {"%FSLAX24Y24*%\nX-15000Y0D01*\n", -1.5, 1.0},
        {"%FSTAX24Y24*%\nX15Y0D01*\n", 15.0, 1.0},
        {"%FSTAX24Y24*%\nX0Y0D01*\n", 0.0, 1.0},
        {"%FSLAX35Y35*%%MOIN*%\nX+1Y0D01*\n", 0.00001, 25.4},
        {"%MOINCH*%\nX12Y0D01*\n", 12.0, 1.0},
        {"G70*\nX12Y0D01*\n", 12.0, 25.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(read("f.gbr", c.text));
        ASSERT_EQ(commands().size(), 1u);
        EXPECT_DOUBLE_EQ(commands()[0].x, c.x);
        EXPECT_DOUBLE_EQ(layer().unitScale, c.unitScale);
    }
    ASSERT_TRUE(read("plain.gbr", "X12Y3D03*\n"));
    EXPECT_EQ(layer().totalDigits, 0);
    EXPECT_EQ(layer().decimalDigits, 0);
    EXPECT_DOUBLE_EQ(layer().unitScale, 1.0);
    EXPECT_DOUBLE_EQ(commands()[0].x, 12.0);
}

TEST_F(GerberReader, OperationsSelectionsAndTheOrderOfWords)
{
    ASSERT_TRUE(read("o.gbr", gerberLayer("%ADD10C,0.1*%\n%ADD11C,0.2*%\n"
                                          "D10*\nX10000Y10000D02*\n"
                                          "X20000D1*\n"
                                          "X30000D01*\n"
                                          "X40000*\n"       // a new coordinate alone draws
                                          "X40000Y10000*\n" // the same point appends nothing
                                          "G54D11*\nX0D03*\n"
                                          "D12*\nX10000D03*\n"
                                          "G03X0Y0I-5000J0D01*\n"
                                          "Y20000X1D01*\n")));
    struct Expect
    {
        int operation;
        int aperture;
        double x, y;
        int interpolation;
    };
    const Expect expected[] = {
        {2, 0, 1, 1, 1},
        {1, 0, 2, 1, 1},
        {1, 0, 3, 1, 1},
        {1, 0, 4, 1, 1},
        {3, 1, 0, 1, 1},
        {3, 2, 1, 1, 1},
        {1, 2, 0, 0, 3},
        // Only the Y word is read: a draw to the old X and the new Y.
        {1, 2, 0, 2, 3},
    };
    ASSERT_EQ(commands().size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(k);
        const GCommand& c = commands()[k];
        EXPECT_EQ(c.kind, GCommandKind::Operation);
        EXPECT_EQ(c.operation, expected[k].operation);
        EXPECT_EQ(c.aperture, expected[k].aperture);
        EXPECT_DOUBLE_EQ(c.x, expected[k].x);
        EXPECT_DOUBLE_EQ(c.y, expected[k].y);
        EXPECT_EQ(c.interpolation, expected[k].interpolation);
    }
    EXPECT_DOUBLE_EQ(commands()[6].i, -0.5);
}

// Operation codes are modal, as files of the plotter era write them: a
// coordinate alone repeats the last code (a row of pads is one D03 and
// bare coordinates), and draws before any code.
TEST_F(GerberReader, ACoordinateAloneRepeatsTheLastOperationCode)
{
    ASSERT_TRUE(read("m.gbr", gerberLayer("%ADD10C,0.1*%\nD10*\nX10000*\nX0Y0D03*\nX10000*\n"
                                          "X20000*\nX30000D02*\nY10000*\nX40000D01*\n"
                                          "Y20000*\n")));
    const int expected[] = {1, 3, 3, 3, 2, 2, 1, 1};
    ASSERT_EQ(commands().size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k)
        EXPECT_EQ(commands()[k].operation, expected[k]) << k;
}

// A G code other than G00 to G03 on a coordinate line ("G55" before a
// flash) leaves the interpolation mode as it was: the arc after it stays
// an arc.
TEST_F(GerberReader, OtherGCodesKeepTheInterpolationMode)
{
    ASSERT_TRUE(read("g.gbr", gerberLayer("%ADD10C,0.1*%\nD10*\nX0Y0D02*\n"
                                          "G02X20000Y0I10000J0D01*\nG55X30000Y0D03*\n"
                                          "X50000Y0I10000J0D01*\n")));
    ASSERT_EQ(commands().size(), 4u);
    EXPECT_EQ(commands()[2].operation, 3);
    EXPECT_EQ(commands()[3].interpolation, 2);
}

TEST_F(GerberReader, PolarityQuadrantAndRegionMarkers)
{
    ASSERT_TRUE(read("p.gbr", gerberLayer("%ADD10C,1*%\nD10*\n%LPC*%\nX0Y0D03*\n%LPD*%\n"
                                          "G75*\nG74*\nG75X1*\nG36*\nX1Y1D02*\nX2Y1D01*\nG37*\n")));
    const auto& c = commands();
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].kind, GCommandKind::Polarity);
    EXPECT_EQ(c[0].value, 1);
    EXPECT_EQ(c[1].aperture, 0); // LPC keeps the selection
    EXPECT_EQ(c[1].value, 1);    // and the flash carries the clear polarity
    EXPECT_EQ(c[2].kind, GCommandKind::Polarity);
    EXPECT_EQ(c[2].value, 0);
    // G75, G74 and G75 again, each its own marker.
    for (int k : {3, 4, 5}) {
        EXPECT_EQ(c[k].kind, GCommandKind::Quadrant);
        EXPECT_EQ(c[k].value, k == 4 ? 0 : 1);
    }
    EXPECT_EQ(c[6].kind, GCommandKind::Region);
    EXPECT_EQ(c[6].value, 1);
    EXPECT_EQ(c[9].kind, GCommandKind::Region);
    EXPECT_EQ(c[9].value, 0);
}

TEST_F(GerberReader, MacroInstancesEvaluateTheirFields)
{
    ASSERT_TRUE(read("m.gbr", gerberLayer("%AMBOX*1,1,$1,0,0*%\n"
                                          "%AMRRECT*0 rounded*$4=$1x0.75*21,1,$1,$4,0,0,0*"
                                          "1,1,(2+$1)/2,-$2,0*%\n"
                                          "%AMEMPTY*%\n"
                                          "%ADD10BOX,0.5*%\n%ADD11RRECT,2X3*%\n%ADD12EMPTY*%\n")));
    const auto& table = layer().apertures;
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].name, "M");
    EXPECT_EQ(table[0].params, (std::vector<double>{1, 1, 0.5, 0, 0}));
    EXPECT_EQ(table[1].params, (std::vector<double>{21, 1, 2, 1.5, 0, 0, 0}));
    ASSERT_EQ(table[1].extraNames, std::vector<std::string>{"M"});
    EXPECT_EQ(table[1].extraParams[0], (std::vector<double>{1, 1, 2, -3, 0}));
    EXPECT_TRUE(table[2].name.empty());
    EXPECT_TRUE(table[2].params.empty());
}

TEST_F(GerberReader, TxtFilesPassTheGateOnlyAsDrillOrGerber)
{
    const std::string drill = "\nM48\nMETRIC,TZ\nT1C0.8\n%\nT1\nX1.0Y1.0\nM30\n";
    ASSERT_TRUE(read("bom.txt", "\xEF\xBB\xBF" + drill));
    EXPECT_TRUE(reader.isDrill);
    EXPECT_EQ(commands().size(), 1u);

    // The mark is not white space: the drill header is missed and the text
    // is read as Gerber, which finds nothing in it.
    ASSERT_TRUE(read("bom2.txt", "\xEF\xBB\xBFM48\nT1C0.8\n"));
    EXPECT_FALSE(reader.isDrill);
    EXPECT_TRUE(commands().empty());

    EXPECT_FALSE(read("fs.txt", "%FSLAX24Y24*%\nX1Y1D03*\n"));
    EXPECT_TRUE(reader.layers.empty());
    EXPECT_FALSE(read("notes.txt", "Some notes\n"));
    EXPECT_TRUE(read("g.txt", "%FSLAX24Y24*%\n%MOMM*%\nX1Y1D03*\n"));

    // Any extension: "M48" starting a later line makes it a drill file.
    ASSERT_TRUE(read("holes.gtl", "G04 header*\n" + drill));
    EXPECT_TRUE(reader.isDrill);
    EXPECT_FALSE(read("empty.gbr", ""));
}

TEST_F(GerberReader, X2DrillLayersHoldOnlyDarkCircleFlashes)
{
    const std::string head = "%TF.FileFunction,Plated,1,2,PTH,Drill*%\n%FSLAX24Y24*%\n%MOMM*%\n"
                             "%ADD10C,0.8*%\n%ADD11R,1X1*%\n%ADD12C,0*%\nD10*\nX0Y0D03*\n";
    ASSERT_TRUE(read("d.gbr", head + "X10000Y0D02*\nX20000Y0D03*\nM02*\n"));
    EXPECT_TRUE(reader.isGerberDrill);
    EXPECT_FALSE(reader.isDrill);
    for (const char* bad : {"X10000Y0D01*\n", "G36*\n", "%LPC*%\nD10*\nX1D03*\n", "D11*\nX1D03*\n",
                            "D12*\nX1D03*\n", "D13*\nX1D03*\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(read("d.gbr", head + bad + "M02*\n"));
        EXPECT_TRUE(reader.layers.empty());
    }
    ASSERT_TRUE(read("c.gbr", "%TF.FileFunction,Copper,L1,Top*%\n" + gerberLayer("X1Y1D01*\n")));
    EXPECT_FALSE(reader.isGerberDrill);
    ASSERT_TRUE(read("edge.GKO", gerberLayer("")));
    EXPECT_TRUE(reader.isOutline);
}

TEST_F(GerberReader, RefusedFeaturesAndBoundsFailWithTheirErrorAndLeaveNoLayer)
{
    struct Case
    {
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {"%IPNEG*%\n", "neg image isnot supported"},
        {"%FSLIX24Y24*%\n", "relative coordinate isnot supported"},
        {"%ADD9C,1*%\n", "D code 9 is outside the limits 10 to 99999"},
        {"%ADD100000C,1*%\n", "D code 100000 is outside the limits 10 to 99999"},
        {"D1000000000*\n", "D code 1000000000 is outside the limits 10 to 99999"},
        {"%ADD*%\n", "stoi"},
        {"GXXXX*\n", "stoi"},
        {"X99999999999999Y0D02*\n",
         "A coordinate is not a finite number within the limit of 1e+09"},
        {"%ADD10C,1e*%\n", ""}, // "1" is read; the "e" is the next parameter's leftover
        {"%AMX*1,1,1/0,0,0*%\n%ADD10X*%\n",
         "A macro value is not a finite number within the limit of 1e+09"},
        {"%AMX*1,1,$1x,0,0*%\n%ADD10X,1*%\n",
         "Aperture macro field \"$1x\" is not a valid expression"},
        {"%FSLAX*%\n", "The format statement gives no digit counts"},
        {"%FSLAX25Y34*%\n", "A format statement with other digit counts for Y than for X "
                            "(\"FSLAX25Y34\") is not supported"},
        {"%FSTAX25Y35*%\n", "A format statement with other digit counts for Y than for X "
                            "(\"FSTAX25Y35\") is not supported"},
        {"%FSLAX25Y35*%\n", ""}, // no leading zeros: the integer digits change nothing
        {"%ADD10C,50000000*%\n", "An aperture or tool size of 5e+07 is above the limit of 1000"},
        {"%ADD10R,1X1001*%\n", "An aperture or tool size of 1001 is above the limit of 1000"},
        {"%ADD10P,1X2000X3000*%\n", ""}, // vertex count and rotation are no sizes
        {"%AMM*6,0,0,5,0.01,0.01,21,0,0,0*%\n%ADD10M*%\n",
         "A moire of 21 rings is above the limit of 20"},
        {"%SRX101Y100I1J1*%\n", "A step and repeat of 101 by 100 copies is outside the limits 1 "
                                "to 10000 copies"},
        {"%SRX0Y1*%\n", "A step and repeat of 0 by 1 copies is outside the limits 1 to 10000 "
                        "copies"},
        {"%SRX1Y2Q1*%\n", "Step and repeat \"SRX1Y2Q1\" is not understood"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string file =
            write("bad.gbr", std::string("%FSLAX24Y24*%\nX1Y1D02*\n") + c.body);
        EXPECT_EQ(errorOf([&] { reader.load(file); }), c.error);
        if (*c.error) {
            EXPECT_TRUE(reader.layers.empty());
        }
    }
    // All copies of step and repeat blocks count against a bound that grows
    // with the file: 10000 copies of two flashes pass the least bound (10000
    // commands) in a short file, and 20 copies of 200 flashes stay within
    // twenty commands a byte of a longer one.
    const std::string small = gerberLayer("%SRX100Y100I1J1*%\nX1D03*\nX2D03*\n%SR*%\n");
    EXPECT_EQ(errorOf([&] { reader.load(write("copies.gbr", small)); }),
              "Step and repeat copies more than the limit of 10000 commands (20 for each byte "
              "of the file, at least 10000)");
    EXPECT_TRUE(reader.layers.empty());
    std::string block = "%SRX5Y4I1J1*%\n";
    for (int k = 1; k <= 200; ++k)
        block += "X" + std::to_string(k) + "D03*\n";
    EXPECT_EQ(errorOf([&] { reader.load(write("panel.gbr", gerberLayer(block + "%SR*%\n"))); }),
              "");
    EXPECT_EQ(reader.layers.at(0).commands.size(), 20u * 201 - 1);
    EXPECT_EQ(errorOf([&] { reader.load(path("missing.gbr")); }),
              "Could not open file: " + path("missing.gbr"));
}

// What the reader reads but does not apply (aperture blocks, incremental
// coordinates, axis swaps, the transformations of the image and of
// objects, and draws with macro apertures, which have no stroke width)
// would be drawn other than the file means: a file that asks for any of
// them is refused with the reason. Written with their neutral values they
// change nothing and the file is read.
TEST_F(GerberReader, CommandsItCannotApplyAreRefusedUnlessNeutral)
{
    const auto refused = [](const char* what, const char* command) {
        return std::string(what) + " (\"" + command +
               "\") is not supported: the file cannot be drawn as it means";
    };
    const struct
    {
        const char* body;
        std::string error;
    } cases[] = {
        {"%ABD12*%\nX1D03*\n%AB*%\n", refused("An aperture block", "ABD12")},
        {"G91*\n", refused("Incremental coordinates", "G91")},
        {"%ASAYBX*%\n", refused("Swapping the axes", "ASAYBX")},
        {"%LMXY*%\n", refused("Mirroring objects", "LMXY")},
        {"%LR45*%\n", refused("Rotating objects", "LR45")},
        {"%LS0.5*%\n", refused("Scaling objects", "LS0.5")},
        {"%IR90*%\n", refused("Rotating the image", "IR90")},
        {"%MIA0B1*%\n", refused("Mirroring the image", "MIA0B1")},
        {"%SFA2B1*%\n", refused("Scaling the image", "SFA2B1")},
        {"%OFA0.5B0*%\n", refused("Offsetting the image", "OFA0.5B0")},
        {"%AMBOX*21,1,1,1,0,0,0*%\n%ADD11BOX*%\nD11*\nX0Y0D02*\nX5Y0D01*\n",
         "A draw with the macro aperture D11 is not supported: tracks are drawn with circle, "
         "rectangle, obround or polygon apertures"},
        {"%IR0*%\n%MIA0B0*%\n%SFA1.0B1.0*%\n%OFA0B0*%\n%ASAXBY*%\n%LMN*%\n%LR0*%\n%LS1*%\n"
         "G90*\nX1D03*\n",
         ""},
        // A macro flashes, and outlines a region with no stroke of its own.
        {"%AMBOX*21,1,1,1,0,0,0*%\n%ADD11BOX*%\nD11*\nX1D03*\nG36*\nX0Y0D02*\nX5Y0D01*\n"
         "X5Y5D01*\nX0Y0D01*\nG37*\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(errorOf([&] { reader.load(write("layer.gtl", gerberLayer(c.body))); }), c.error);
        EXPECT_EQ(reader.layers.empty(), !c.error.empty());
    }
    // An outline layer takes no width from its apertures: any draws its edges.
    EXPECT_EQ(errorOf([&] {
                  reader.load(write("edge.gko", gerberLayer("%AMBOX*21,1,1,1,0,0,0*%\n"
                                                            "%ADD11BOX*%\nD11*\nX5Y0D01*\n")));
              }),
              "");
}

TEST_F(GerberReader, FileAndCommandCountBounds)
{
    const std::string big = write("big.gbr", "X1Y1D03*\n");
    std::filesystem::resize_file(big, gerber::kMaxFileBytes + 1);
    EXPECT_EQ(errorOf([&] { reader.load(big); }), "The file is larger than the limit of 256 MiB");
    EXPECT_EQ(errorOf([] { gerber::checkCommandCount(gerber::kMaxCommands); }),
              "The file holds more than the limit of 10000000 commands");
    EXPECT_EQ(errorOf([] { gerber::checkCommandCount(gerber::kMaxCommands - 1); }), "");
}

TEST(MacroEval, EvaluatesGerberArithmetic)
{
    const gerber::MacroVariables vars{{1, 2.0}, {2, 3.0}};
    struct Case
    {
        const char* field;
        double value;
    };
    const Case cases[] = {
        {"0.1+$1+$2", 5.1}, {"-$1", -2},       {"2+$1", 4},      {"1.08239X$1", 2.16478},
        {"$1x0.75", 1.5},   {"($1+$2)x2", 10}, {"$9", 0},        {"-(-$1)", 2},
        {"$1/4", 0.5},      {"2-3-4", -5},     {"8/2/2", 2},     {"1+2x3", 7},
        {"--1", 1},         {"+.5", 0.5},      {"$2-$1x$1", -1}, {"((((1))))", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_NEAR(gerber::evaluateMacroField(c.field, vars), c.value, 1e-12);
    }
}

TEST(MacroEval, RefusesWhatIsNoExpression)
{
    const gerber::MacroVariables none;
    for (const char* field : {"", "1+", "abc", "(1", "1)", "1.2.3", "$", "2(3)", "1 2"}) {
        SCOPED_TRACE(field);
        EXPECT_THROW(gerber::evaluateMacroField(field, none), std::invalid_argument);
    }
    EXPECT_THROW(gerber::evaluateMacroField("1/0", none), std::runtime_error);
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '(') + "1" +
               std::string(static_cast<std::size_t>(depth), ')');
    };
    EXPECT_DOUBLE_EQ(gerber::evaluateMacroField(nested(64), none), 1.0);
    for (int depth : {65, 50000}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(errorOf([&] { gerber::evaluateMacroField(nested(depth), none); }),
                  "Aperture macro field nests parentheses deeper than the limit of 64");
    }
    // Long runs of signs do not recurse.
    EXPECT_DOUBLE_EQ(gerber::evaluateMacroField(std::string(100000, '-') + "1", none), 1.0);
}

TEST(MacroEval, DefinitionsApplyInOrderAndCommentsAreSkipped)
{
    const GAperture a = gerber::instantiateMacro(
        {"0 comment", "$3=$1x2", "$3=$3+1", "1,1,$3,$4,0", "20,1,0.1,0,0,$3,0"}, {{1, 1.5}});
    EXPECT_EQ(a.name, "M");
    EXPECT_EQ(a.params, (std::vector<double>{1, 1, 4, 0, 0}));
    ASSERT_EQ(a.extraParams.size(), 1u);
    EXPECT_EQ(a.extraParams[0], (std::vector<double>{20, 1, 0.1, 0, 0, 4, 0}));
}

} // namespace
