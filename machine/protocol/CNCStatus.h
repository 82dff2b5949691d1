#pragma once

#include "machine/protocol/CNCState.h"
#include "machine/protocol/MachineConfig.h"

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>

// Linear axes in millimetres; a as the machine reports it.
struct AxisPosition
{
    double x = 0;
    double y = 0;
    double z = 0;
    double a = 0;
};

struct SpindleState
{
    bool on = false;
    double speed = 0;
    double targetSpeed = 0;
    int32_t scalePercent = 100;
    double temperature = 0; // degrees Celsius
};

struct LaserState
{
    bool enabled = false;
    bool flag2 = true;
    bool testOn = false;
    double power = 0;
    double scalePercent = 100;
};

struct VacuumState
{
    bool autoVacuum = false;
    int32_t diagV2 = 0;
};

// Tool numbers: -1 none, 0 probe, 8888 laser module, 9999 3D probe.
struct ToolInfo
{
    int32_t toolNumber = -1;
    double toolLengthOffset = 0;
    int32_t targetTool = -1;  // tool a manual change asks for
    int32_t atcSlot = -1;     // tool-changer slot to check
    int32_t atcSlotMode = -1; // 1 slot must hold a tool, 0 must be empty
    double voltage = 0;
    bool changePending = false;
};

struct FeedState
{
    double feedRate = 0;
    double targetFeedRate = 0;
    int32_t scalePercent = 100;
};

struct MachineInfo
{
    std::string modelName;
    std::string firmwareVersion;
    QString modelLineFirst;
    QString modelLineSecond;
    int32_t modelCode = -1;
    int32_t modelFlags = 0;
    bool inchMode = false;
    bool absoluteMode = true;
    bool modelFlagBit2 = false;
};

// The picture of the connected machine: a plain value, copied wherever it
// is passed.
struct CNCStatus
{
    CNCState state = CNCState::Unknown;
    std::string stateText;
    AxisPosition machinePos;
    AxisPosition workPos;
    AxisPosition workOffset;
    bool diagF1 = false;
    int32_t diagF2 = 0;
    SpindleState spindle;
    LaserState laser;
    VacuumState vacuum;
    ToolInfo tool;
    FeedState feed;
    MachineInfo info;
    bool playing = false;
    int32_t currentLine = 0;
    int32_t playValue2 = 0;
    int32_t playValue3 = 0;
    int32_t statusA1 = 0;
    bool homed = false;
    bool diagA2 = false;
    MachineConfig config;
    bool diagE1 = false;
    bool diagE2 = false;
    bool diagE3 = false;
    bool diagE4 = false;
    bool diagE5 = false;
    bool diagE7 = false;
    bool diagE8 = false;
    bool diagE6 = false;
    bool diagI1 = false;
    uint8_t statusE1 = 0;
    uint8_t statusE2 = 0;
    uint8_t statusE3 = 0;
    int32_t statusE4 = 0;
    int32_t statusE5 = 0;
    uint8_t ota1 = 255;
    uint8_t ota2 = 255;
    bool diagG1 = false;
    bool diagR1 = false;
    bool diagC1 = false;
    bool autoExtOut = false;
    bool diagT1 = false;
    bool spindleFlag7 = false;
    bool spindleFlag8 = false;
    bool spindleFlag10 = false;
    bool diagP1 = false;
    bool diagP2 = false;
    bool diagG3 = false;
    int32_t diagG5 = 0;
    int32_t rssi = 0;
    double spindleValue6 = 0;
    double zMaxDelta = 0;
    int32_t haltReason = 0;
    int64_t timestamp = 0; // steady-clock nanoseconds of the last commit
};

Q_DECLARE_METATYPE(SpindleState)
Q_DECLARE_METATYPE(CNCStatus)
