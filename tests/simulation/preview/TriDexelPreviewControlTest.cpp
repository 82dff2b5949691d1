/*
 * Checks MillingTridexelPreview's load states, playback requests and choice of display texture.
 * SetGCode starts a job whose outcome arrives later, so the tests pump the preview until a state,
 * progress or flag condition holds. Requests made during loading are remembered and carried out
 * once the job is ready, while a failed load drops them. The display texture is settled separately
 * and can be read as soon as SetGCode returns.
 */
#include "simulation/preview/MaterialPicture.h"
#include "simulation/preview/MillingTridexelPreview.h"
#include "tests/simulation/preview/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using cutsim::MillingTridexelPreview;
using cutsim::PreviewMaterial;
using cutsim::PreviewRunMode;
using previewtest::lineJob;
using previewtest::pumpPreview;

namespace {

// Load state of a job that can be played. In these tests 0 means nothing is loaded, 1 a load
// before its first surface and 5 a load that failed.
constexpr int kReady = 4;

// The 2 x 2 RGBA fallback texture: white on one diagonal and grey 190 on the other, all opaque.
// Its 16 bytes are compared whole, so any change to the checker's colours has to be made here too.
std::vector<std::uint8_t> checkerBytes()
{
    return {255, 255, 255, 255, 190, 190, 190, 255, 190, 190, 190, 255, 255, 255, 255, 255};
}

} // namespace

TEST(TriDexelPreviewControl, FinalResultPlaysToTheEndAtFullSpeed)
{
    MillingTridexelPreview preview;
    preview.SetSimulationSpeedLevel(0);
    preview.SetGCode(lineJob(40), PreviewRunMode::FinalResult, PreviewMaterial::Standard);
    // Both flags are set by SetGCode itself, before any update has run. Unlike a Normal load, this
    // mode needs no StartCut to play.
    EXPECT_TRUE(preview.IsFinalResultComputing());
    EXPECT_TRUE(preview.IsCutting());
    ASSERT_TRUE(pumpPreview(preview, "the end", [&] {
        return preview.GetCurrentProgress() == 1.0f && !preview.IsCutting();
    }));
    EXPECT_FALSE(preview.IsFinalResultComputing());
    EXPECT_EQ(preview.GetPreviewLoadState(), kReady);
}

TEST(TriDexelPreviewControl, StartCutWhileLoadingOrAtTheEnd)
{
    MillingTridexelPreview preview;
    preview.SetSimulationSpeedLevel(4);
    preview.SetGCode(lineJob(30), PreviewRunMode::Normal, PreviewMaterial::Standard);
    EXPECT_EQ(preview.GetPreviewLoadState(), 1);
    preview.StartCut(); // most likely still loading: played once ready
    EXPECT_TRUE(preview.IsCutting());
    ASSERT_TRUE(pumpPreview(preview, "the end", [&] {
        return preview.GetCurrentProgress() == 1.0f && !preview.IsCutting();
    }));

    // At the end, a slow replay starts over from the first move. The replay
    // itself is issued by the per-frame update, so without one the engine
    // rests at the start: waiting there sees the rewind however fast the
    // replay runs afterwards.
    preview.SetSimulationSpeedLevel(0);
    preview.StartCut();
    EXPECT_TRUE(preview.IsCutting());
    ASSERT_TRUE(testwait::pollUntil("the rewind to the first move",
                                    [&] { return preview.GetCurrentProgress() == 0.0f; }));
    // Progress is back at 0 but the replay has not been issued yet; the waiting request alone must
    // keep IsCutting true.
    EXPECT_TRUE(preview.IsCutting());
    ASSERT_TRUE(pumpPreview(preview, "the end again", [&] {
        return preview.GetCurrentProgress() == 1.0f && !preview.IsCutting();
    }));
}

TEST(TriDexelPreviewControl, FastMoveDuringLoadingPlaysToThatPoint)
{
    MillingTridexelPreview preview;
    preview.SetSimulationSpeedLevel(4);
    preview.SetGCode(lineJob(40), PreviewRunMode::Normal, PreviewMaterial::Standard);
    // A NaN target must not be remembered as a request, or the job would start playing once
    // loaded. IsCutting shows this at once, since a remembered request already counts as cutting.
    preview.FastMoveToPercent(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(preview.IsCutting()) << "NaN changes nothing";
    preview.FastMoveToPercent(0.5f);
    // Ready, not cutting and not seeking also describes a job resting at its start, so progress
    // above 0 is needed to tell that the move has taken place.
    ASSERT_TRUE(pumpPreview(preview, "the middle", [&] {
        return preview.GetPreviewLoadState() == kReady && !preview.IsCutting() &&
               !preview.IsSeeking() && preview.GetCurrentProgress() > 0.0f;
    }));
    // 42 moves (the rapid, the plunge and 40 along X): 21 of them.
    EXPECT_FLOAT_EQ(preview.GetCurrentProgress(), 0.5f);
}

TEST(TriDexelPreviewControl, DisplayTextureIsCheckedBeforeAnythingIsStored)
{
    MillingTridexelPreview preview;
    const std::vector<std::uint8_t> red{255, 0, 0, 255};
    preview.SetDisplayTexture(1, 1, red);
    struct Case
    {
        const char* what;
        int width, height;
        std::vector<std::uint8_t> bytes;
        bool throws;
        // Texture expected after the call: the earlier one when the call throws, since a refused
        // texture must not replace it.
        std::vector<std::uint8_t> after;
    };
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so the expected size has to be worked
    // out in a wider type. In the last row the 20 bytes don't match 0 * 5 * 4 = 0, yet nothing is
    // thrown: a zero width clears before the byte count matters.
    const Case cases[] = {
        {"15 bytes for 2 x 2", 2, 2, std::vector<std::uint8_t>(15, 7), true, red},
        {"17 bytes for 2 x 2", 2, 2, std::vector<std::uint8_t>(17, 7), true, red},
        {"a width that overflows 32 bits", 65536, 65536, std::vector<std::uint8_t>(4, 7), true,
         red},
        {"zero width clears", 0, 5, std::vector<std::uint8_t>(20, 7), false, {}},
    };
    for (const Case& c : cases) {
        // Every case starts from the red pixel, so a case that clears the texture can't affect the
        // one after it.
        preview.SetDisplayTexture(1, 1, red);
        if (c.throws) {
            try {
                preview.SetDisplayTexture(c.width, c.height, c.bytes);
                // Reached only when nothing was thrown. An exception of another type passes the
                // catch below and still fails the test.
                ADD_FAILURE() << c.what << ": no error";
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(),
                             "SetDisplayTexture expects RGBA data with width * height * 4 bytes");
            }
        } else {
            preview.SetDisplayTexture(c.width, c.height, c.bytes);
        }
        EXPECT_EQ(preview.DisplayTexture(), c.after) << c.what;
        if (c.throws) {
            EXPECT_EQ(preview.DisplayTextureWidth(), 1) << c.what;
        }
    }
}

// Which texture a load ends with: the caller's survives, else the
// project's picture, else the checker (also for pictures too large to
// decode safely).
TEST(TriDexelPreviewControl, LoadPicksTheDisplayTexture)
{
    std::string huge(cutsim::kMaxMaterialPictureBytes + 1, '\0');
    const std::string real = previewtest::encodedPicture(3, 2);
    // The string is one byte over the limit but starts with a picture that decodes on its own, so
    // this is not just another case of undecodable bytes.
    huge.replace(0, real.size(), real);
    struct Case
    {
        const char* what;
        std::string picture;
        bool external;
        int width, height;
    };
    const Case cases[] = {
        {"no picture", "", false, 2, 2},
        {"undecodable bytes", "not a picture", false, 2, 2},
        {"a 3 x 2 picture", real, false, 3, 2},
        {"wider than 4096 pixels", previewtest::encodedPicture(4097, 1), false, 2, 2},
        {"more than 64 MiB encoded", huge, false, 2, 2},
        {"a caller's texture set before the load", real, true, 1, 1},
    };
    for (const Case& c : cases) {
        cutsim::PreviewProjectFacts facts;
        facts.materialPicture = c.picture;
        MillingTridexelPreview preview;
        preview.SetContext(previewtest::projectContext(facts));
        if (c.external) {
            preview.SetDisplayTexture(1, 1, {1, 2, 3, 4});
        }
        preview.SetGCode(lineJob(2), PreviewRunMode::Normal, PreviewMaterial::Standard);
        // No pumping is needed before these checks, because the texture is chosen inside SetGCode
        // and not when the surface arrives.
        EXPECT_EQ(preview.DisplayTextureWidth(), c.width) << c.what;
        EXPECT_EQ(preview.DisplayTextureHeight(), c.height) << c.what;
        if (c.width == 2 && !c.external) {
            EXPECT_EQ(preview.DisplayTexture(), checkerBytes()) << c.what;
        }
        if (c.width == 3) {
            EXPECT_EQ(preview.DisplayTexture()[0], 10) << c.what;
            // 3 x 2 pixels of 4 bytes make 24 bytes, so the decoded picture is held as RGBA like a
            // caller's texture.
            EXPECT_EQ(preview.DisplayTexture().size(), 3u * 2 * 4) << c.what;
        }
        if (c.external) {
            // The next load uses the project's picture once the caller lets go.
            preview.SetDisplayTexture(0, 0, {});
            preview.SetGCode(lineJob(2), PreviewRunMode::Normal, PreviewMaterial::Standard);
            EXPECT_EQ(preview.DisplayTextureWidth(), 3) << c.what;
        }
    }
}

TEST(TriDexelPreviewControl, StatesFromLoadToStop)
{
    MillingTridexelPreview preview;
    EXPECT_EQ(preview.GetPreviewLoadState(), 0);
    EXPECT_EQ(preview.GetCurrentProgress(), 0.0f);
    // A program without moves is refused; its progress is 0, not a
    // division by zero.
    preview.SetGCode(";@KSW|STOCK|id=cuboid|length=12|width=12|height=6\n", PreviewRunMode::Normal,
                     PreviewMaterial::Standard);
    // The refusal is a load state and not an exception from SetGCode, so it has to be waited for
    // like a finished load.
    ASSERT_TRUE(
        pumpPreview(preview, "refused", [&] { return preview.GetPreviewLoadState() == 5; }));
    EXPECT_EQ(preview.GetCurrentProgress(), 0.0f);
    EXPECT_EQ(preview.GetPreviewLoadError(), "G-code contains no supported movement");

    // A new load may follow a failed one directly, without Stop in between.
    preview.SetGCode(lineJob(6), PreviewRunMode::Normal, PreviewMaterial::Standard);
    preview.SetVisible(true);
    ASSERT_TRUE(
        pumpPreview(preview, "ready", [&] { return preview.GetPreviewLoadState() == kReady; }));
    EXPECT_EQ(preview.GetCurrentProgress(), 0.0f);
    EXPECT_TRUE(preview.IsStockVisible());
    preview.Stop();
    EXPECT_EQ(preview.GetPreviewLoadState(), 0);
    EXPECT_FALSE(preview.IsStockVisible());
    // An update after Stop must not bring the stopped job back.
    preview.Update();
    EXPECT_EQ(preview.GetPreviewLoadState(), 0);
}

TEST(TriDexelPreviewControl, DamagedJobFailsWithTheReadersMessage)
{
    MillingTridexelPreview preview;
    // FinalResult sets the cutting and computing flags at load, so the failure has to clear both.
    // The message counts lines from 1 and includes the stock line, which makes the G2 line number
    // 3.
    preview.SetGCode(";@KSW|STOCK|id=cuboid|length=12|width=12|height=6\nG1 X1 Y1 Z-1\nG2 X5 Y5\n",
                     PreviewRunMode::FinalResult, PreviewMaterial::Standard);
    ASSERT_TRUE(pumpPreview(preview, "failed", [&] { return preview.GetPreviewLoadState() == 5; }));
    EXPECT_EQ(preview.GetPreviewLoadError(), "G-code line 3: G2/G3 arcs require I/J or R");
    EXPECT_FALSE(preview.IsCutting());
    EXPECT_FALSE(preview.IsFinalResultComputing());
    // Unlike a StartCut during loading, one after a failure is not remembered, and the error state
    // stays.
    preview.StartCut();
    EXPECT_FALSE(preview.IsCutting());
    EXPECT_EQ(preview.GetPreviewLoadState(), 5);
}
