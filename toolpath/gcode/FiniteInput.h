#pragma once
// The writers' guard against numbers a controller cannot run: every value a
// writer may print (a coordinate, a feed, a power, an angle) is checked
// before the first line is written or the writer's state changes, so a NaN
// or an infinity from a generator fails the whole toolpath instead of
// reaching the machine as "nan" or a half-written program. Each check
// throws std::invalid_argument naming the move or the setting.

#include "toolpath/engine/ContourParam.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace gcode {

// The positions of a toolpath, move by move (the index counts from 0 in the
// geometry's vertex list).
void requireFinitePositions(const std::vector<glm::vec3>& positions);
// One value per move of a side list (knife angles, feed factors), `what`
// naming the kind of value.
void requireFiniteValues(const std::vector<double>& values, std::size_t count, const char* what);
// The settings the writers print: feeds, spindle speed or laser power,
// heights, start position, step down, rotary position, laser pass offset.
void requireFiniteSettings(const ContourParam& param);
// One named value.
void requireFinite(double value, const std::string& what);

} // namespace gcode
