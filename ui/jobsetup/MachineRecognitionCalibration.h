#pragma once

#include <cstdint>

// What the recognition keeps of a validated camera calibration: the image
// size and the machine table's Y at each of the two captures.
struct MachineRecognitionCalibration
{
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    // Millimetres.
    double view0TableY = 0.0;
    double view1TableY = 0.0;
};
