#pragma once
// The scene's layers with a role of their own, by name.

namespace scene_layer {

// Where nodes added without a layer go.
inline constexpr char kUnnamed[] = "_unnamed_";
// Drawn but never written to a scene file.
inline constexpr char kNoSave[] = "nosave";
// Drawn over everything else.
inline constexpr char kTop[] = "top";
// The small axis marker, drawn in its own corner view.
inline constexpr char kAxisSprite[] = "axis_sprite";

} // namespace scene_layer
