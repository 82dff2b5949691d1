#pragma once
// Where changed rectangles of the height field go. The simulation owns one;
// the default writes into the map's height texture in the current context,
// tests put a recorder in its place so that cutting and refresh run
// without a display.

class HeightMap;

class HeightUploader
{
public:
    virtual ~HeightUploader() = default;
    // `values` holds width x height heights, row-major, of the rectangle
    // whose corner is cell (x, y).
    virtual void uploadRegion(HeightMap& map, int x, int y, int width, int height,
                              const float* values) = 0;
    // After a batch of regions: hands the commands on, and with `waitForGpu`
    // waits until they have run.
    virtual void finish(bool waitForGpu) = 0;
};
