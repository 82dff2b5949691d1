#pragma once
// The parameter records of the laser generator, filled from the laser
// operations' settings as they are stored.

#include <cstdint>

struct LaserImageParam
{
    float speed = 0.0f;
    float laserPower = 0.0f;
    bool forward = false;
    bool branches = false;
    bool bidirectional = false;
    float lineInterval = 0.0f;
    int32_t imageDPI = 0;
    int32_t scanAngle = 0; // degrees
    float zOffset = 0.0f;
    int32_t passesNum = 0;
    double maxFeedrate = 0.0; // mm/min
};

struct LaserVectorParam
{
    float speed = 0.0f;
    float laserPower = 0.0f;
    int32_t laserMode = 0;
    float indentDistance = 0.0f;
    bool bidirectional = false;
    float lineInterval = 0.0f;
    int32_t linesPerInch = 0;
    int32_t scanAngle = 0;
    float zOffset = 0.0f;
    int32_t passesNum = 0;
    double maxFeedrate = 0.0;
};
