#pragma once
// The kind of model layer a four-axis relief's automatic supports (the
// chuck's and the tailstock's cones) are filed under in the project's
// model list: made by the road, not brought by the user, so neither
// counted as a part the user chose nor measured as one.

#include "model/Graphics.h"

constexpr GraphicsType kRotarySupportLayer = GraphicsType(4);
