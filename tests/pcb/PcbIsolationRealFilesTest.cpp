// The board that showed copper milled away, written as the other program
// wrote it: the Top copper one stroke of a 0.2 inch circle aperture
// through four points in inches, format 3.4, its first D01 drawn from the
// origin with no D02 before it; the Bottom copper one 0.5 inch square
// flashed once under a step and repeat of 3 by 2 at a pitch of 1 inch, no
// polarity command; an outline rectangle 0.35 inch around the copper; an
// Excellon file of one 0.5 inch hole at the origin.
//
// By hand: the Top track runs (0, 0), (25.4, 0), (25.4, 12.7), (7.62,
// 12.7) mm, 5.08 mm wide; the Bottom pads are 12.7 mm squares centred on
// (0..50.8, 0..25.4) mm; the outline is (-15.24, -15.24)-(66.04, 40.64)
// mm. Both copper pockets clear that rectangle around the copper: no
// cutting move comes within its tool's radius of the track or a pad, each
// of the one track and six pads is shut in by the cut, and no stretch of
// the cut is run twice.

#include "tests/pcb/PcbIsolationOracle.h"

namespace {

IsolationBoard issueBoard()
{
    IsolationBoard board;
    board.top = "G04 Copper as another program wrote it*\n%FSLAX34Y34*%\n%MOIN*%\n"
                "%ADD10C,0.2000*%\nD10*\nX10000Y0D01*\nX10000Y5000D01*\nX3000Y5000D01*\n"
                "M02*\n";
    board.bottom = "G04 Pads stepped and repeated*\n%FSLAX34Y34*%\n%MOIN*%\n"
                   "%ADD10R,0.5000X0.5000*%\n%SRX3Y2I1.0J1.0*%\nD10*\nX0Y0D03*\n%SR*%\nM02*\n";
    board.outline = "%FSLAX34Y34*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX-6000Y-6000D02*\n"
                    "X26000Y-6000D01*\nX26000Y16000D01*\nX-6000Y16000D01*\nX-6000Y-6000D01*\n"
                    "M02*\n";
    board.drills = "M48\nINCH,LZ\nT1C0.5000\n%\nT1\nX0Y0\nM30\n";
    board.low = glm::dvec2(-16.0, -16.0);
    board.high = glm::dvec2(67.0, 41.5);
    return board;
}

// The cutters of the library a fresh data folder holds: the pair the
// recommendation picks, a lone V-bit, and a V-bit with an engraving bit
// as the user picked them by hand.
struct CutterChoice
{
    const char* name;
    QStringList ids; // empty: the recommended pair
};

const QString kShippedVBit = QStringLiteral("{a4bb74f5-4d4d-5b1d-b210-95ef2ccdcbe6}");
const QString kShippedEngraving = QStringLiteral("{ef0424c9-8c52-5da2-9a6c-d6c299b76121}");

class PcbIsolationRealFiles : public PcbIsolationBoardFixture,
                              public ::testing::WithParamInterface<CutterChoice>
{
};

class PcbIsolationTime : public PcbIsolationBoardFixture
{
};

} // namespace

TEST_P(PcbIsolationRealFiles, BothCopperPocketsClearAroundTheCopper)
{
    ASSERT_NO_FATAL_FAILURE(useShippedLibrary());
    const IsolationBoard board = issueBoard();
    ASSERT_NO_FATAL_FAILURE(generateBoard(board, QStringLiteral("issue"), GetParam().ids));
    for (const auto& [side, file, features] :
         {std::tuple(Side::Top, topFile, 1), std::tuple(Side::Bottom, bottomFile, 6)}) {
        SCOPED_TRACE(file.toStdString());
        const IsolationVerdict verdict = judge(side, file, board);
        EXPECT_GT(verdict.cuts, 10);
        EXPECT_EQ(verdict.intoCopper, 0) << "of " << verdict.cuts << ", first "
                                         << verdict.firstBreach << ", worst " << verdict.worstMm;
        EXPECT_EQ(verdict.centreInCopper, 0);
        EXPECT_EQ(verdict.features, features);
        EXPECT_EQ(verdict.unenclosed, 0);
        EXPECT_LE(verdict.retracedMm, 0.01 * verdict.cutMm);
        std::printf("[ isolation ] issue board, %s, %s: %d cutting moves, %d into copper, %.0f mm "
                    "cut, %.1f mm run twice, %.2f h\n",
                    GetParam().name, side == Side::Top ? "Top" : "Bottom", verdict.cuts,
                    verdict.intoCopper, verdict.cutMm, verdict.retracedMm, verdict.hours);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShippedCutters, PcbIsolationRealFiles,
    ::testing::Values(CutterChoice{"Recommended", {}}, CutterChoice{"VBit", {kShippedVBit}},
                      CutterChoice{"VBitAndEngraving", {kShippedVBit, kShippedEngraving}}),
    [](const ::testing::TestParamInfo<CutterChoice>& info) {
        return std::string(info.param.name);
    });

// One 0.2 inch track: its pocket runs each ring once, so its time is the
// time of the board's clearing at the feed, not a multiple of it.
TEST_F(PcbIsolationTime, OneWideTrackIsClearedOnce)
{
    ASSERT_NO_FATAL_FAILURE(useShippedLibrary());
    const IsolationBoard board = issueBoard();
    ASSERT_NO_FATAL_FAILURE(generateBoard(board, QStringLiteral("time")));
    const IsolationVerdict verdict = judge(Side::Top, topFile, board);
    ASSERT_GT(verdict.cutMm, 0.0);
    EXPECT_LE(verdict.retracedMm, 0.01 * verdict.cutMm);
    EXPECT_LT(verdict.hours, 7.35 / 2.0);
    std::printf("[ isolation ] one 0.2 inch track: %.0f mm cut, %.1f mm run twice, %.2f h\n",
                verdict.cutMm, verdict.retracedMm, verdict.hours);
}
