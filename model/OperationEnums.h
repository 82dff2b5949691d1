#pragma once
// Enumerations shared by several operation classes. Each is a 32-bit value
// stored as a JSON number; values are fixed by number and stored as read,
// without a range check, so none has enumerator names.

#include <cstdint>

// 0 conventional, 1 climb ("workDirection": contour and chamfer).
enum WorkDirection : int32_t {};
// 0 auto, 1 selection, 2 inside out, 3 outside in ("pathOrder": contour, chamfer).
enum PathOrder : int32_t {};
// 0 outside, 1 inside, 2 on the vector ("contourPosition").
enum ContourPosition : int32_t {};

// 0 none, 1 fixed Z height, 2 relative retract distance ("retract_position").
enum RetractPosition : int32_t {};
enum RetractPosition3D : int32_t {};

// 0 offset, 1 parallel ("pocket_strategy").
enum PocketStrategy : int32_t {};
// 0 front to back, 1 back to front (parallel); 2 inside to outside,
// 3 outside to inside (offset) ("direction").
enum Direction : int32_t {};
// 0 conventional, 1 climb ("path_direction").
enum PathDirection : int32_t {};
// 0 auto, 1 selection, 2 inside out, 3 outside in ("pathOrder": pocket,
// thread, V-tool, V-carve).
enum PathOrderCLear : int32_t {};
// 0 inside, 1 outside, 2 on the line ("toolcontainment" of the 3D pocket).
enum Containment : int32_t {};
// 0 model boundary, 1 material boundary, 2 selected vectors ("bounding").
enum BoundType : int32_t {};
// 0 inside, 1 outside, 2 on the line ("toolcontainment" of the reliefs).
enum ToolContainment : int32_t {};
// 0 line, 1 fill, 2 offset fill ("lasermode").
enum OutMode : int32_t {};
