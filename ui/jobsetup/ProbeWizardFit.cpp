/*
 * Subtracts fixed margins from the room given and clamps each result from below, so even a cramped
 * or negative height still leaves an image at least 40 px.
 */
#include "ui/jobsetup/ProbeWizardFit.h"

#include <algorithm>
#include <cmath>

int probeAvailableHeight(int stackHeight, int titleHeight, int extraHeight)
{
    return std::max(stackHeight - titleHeight - extraHeight - 30, 60);
}

int probeSingleRowCap(int available, bool preparationCard)
{
    const int caption = preparationCard ? 50 : 20;
    return std::max(available - caption - 6, 40);
}

int probeTwoRowCap(int available)
{
    // For 300 px: (300 - 10) / 2 = 145, less 26 gives 119; the floor is 66 - 26 = 40.
    return std::max((available - 10) / 2, 66) - 26;
}

int probeSequencePictureHeight(int availableHeight, int width, int nominalWidth, int nominalHeight)
{
    // A zero nominal side is as unknown as a negative one, and would divide
    // by zero.
    if (nominalWidth <= 0 || nominalHeight <= 0) {
        nominalWidth = 386;
        nominalHeight = 216;
    }
    // Multiplied as double to keep the fraction: 500 wide at 386 x 216 gives 279.8, rounded to
    // 280.
    const int scaled = static_cast<int>(std::lround(double(width) * nominalHeight / nominalWidth));
    return std::max(std::min(availableHeight, scaled), 40);
}

int probeCaptionOverlayWidth(int pictureWidth)
{
    return std::max(pictureWidth - 20, 40);
}
