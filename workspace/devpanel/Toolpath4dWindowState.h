#pragma once
// What the developer panel's four-axis window keeps between frames: one
// process-wide record, made with its defaults at start-up and never reset,
// so closing the window keeps every value. Main thread only.
//
// A job runs for a while and the cutter inputs stay editable meanwhile, so
// the window copies the inputs into `jobTools` when it starts a job; the
// import of that job's lines makes its tools from that copy, never from
// inputs changed after the start.
#include <string>
#include <vector>

// The three stages in their fixed order; a stage's number (1 to 3) is its
// index plus one and is the tool number its job lines carry.
constexpr int kToolpath4dStageCount = 3;

// Cutter kinds as the job takes them: 0 flat end, 1 ball nose, 2 tapered
// ball nose, 3 tapered flat end (the last two on the finish stage only).
struct Toolpath4dToolInputs
{
    int roughToolKind = 0;
    int middleToolKind = 0;
    int finishToolKind = 2;
    float roughToolDiameter = 3.175f;
    float middleToolDiameter = 3.175f;
    float finishTipDiameter = 0.2f;
    float finishShankDiameter = 3.175f;
    float finishIncludedAngle = 30.0f;

    // Of stage 0, 1, 2 (0 for another index).
    float stageDiameter(int stage) const;
    int stageKind(int stage) const;
    // A finish cutter of kind 2 or 3.
    bool tapered(int stage) const;
};

struct Toolpath4dWindowState
{
    bool open = false;
    int roughToolKind = 0;
    int middleToolKind = 0;
    int finishToolKind = 2;
    float roughToolDiameter = 3.175f;
    float middleToolDiameter = 3.175f;
    float finishTipDiameter = 0.2f;
    float finishShankDiameter = 3.175f;
    float finishIncludedAngle = 30.0f;
    bool stageVisible[kToolpath4dStageCount] = {true, true, true};
    std::string stageMeshIds[kToolpath4dStageCount];
    std::vector<std::string> jobMeshUuids;
    std::string message;
    bool messageIsError = false;
    bool exportPending = false;
    // The cutter inputs of the job last started.
    Toolpath4dToolInputs jobTools;

    // The cutter inputs as they stand now.
    Toolpath4dToolInputs toolInputs() const;
};

// The one instance.
Toolpath4dWindowState& toolpath4dWindowState();
