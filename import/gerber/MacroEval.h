#pragma once
// Aperture macro arithmetic: the fields of a macro's primitive lines are
// expressions over the instance's parameters ($1 the first value after the
// template name) and the variables the macro defines itself ("$4=$1x0.75").

#include "import/gerber/GerberModel.h"

#include <map>
#include <string>
#include <vector>

namespace gerber {

using MacroVariables = std::map<int, double>;

// The value of one field: numbers, $n (0 when undefined), "+", "-", "x" or
// "X" (times), "/", unary signs and parentheses nested at most
// kMaxMacroNesting deep. Throws std::invalid_argument for text that is not
// such an expression (an empty field included), std::runtime_error for a
// nesting past the limit or a value that is not finite.
double evaluateMacroField(const std::string& field, const MacroVariables& variables);

// An aperture entry from the macro's lines: comments ("0...") skipped,
// definitions "$n=expression" applied in order, every other line a
// primitive whose comma-separated fields are evaluated and added with
// addApertureItem under the name "M".
GAperture instantiateMacro(const std::vector<std::string>& lines, MacroVariables variables);

} // namespace gerber
