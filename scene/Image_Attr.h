#pragma once
// How an image mesh is processed: the laser image path's flags and
// resolution, the brightness, contrast and gamma last applied, and the grey
// bounds of a trace. A fresh record is all zero; callers set only the fields
// they mean. Copied whole into commands, signals, meshes and the image
// processor.

#include <cstdint>

struct Image_Attr
{
    // False: the picture is inverted before engraving.
    bool forward = false;
    // Dots per inch, across and along.
    int32_t dpiX = 0;
    int32_t dpiY = 0;
    // Offset added to each colour channel; 0 changes nothing.
    double brightness = 0.0;
    // -100..100; 0 changes nothing.
    double contrastRatio = 0.0;
    // 1 changes nothing, above 1 lightens.
    double gamma = 0.0;
    // The laser image path dithers the picture.
    bool dotHandle = false;
    bool trace = false;
    // Lower and upper grey bound of a trace.
    int32_t cutOffValue = 0;
    int32_t thresholdValue = 0;
};
