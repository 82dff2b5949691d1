/*
 * Drives DexelVisualizer through load, play and stop, and checks what it keeps and what it passes
 * on. Settings live in the facade's own fields, so they can be given before a load and are checked
 * again after Stop and a second SetGCode. Loading goes on after SetGCode returns, so tests that
 * need a finished load or cut wait with pumpFacade on the load state or progress.
 */
#include "simulation/preview/DexelVisualizer.h"
#include "tests/simulation/preview/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using cutsim::DexelVisualizer;
using cutsim::PreviewBackend;
using cutsim::PreviewRunMode;
using previewtest::lineJob;
using previewtest::pumpFacade;

TEST(TriDexelFacade, SettingsAreKeptAcrossLoadsAndStops)
{
    DexelVisualizer facade;
    facade.SetBackend(PreviewBackend::OpenCLVolume);
    EXPECT_EQ(facade.GetBackend(), PreviewBackend::TriDexel);
    facade.SetToolVisible(false);
    // Level 9 is held at the top level, 4. SetDoubleSpeed writes the same field, so turning it off
    // leaves 0; the 2 set last has to survive load, stop and load.
    facade.SetSimulationSpeedLevel(9);
    EXPECT_EQ(facade.speedLevel, 4);
    facade.SetDoubleSpeed(false);
    EXPECT_EQ(facade.speedLevel, 0);
    facade.SetSimulationSpeedLevel(2);
    facade.SetGCode(lineJob(4));
    facade.Stop();
    facade.SetGCode(lineJob(4));
    EXPECT_FALSE(facade.toolVisible);
    EXPECT_EQ(facade.speedLevel, 2);
    EXPECT_TRUE(facade.programForwarded);
}

TEST(TriDexelFacade, LoadStatesAndReadiness)
{
    DexelVisualizer facade;
    EXPECT_EQ(facade.GetPreviewLoadState(), 0);
    EXPECT_FALSE(facade.IsPreviewReady());
    facade.SetGCode(lineJob(6), PreviewRunMode::Normal);
    EXPECT_EQ(facade.GetPreviewLoadState(), 1) << "no surface has arrived yet";
    ASSERT_TRUE(pumpFacade(facade, "ready", [&] { return facade.GetPreviewLoadState() == 4; }));
    EXPECT_TRUE(facade.IsPreviewReady());
    EXPECT_TRUE(facade.IsStockVisible());

    // Values that are not finite move nothing.
    facade.FastMoveToPercent(std::numeric_limits<float>::quiet_NaN());
    facade.SeekToPercent(std::numeric_limits<float>::infinity());
    EXPECT_FALSE(facade.IsCutting());
    EXPECT_EQ(facade.GetCurrentProgress(), 0.0f);

    facade.StartCut();
    ASSERT_TRUE(pumpFacade(facade, "the end", [&] {
        return facade.GetCurrentProgress() == 1.0f && !facade.IsPlaying();
    }));
    facade.Stop();
    EXPECT_EQ(facade.GetPreviewLoadState(), 0);
    EXPECT_FALSE(facade.IsStockVisible());
}

TEST(TriDexelFacade, RefusedTextureIsStoredNowhere)
{
    DexelVisualizer facade;
    // A 2 x 2 RGBA picture needs 2 * 2 * 4 = 16 bytes, so 15 is one short.
    EXPECT_THROW(facade.SetDisplayTexture(2, 2, std::vector<std::uint8_t>(15, 1)),
                 std::invalid_argument);
    EXPECT_TRUE(facade.displayTexture.empty());
    // Later loads are not refused because of it, and show the checker.
    EXPECT_NO_THROW(facade.SetGCode(lineJob(2)));
    EXPECT_EQ(facade.Preview()->DisplayTextureWidth(), 2);
    EXPECT_NE(facade.GetPreviewLoadState(), 5);
}

TEST(TriDexelFacade, TextureGivenBeforeALoadIsTheOneShown)
{
    cutsim::PreviewProjectFacts facts;
    facts.materialPicture = previewtest::encodedPicture(3, 2);
    DexelVisualizer facade;
    facade.SetContext(previewtest::projectContext(facts));
    // The project picture is 3 wide and this texture 1 wide, so the width alone tells which one is
    // shown.
    facade.SetDisplayTexture(1, 1, {9, 8, 7, 6});
    facade.SetGCode(lineJob(2));
    EXPECT_EQ(facade.Preview()->DisplayTexture(), (std::vector<std::uint8_t>{9, 8, 7, 6}));
    facade.Stop();
    facade.SetGCode(lineJob(2));
    EXPECT_EQ(facade.Preview()->DisplayTextureWidth(), 1) << "forwarded again by the next load";
}

TEST(TriDexelFacade, FirstFrameInitialisesWithTheDefaults)
{
    DexelVisualizer facade;
    ASSERT_TRUE(facade.needsInitialize);
    facade.Update();
    EXPECT_FALSE(facade.needsInitialize);
    EXPECT_DOUBLE_EQ(facade.options.cellSize[0], 0.2);
    // The flag is cleared by whichever comes first, Update or Draw, so drawing needs no earlier
    // Update.
    DexelVisualizer drawnFirst;
    drawnFirst.Draw();
    EXPECT_FALSE(drawnFirst.needsInitialize);
}
