#pragma once
// Stands in for the height texture: keeps every rectangle the simulation
// uploads, with its values, and counts the batches.

#include "simulation/heightfield/HeightUploader.h"

#include <vector>

struct RecordedUpload
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<float> values;
};

class RecordingUploader final : public HeightUploader
{
public:
    explicit RecordingUploader(std::vector<RecordedUpload>* into, int* finishes = nullptr)
        : uploads(into), finishCount(finishes)
    {
    }
    void uploadRegion(HeightMap&, int x, int y, int width, int height, const float* values) override
    {
        uploads->push_back(
            {x, y, width, height,
             std::vector<float>(values, values + static_cast<std::size_t>(width) * height)});
    }
    void finish(bool) override
    {
        if (finishCount)
            ++*finishCount;
    }

private:
    std::vector<RecordedUpload>* uploads;
    int* finishCount;
};
