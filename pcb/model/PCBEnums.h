#pragma once
// The PCB model's small enumerations. In memory they are plain integers; in
// the project file each is stored as an English text (PCBJson). Value 0 is
// every enumeration's neutral value, also written for values out of range.

#include <cstdint>

// Which sides of the board are machined.
enum class PCBBoardMode : int32_t { Unknown = 0, SingleTop = 1, SingleBottom = 2, DoubleSided = 3 };

// The board side a layer file belongs to; SharedMechanical serves both
// (drill and outline files).
enum class PCBSourceSide : int32_t { Unknown = 0, Top = 1, Bottom = 2, SharedMechanical = 3 };

// The machining side: the Top or the Bottom coordinate system, or none.
enum class PCBExecutionSide : int32_t { Unassigned = 0, Top = 1, Bottom = 2 };

// The function of a layer file.
enum class PCBLayerType : int32_t {
    Unknown = 0,
    Copper = 1,
    Soldermask = 2,
    Silkscreen = 3,
    Drill = 4,
    Solderpaste = 5,
    Outline = 6,
    Ignore = 7,
};

enum class PCBDrillFeatureType : int32_t { Unknown = 0, RoundHole = 1, Slot = 2 };

// What decided a layer's side and type.
enum class PCBClassificationSource : int32_t {
    Unknown = 0,
    GerberX2 = 1,
    GerberJob = 2,
    FileName = 3,
    User = 4,
};

// A link to scene geometry: Unresolved until a service matched it to the
// scene since the project was read; Invalid and NeedsRemap survive reading.
enum class PCBReferenceState : int32_t {
    Missing = 0,
    Unresolved = 1,
    Valid = 2,
    Invalid = 3,
    NeedsRemap = 4,
};

enum class PCBTransformState : int32_t {
    Unconfigured = 0,
    Identity = 1,
    Configured = 2,
    Invalid = 3
};

enum class PCBParseStatus : int32_t {
    Unknown = 0,
    Ready = 1,
    Unsupported = 2,
    Error = 3,
    Empty = 4
};

enum class PCBAlignmentState : int32_t {
    NotChecked = 0,
    Aligned = 1,
    NeedsManualCorrection = 2,
    Confirmed = 3,
    Failed = 4,
};

// How a side's board outline is given: one closed contour, or two nested
// contours whose centreline is the outline.
enum class PCBOutlineFallbackMode : int32_t { Disabled = 0, SingleLine = 1, DoubleLine = 2 };
