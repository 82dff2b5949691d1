#pragma once
// The machining modes a new project can start in, as the mode selector shows
// them (one card each). Each mode leads to one guided scheme or to a custom
// (freely configured) project.

enum class ModeSelectorType : int {
    Mode2DVector = 0,    // "2D Vector Machining"
    Mode3DModel = 1,     // "3D Model Machining"
    ModePCB = 2,         // "Machining PCB"
    ModeLaser = 3,       // "Laser Engraving & Cutting"
    Mode3AxisRelief = 4, // "3-Axis Relief Carving"
    Mode4AxisRotary = 5, // "4-Axis Rotary Carving"
    ModeCustom3Axis = 6, // "Custom 3-Axis Machining"
    ModeCustom4Axis = 7, // "Custom 4-Axis Machining"
};

constexpr int kModeSelectorTypeCount = 8;

// So that sets of modes can be kept in QSet.
inline unsigned int qHash(ModeSelectorType mode, unsigned int seed = 0)
{
    return static_cast<unsigned int>(mode) ^ seed;
}
