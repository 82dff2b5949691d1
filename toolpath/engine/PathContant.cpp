/*
 * Defines the engine's shared values with defaults that hold until reassigned.
 */
#include "toolpath/engine/PathContant.h"

namespace PathContant {

double safe_height = 1.0;
double working_height = 0.0;
double tab_thickness = 1.0;
int32_t cengshu = 1;

} // namespace PathContant
