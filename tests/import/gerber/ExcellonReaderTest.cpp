// The Excellon reader: units and number formats, holes, modal coordinates,
// repeats, routed lines, slots, the end of the header, and the refused
// tool definitions and bounds.

#include "tests/import/gerber/BoardFiles.h"

#include <gtest/gtest.h>

namespace {

using boardtest::BoardFileTest;
using boardtest::errorOf;

class ExcellonReader : public BoardFileTest
{
protected:
    // Reads the drill text directly, as the Gerber reader hands it over.
    const GStruct& drill(const std::string& text)
    {
        EXPECT_TRUE(reader.loadDrill(text));
        return reader.layers.back();
    }
};

struct Op
{
    int operation;
    double x, y;
    int aperture;
};

void expectOps(const GStruct& g, const std::vector<Op>& ops)
{
    ASSERT_EQ(g.commands.size(), ops.size());
    for (std::size_t k = 0; k < ops.size(); ++k) {
        SCOPED_TRACE(k);
        const GCommand& c = g.commands[k];
        EXPECT_EQ(c.kind, GCommandKind::Operation);
        EXPECT_EQ(c.operation, ops[k].operation);
        EXPECT_EQ(c.hole, ops[k].operation == 3);
        EXPECT_NEAR(c.x, ops[k].x, 1e-12);
        EXPECT_NEAR(c.y, ops[k].y, 1e-12);
        EXPECT_EQ(c.aperture, ops[k].aperture);
        EXPECT_EQ(c.value, 0);
        EXPECT_EQ(c.interpolation, 1);
    }
}

TEST_F(ExcellonReader, UnitsAndNumberFormats)
{
    struct Case
    {
        const char* header;
        const char* hole;
        double x, y;
        double unitScale;
    };
    const Case cases[] = {
        {"METRIC,TZ", "X012345Y006789", 12.345, 6.789, 1.0},
        {"METRIC,LZ", "X12345Y6789", 123.45, 678.9, 1.0},
        {"INCH,TZ", "X1234Y5678", 0.1234, 0.5678, 25.4},
        {"INCH,LZ", "X12Y5", 12, 50, 25.4},
        {"M72", "X1234Y5678", 0.1234, 0.5678, 25.4},
        {"METRIC,TZ", "X1.5Y-2.25", 1.5, -2.25, 1.0},
        {"INCH,LZ", "X1.5Y-2.25", 1.5, -2.25, 25.4},
        {"METRIC,LZ,00.0000", "X12Y5", 12, 50, 1.0},
        {";FILE_FORMAT=2:4\nMETRIC,TZ", "X123456Y1", 12.3456, 0.0001, 1.0},
        {";FILE_FORMAT=4:4", "X123Y+-5", 1230, -5000, 1.0},
        {"", "X12.5Y0", 12.5, 0, 1.0},
        // The format written on the unit line holds against the defaults.
        {"METRIC,TZ,0000.00", "X123456Y1", 1234.56, 0.01, 1.0},
        {"METRIC,TZ,000.000", "X12345Y-1", 12.345, -0.001, 1.0},
        {"INCH,LZ,00.00000", "X0123Y01", 1.23, 1, 25.4},
        {"INCH,TZ,00.00000", "X123Y1", 0.00123, 0.00001, 25.4},
        // A unit line that names no zeros reads as M71 and M72 do: leading
        // zeros left out, 000.000 for millimetres unless it gives a format.
        {"METRIC", "X12345Y6789", 12.345, 6.789, 1.0},
        {"METRIC", "X-123456Y1.5", -123.456, 1.5, 1.0},
        {"M71", "X12345Y6789", 12.345, 6.789, 1.0},
        {"INCH", "X12345Y6789", 1.2345, 0.6789, 25.4},
        {"METRIC,000.00", "X12Y5", 0.12, 0.05, 1.0},
        {"METRIC,000.00", "X1.5Y2", 1.5, 0.02, 1.0},
        {"METRIC,0000.00", "X12345Y6789", 123.45, 67.89, 1.0},
        {";FILE_FORMAT=4:2\nMETRIC", "X12345Y6789", 123.45, 67.89, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.hole);
        const GStruct& g =
            drill(std::string("M48\n") + c.header + "\nT1C0.800\n%\nT1\n" + c.hole + "\nM30\n");
        EXPECT_DOUBLE_EQ(g.unitScale, c.unitScale);
        ASSERT_EQ(g.apertures.size(), 2u);
        EXPECT_EQ(g.apertures[1].name, "C");
        EXPECT_EQ(g.apertures[1].params, std::vector<double>{0.8});
        expectOps(g, {{3, c.x, c.y, 1}});
    }
}

TEST_F(ExcellonReader, ModalCoordinatesRepeatsRoutesAndSlots)
{
    const GStruct& g = drill("M48\nMETRIC\nT1C0.8\nT02C1.0\n%\nT1\nX1.0Y1.0\nY3.0\n"
                             "X0.0Y0.0\nR3X1.0Y0.0\nR0X5.0Y5.0\n"
                             "T02\nX1.0Y1.0G85X5.0Y1.0\nG00X0.0Y0.0\nG01X10.0Y0.0\nG05\nM30\n");
    expectOps(g, {
                     {3, 1, 1, 1},
                     {3, 1, 3, 1},
                     {3, 0, 0, 1},
                     {3, 1, 0, 1},
                     {3, 2, 0, 1},
                     {3, 3, 0, 1},
                     {2, 1, 1, 2},
                     {1, 5, 1, 2},
                     {2, 0, 0, 2},
                     {1, 10, 0, 2},
                 });
    EXPECT_DOUBLE_EQ(g.currentX, 10);
    EXPECT_DOUBLE_EQ(g.currentY, 0);
}

TEST_F(ExcellonReader, HeaderEndsAtPercentOrM95OrTheFirstCoordinate)
{
    EXPECT_EQ(drill("M48\nMETRIC\nT1C0.8\nM95\nT1\nX1Y1\nM30\n").commands.size(), 1u);
    // A "%" before "M48" ends no header.
    const GStruct& after =
        drill("; made elsewhere\n%\nM48\nM72\nT01C0.0236\n%\nT01\nX12345Y6789\n");
    EXPECT_DOUBLE_EQ(after.unitScale, 25.4);
    expectOps(after, {{3, 1.2345, 0.6789, 1}});
    // Without an end of header the first coordinate begins the body; with
    // no tool selected there, the holes are refused, not silently lost.
    EXPECT_EQ(errorOf([&] { reader.loadDrill("M48\nMETRIC\nT1C0.8\nX1Y1\nY2\nM30\n"); }),
              "Line 4 of the drill file drills before any tool is selected");
}

// Tools a body defines where it selects them keep their diameter.
TEST_F(ExcellonReader, ToolsDefinedInTheBody)
{
    const GStruct& g =
        drill("M48\nMETRIC\n%\nT1C0.8\nX1.0Y1.0\nT02F00S00C1.2\nX2.0Y2.0\nT1\nX3.0Y3.0\n");
    ASSERT_EQ(g.apertures.size(), 3u);
    EXPECT_EQ(g.apertures[1].params, std::vector<double>{0.8});
    EXPECT_EQ(g.apertures[2].params, std::vector<double>{1.2});
    expectOps(g, {{3, 1, 1, 1}, {3, 2, 2, 2}, {3, 3, 3, 1}});
    // A zero offset of nothing moves nothing, and "G05" may carry the
    // first hole of drilling again.
    expectOps(drill("M48\nMETRIC\nT1C0.8\n%\nG93X0Y0\nT1\nG00X5.0Y5.0\nG05X1.0Y1.0\nX2.0Y2.0\n"),
              {{2, 5, 5, 1}, {3, 1, 1, 1}, {3, 2, 2, 1}});
    // A comment may name canned text without asking for it.
    expectOps(drill("M48\nMETRIC\nT1C0.8\n%\nT1\n; no M97 text on this board\nX1.0Y1.0\n"),
              {{3, 1, 1, 1}});
    // T0 after the last hole, as many programs end, drills nothing.
    expectOps(drill("M48\nMETRIC\nT1C0.8\n%\nT1\nX1.0Y1.0\nT0\nM30\n"), {{3, 1, 1, 1}});
}

// M71 and M72 in the body: the layer keeps the header's unit and later
// coordinates, repeat steps and tool sizes are scaled into it.
TEST_F(ExcellonReader, UnitSwitchesInTheBodyKeepEveryHoleInPlace)
{
    const GStruct& inch = drill("M48\nINCH,TZ\nT1C0.04\n%\nT1\nX1.0Y1.0\nM71\nX25.4Y50.8\nR2X2.54\n"
                                "T2C1.27\nX0Y0\nM72\nX2.0\n");
    EXPECT_DOUBLE_EQ(inch.unitScale, 25.4);
    expectOps(
        inch,
        {{3, 1, 1, 1}, {3, 1, 2, 1}, {3, 1.1, 2, 1}, {3, 1.2, 2, 1}, {3, 0, 0, 2}, {3, 2, 0, 2}});
    EXPECT_NEAR(inch.apertures[2].params[0], 0.05, 1e-12);
    const GStruct& mm = drill("M48\nMETRIC\nT1C0.8\n%\nT1\nM72\nX1.0Y-0.5\nM71\nY2.0\n");
    expectOps(mm, {{3, 25.4, -12.7, 1}, {3, 25.4, 2, 1}});
}

// A G85 slot's second point leaves out an axis it shares with the first.
TEST_F(ExcellonReader, SlotEndKeepsTheAxisItLeavesOut)
{
    expectOps(
        drill("M48\nMETRIC\nT1C0.8\n%\nT1\nX1.0Y2.0G85X5.0\nX1.0Y2.0G85Y7.0\nY3.0G85X4.0Y4.0\n"),
        {{2, 1, 2, 1}, {1, 5, 2, 1}, {2, 1, 2, 1}, {1, 1, 7, 1}, {2, 1, 3, 1}, {1, 4, 4, 1}});
}

TEST_F(ExcellonReader, ReadThroughTheGerberReader)
{
    ASSERT_TRUE(read("holes.drl", "; made by hand\r\nM48\r\nMETRIC,TZ\r\nT1C0.800\r\n%\r\n"
                                  "T1\r\nX012345Y006789\r\nM30\r\n"));
    EXPECT_TRUE(reader.isDrill);
    EXPECT_EQ(reader.currentLayer, 0);
    ASSERT_EQ(reader.layers.size(), 1u);
    expectOps(layer(), {{3, 12.345, 6.789, 1}});
}

TEST_F(ExcellonReader, BadDefinitionsAndBoundsFailAndLeaveNoLayer)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"M48\nT2\n%\n", "invalid drill"},
        {"M48\nT2F100\n%\n", "invalid drill"},
        {"M48\nTC\n%\n", "stoi"},
        {"M48\nT1C\n%\n", "stod"},
        {"M48\n%\nT\n", "stoi"},
        {"M48\n%\nR\n", "stoi"},
        {"M48\n;FILE_FORMAT=\n", "stoi"},
        {"M48\nT-1C0.8\n%\n", "Tool number -1 is outside the limits 0 to 9999"},
        {"M48\nT10000C0.8\n%\n", "Tool number 10000 is outside the limits 0 to 9999"},
        {"M48\n%\nT123456789\n", "Tool number 123456789 is outside the limits 0 to 9999"},
        {"M48\nT1C1\n%\nT1\nX0Y0\nR100001X1\n",
         "A repeat count of 100001 is above the limit of 100000"},
        {"M48\n;FILE_FORMAT=99:99\n",
         "The number format asks for 99 digits, more than the limit of 9"},
        {"M48\nMETRIC,LZ,0000000000000000000000000.000\n",
         "The number format asks for 25 digits, more than the limit of 9"},
        {"M48\n%\nX99999999999\n", "A coordinate is not a finite number within the limit of 1e+09"},
        {"M48\nT1C1000.5\n%\n", "An aperture or tool size of 1000.5 is above the limit of 1000"},
        // A hole or route of a tool without a size would have no outline.
        {"M48\nMETRIC\nT1C0.8\n%\nT1\nX1Y1\nT3\nX2Y2\n",
         "Line 8 of the drill file drills with tool T3, whose size the file does not give"},
        {"M48\nMETRIC\nT2C0.8\n%\nT1\nG00X0Y0\n",
         "Line 6 of the drill file drills with tool T1, whose size the file does not give"},
        {"M48\nMETRIC\n%\nX1Y1G85X2Y1\n",
         "Line 4 of the drill file drills before any tool is selected"},
        {"M48\nMETRIC\nT1C0.8\n%\nT1\nX1Y1\nT0\nR2X1\n",
         "Line 8 of the drill file drills with tool T0, whose size the file does not give"},
        // Incremental coordinates are refused, not drilled as absolute ones.
        {"\n\nM48\nMETRIC\nT1C1\n%\nT1\nX1Y1\nG91\nX1Y1\n",
         "Line 9 of the drill file asks for incremental coordinates (G91), which is not read; "
         "write the file with absolute coordinates of every hole"},
        {"M48\r\nINCH,TZ\r\nICI,ON\r\n%\r\n",
         "Line 3 of the drill file asks for incremental coordinates (ICI,ON), which is not read; "
         "write the file with absolute coordinates of every hole"},
        // So are a zero offset and a pattern repeat, which move or add holes.
        {"M48\nMETRIC\nT1C1\n%\nT1\nG93X10.0Y0\nX1Y1\n",
         "Line 6 of the drill file asks for a zero offset (G93), which is not read; write the "
         "file with absolute coordinates of every hole"},
        {"M48\nMETRIC\nT1C1\n%\nT1\nM25\nX1Y1\nM01\nM02X10.0\nM08\n",
         "Line 6 of the drill file asks for a pattern repeat (M25 to M02), which is not read; "
         "write the file with absolute coordinates of every hole"},
        // Canned text: the file names the letters, the machine shapes them.
        {"M48\nMETRIC\nT1C1\n%\nT1\nX1.0Y1.0\nM97,A*,$S $N\nM30\n",
         "Line 7 of the drill file asks for canned text (M97), drilled in the machine's own "
         "letter shapes, which is not read; write the file with absolute coordinates of every "
         "hole"},
        {"M48\nINCH\nT1C0.04\n%\nT1\nX1Y1\nX2Y2M98,BOARD 7\n",
         "Line 7 of the drill file asks for canned text (M98), drilled in the machine's own "
         "letter shapes, which is not read; write the file with absolute coordinates of every "
         "hole"},
        {"M48\nT1C1\n%\nT1\nX9\nR1000X999999999\n",
         "A coordinate is not a finite number within the limit of 1e+09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorOf([&] { reader.loadDrill(c.text); }), c.error);
        EXPECT_TRUE(reader.layers.empty());
        EXPECT_EQ(reader.currentLayer, -1);
    }
    // Through the file reader the error is a standard exception as well.
    const std::string file = write("bad.drl", "M48\nT2\n%\n");
    EXPECT_THROW(reader.load(file), std::runtime_error);
    EXPECT_TRUE(reader.layers.empty());
}

// In route mode (after G00, G01, G02 or G03) bare coordinates continue the
// route's motion; only G05 drills holes again.
class ExcellonRouteWords : public ExcellonReader
{
};

TEST_F(ExcellonRouteWords, BareCoordinatesContinueTheRouteUntilDrillModeReturns)
{
    const GStruct& g = drill("M48\nMETRIC\nT1C0.2\n%\nT1\nX1.0Y1.0\nG00X0.0Y0.0\nX2.0Y0.0\nM15\n"
                             "G01X10.0Y0.0\nX10.0Y5.0\nY10.0\nM16\nG05\nX20.0Y20.0\nM30\n");
    expectOps(g, {{3, 1, 1, 1},
                  {2, 0, 0, 1},
                  {2, 2, 0, 1},
                  {1, 10, 0, 1},
                  {1, 10, 5, 1},
                  {1, 10, 10, 1},
                  {3, 20, 20, 1}});
}

TEST_F(ExcellonRouteWords, BareCoordinatesAfterAnArcRouteTheNextArc)
{
    const GStruct& g =
        drill("M48\nMETRIC\nT1C0.2\n%\nT1\nG00X10.0Y0.0\nG03X0.0Y10.0A10.0\nX-10.0Y0.0A10.0\n");
    ASSERT_EQ(g.commands.size(), 3u);
    for (std::size_t k = 1; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g.commands[k].operation, 1);
        EXPECT_EQ(g.commands[k].interpolation, 3);
        EXPECT_FALSE(g.commands[k].hole);
    }
    EXPECT_NEAR(g.commands[2].x, -10.0, 1e-12);
    EXPECT_NEAR(g.commands[2].i, 0.0, 1e-9);
    EXPECT_NEAR(g.commands[2].j, -10.0, 1e-9);
}

TEST_F(ExcellonRouteWords, OverLongNumbersAreRefusedWithTheirMeaning)
{
    const std::string longest(40, '9');
    const struct
    {
        std::string text;
        const char* error;
    } cases[] = {
        {"M48\n%\nT99999999999\n", "Tool number 99999999999 is outside the limits 0 to 9999"},
        {"M48\nT99999999999C0.8\n%\n", "Tool number 99999999999 is outside the limits 0 to 9999"},
        {"M48\n%\nT" + longest + "\n",
         "Tool number 99999999999999999999... is outside the limits 0 to 9999"},
        {"M48\nT1C1\n%\nT1\nX0Y0\nR99999999999X1\n",
         "A repeat count of 99999999999 is above the limit of 100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorOf([&] { reader.loadDrill(c.text); }), c.error);
        EXPECT_TRUE(reader.layers.empty());
    }
    // A negative count too long for an int repeats nothing, as -1 does.
    expectOps(drill("M48\nT1C1\n%\nT1\nX0Y0\nR-99999999999X1\n"), {{3, 0, 0, 1}});
}

} // namespace
