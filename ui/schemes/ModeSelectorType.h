#pragma once
// The machining modes a new project can start in, as the mode selector shows
// them (one card each). Each mode leads to one guided scheme.

enum class ModeSelectorType : int {
    Vector2D = 0,    // "2D Vector Machining"
    Model3D = 1,     // "3D Model Machining"
    Pcb = 2,         // "Machining PCB"
    Laser = 3,       // "Laser Engraving & Cutting"
    Relief3Axis = 4, // "3-Axis Relief Carving"
    Rotary4Axis = 5, // "4-Axis Rotary Carving"
    Custom3Axis = 6, // "Custom 3-Axis Machining"
    Custom4Axis = 7, // "Custom 4-Axis Machining"
};

constexpr int kModeSelectorTypeCount = 8;

// So that sets of modes can be kept in QSet.
inline unsigned int qHash(ModeSelectorType mode, unsigned int seed = 0)
{
    return static_cast<unsigned int>(mode) ^ seed;
}
